// The wheel over a combo box, slider or spin box changes its value only while it has the focus; otherwise it
// scrolls the scroll area around it (runs on Qt's offscreen platform; the program's own panels are checked
// under a display in program_windows_test.cpp).
#include "qtui/wheel_guard.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include "qt_app.h"
#include "window_manager.h"

namespace orvane {
namespace {

using testing::QtApp;
using testing::WaitUntil;

// One notch of the wheel turned towards the user (down) over the middle of `widget`.
void TurnWheelDown(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

TEST(WheelGuard, AValueWidgetTakesTheWheelOnlyWithFocusOtherwiseThePanelScrolls) {
    QtApp();
    WheelGuard guard;
    qApp->installEventFilter(&guard);
    QScrollArea panel;
    panel.resize(240, 200);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* combo = new QComboBox;
    combo->addItems({"Textured", "Smooth shaded", "Flat shaded", "Lines", "Points"});
    combo->setCurrentIndex(1);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto* after = new QWidget;  // a tall panel below, so there is something to scroll
    after->setFixedHeight(2000);
    for (QWidget* w :
         {static_cast<QWidget*>(combo), static_cast<QWidget*>(slider), static_cast<QWidget*>(spin), after})
        layout->addWidget(w);
    panel.setWidget(content);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return panel.isActiveWindow(); }));
    QScrollBar* bar = panel.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    struct Case {
        QWidget* widget;
        std::function<int()> value;
    };
    for (const Case& c :
         {Case{combo, [&] { return combo->currentIndex(); }}, Case{slider, [&] { return slider->value(); }},
          Case{spin, [&] { return spin->value(); }}}) {
        SCOPED_TRACE(c.widget->metaObject()->className());
        EXPECT_NE(c.widget->focusPolicy(), Qt::WheelFocus) << "the wheel gives no focus";
        bar->setValue(0);
        panel.setFocus();
        const int value = c.value();
        TurnWheelDown(c.widget);
        EXPECT_EQ(c.value(), value) << "unfocused, the value stays";
        EXPECT_GT(bar->value(), 0) << "and the panel scrolls";

        c.widget->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return c.widget->hasFocus(); }));
        bar->setValue(0);
        TurnWheelDown(c.widget);
        EXPECT_NE(c.value(), value) << "with the focus the wheel changes the value";
        EXPECT_EQ(bar->value(), 0) << "and the panel stays";
    }
    qApp->removeEventFilter(&guard);
}

}  // namespace
}  // namespace orvane
