/*
 * Bridges a GlPanel and its Qt GL widget: the panel's handlers draw through MakeCurrent and
 * Present, while Qt's resize, paint and mouse events reach the panel's handlers through
 * Application::Dispatch. Present and paintGL share frame_presented_, which tells a frame already
 * drawn from a picture that must be drawn again. Qt works in logical pixels and the panel in
 * device pixels, so sizes and mouse positions are scaled by devicePixelRatioF on the way.
 */
#include "qtui/gl_view_widget.h"

#include <QLayout>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

#include "qtui/qt_services.h"

namespace orvane {

unsigned ShiftFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= kShift;
    if (modifiers & Qt::ControlModifier) shift |= kCtrl;
    if (modifiers & Qt::AltModifier) shift |= kAlt;
    if (buttons & Qt::LeftButton) shift |= kLeftButton;
    if (buttons & Qt::RightButton) shift |= kRightButton;
    if (buttons & Qt::MiddleButton) shift |= kMiddleButton;
    return shift;
}

GlViewWidget::GlViewWidget(GlPanel& panel, Application& app, QtServices& services, QWidget* parent)
    : QOpenGLWidget(parent), panel_(panel), app_(app), services_(services) {
    // PartialUpdate keeps the frame buffer's content between paints; paintGL relies on it when it
    // returns without drawing.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt would report moves only while a button is held.
    setMouseTracking(true);
    panel_.AttachSurface(this);
}

GlViewWidget::~GlViewWidget() {
    // Detaches only itself, so a surface attached to the panel later stays in place.
    if (panel_.Surface() == this) panel_.AttachSurface(nullptr);
}

bool GlViewWidget::MakeCurrent() {
    // False until Qt has initialised the widget's GL, so callers must check the result before
    // drawing.
    if (!isValid() || !context()) return false;
    makeCurrent();
    return QOpenGLContext::currentContext() == context();
}

void GlViewWidget::Present() {
    frame_presented_ = true;
    // Only queues a paint; the frame appears once control is back in the event loop.
    update();
}

void GlViewWidget::SyncCursor() { setCursor(services_.CursorForSlot(panel_.CursorSlot())); }

void GlViewWidget::SyncPlacement() {
    const bool fixed = panel_.Alignment() == Align::None && panel_.Width() > 0 && panel_.Height() > 0;
    // Set before the size changes, because moveEvent reads it through CentreInContainer.
    fixed_placement_ = fixed;
    if (fixed) {
        // A panel 800 wide at ratio 2 becomes a widget 400 wide.
        const qreal ratio = devicePixelRatioF();
        setFixedSize(qRound(panel_.Width() / ratio), qRound(panel_.Height() / ratio));
    } else {
        // setFixedSize set both limits, so both are lifted to let the layout stretch the widget
        // again.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (QWidget* container = parentWidget(); container && container->layout()) {
        container->layout()->setAlignment(this, fixed ? Qt::AlignCenter : Qt::Alignment());
    }
    CentreInContainer();
}

void GlViewWidget::CentreInContainer() {
    // Stacked layouts put every child at the container's corner; a panel of its own size goes to the centre.
    if (!fixed_placement_ || !parentWidget()) return;
    const QPoint centred((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    // move() re-enters through moveEvent; the comparison ends that recursion once the position
    // matches.
    if (pos() != centred) move(centred);
}

void GlViewWidget::moveEvent(QMoveEvent* e) {
    QOpenGLWidget::moveEvent(e);
    CentreInContainer();
}

void GlViewWidget::initializeGL() {
    // Qt has made the context current here, ahead of the first resizeGL and paintGL.
    if (panel_.OnSurfaceCreated) app_.Dispatch(panel_.OnSurfaceCreated);
}

void GlViewWidget::resizeGL(int w, int h) {
    // A new frame buffer: the last frame is gone.
    frame_presented_ = false;
    const qreal ratio = devicePixelRatioF();
    // The bounds are updated first, so OnResize sees the new size.
    panel_.UpdateBoundsFromToolkit(x(), y(), static_cast<int>(w * ratio), static_cast<int>(h * ratio));
    if (panel_.OnResize) app_.Dispatch(panel_.OnResize);
}

void GlViewWidget::paintGL() {
    if (frame_presented_) {
        // One Present covers one paint; the next paint without a new Present runs OnRepaint.
        frame_presented_ = false;  // shows the frame a handler drew
        return;
    }
    if (panel_.OnRepaint) app_.Dispatch(panel_.OnRepaint);
}

MouseEvent GlViewWidget::Translate(const QMouseEvent* e) const {
    MouseEvent m;
    m.button = e->button() == Qt::RightButton    ? MouseButton::Right
               : e->button() == Qt::MiddleButton ? MouseButton::Middle
                                                 : MouseButton::Left;
    // On release, buttons() no longer holds the released button, so button() is added. A plain
    // move has no button() and reports Left in m.button.
    m.shift = ShiftFlags(e->modifiers(), e->buttons() | e->button());
    const qreal ratio = devicePixelRatioF();
    m.x = static_cast<int>(e->position().x() * ratio);
    m.y = static_cast<int>(e->position().y() * ratio);
    return m;
}

void GlViewWidget::mousePressEvent(QMouseEvent* e) {
    if (panel_.OnMouseDown) app_.Dispatch([&] { panel_.OnMouseDown(Translate(e)); });
}

void GlViewWidget::mouseMoveEvent(QMouseEvent* e) {
    if (panel_.OnMouseMove) app_.Dispatch([&] { panel_.OnMouseMove(Translate(e)); });
}

void GlViewWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (panel_.OnMouseUp) app_.Dispatch([&] { panel_.OnMouseUp(Translate(e)); });
}

void GlViewWidget::wheelEvent(QWheelEvent* e) {
    if (!panel_.OnMouseWheel) return;
    MouseEvent m;
    m.shift = ShiftFlags(e->modifiers(), e->buttons());
    m.x = static_cast<int>(e->position().x() * devicePixelRatioF());
    m.y = static_cast<int>(e->position().y() * devicePixelRatioF());
    app_.Dispatch([&] { panel_.OnMouseWheel(m, e->angleDelta().y()); });
}

}  // namespace orvane
