#include "qtui/front_end.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <memory>

#include "qtui/blocked_close.h"
#include "qtui/gl_view_widget.h"
#include "qtui/wrap_layout.h"

namespace orvane {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* const kControlProperty = "orvaneControl";
// Set on the widget that holds a container's children (the container's own widget, a scroll area's inner
// widget, a section's body, a form's window).
const char* const kHostProperty = "orvaneHost";

Control* ControlOfWidget(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        const QVariant v = o->property(kControlProperty);
        if (v.isValid()) return reinterpret_cast<Control*>(v.value<quintptr>());
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
    }
    return nullptr;
}

QString ColorName(unsigned color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)).name(); }

// Virtual-key code of a Qt key (0 for keys the program never reads).
int VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // 'A'..'Z' share their codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Left: return kVkLeft;
        case Qt::Key_Up: return kVkUp;
        case Qt::Key_Right: return kVkRight;
        case Qt::Key_Down: return kVkDown;
        case Qt::Key_Shift: return kVkShift;
        case Qt::Key_Control: return kVkControl;
        case Qt::Key_Escape: return kVkEscape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 0x0D;
        case Qt::Key_Space: return 0x20;
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab: return 0x09;
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return 0x2E;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        default: return 0;
    }
}

// Opens `popup`'s visible items as a context menu of `widget` on a right click (nothing when `popup` is null).
void AttachPopupMenu(QWidget* widget, PopupMenu* popup, Application& app) {
    if (!popup) return;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [&app, popup, widget](const QPoint& at) {
        QMenu menu(widget);
        for (Control* item : popup->Children()) {
            auto* menu_item = dynamic_cast<MenuItem*>(item);
            if (!menu_item || !menu_item->Visible()) continue;
            QAction* action = menu.addAction(Q(menu_item->Caption()));
            action->setEnabled(menu_item->Enabled());
            QObject::connect(action, &QAction::triggered, widget,
                             [&app, menu_item] { app.Dispatch([&] { menu_item->Click(); }); });
        }
        menu.exec(widget->mapToGlobal(at));
    });
}

// Drags between controls stay inside the program: the drag carries this format and the drop side finds the
// source control through the drag's source widget, never through the dragged data.
const char* const kControlDragFormat = "application/x-orvane-control";

// The control shown by `widget` itself (not by one of its parents), or null.
Control* ControlOfOwnWidget(QObject* widget) {
    const QVariant v = widget ? widget->property(kControlProperty) : QVariant();
    return v.isValid() ? reinterpret_cast<Control*>(v.value<quintptr>()) : nullptr;
}

// A picture stretched over the widget (or drawn at its size from the top-left corner).  With its control's
// drag mode automatic, pressing on it and moving starts a drag of the control.
class ImageWidget : public QWidget {
public:
    ImageWidget(Image& image, Application& app, QWidget* parent) : QWidget(parent), image_(image), app_(app) {
        Reload();
    }
    void Reload() {
        const BmpImage& p = image_.Picture();
        picture_ = p.Empty() ? QImage()
                             : QImage(p.rgba.data(), p.width, p.height, p.width * 4, QImage::Format_RGBA8888).copy();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter painter(this);
        if (image_.Stretch()) {
            painter.drawImage(rect(), picture_);
        } else {
            painter.drawImage(0, 0, picture_);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        drag_armed_ = image_.DragAutomatic() && e->button() == Qt::LeftButton;
        press_at_ = e->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!drag_armed_ || !(e->buttons() & Qt::LeftButton)) return;
        if ((e->position().toPoint() - press_at_).manhattanLength() < QApplication::startDragDistance())
            return;
        drag_armed_ = false;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(kControlDragFormat, QByteArray());
        drag->setMimeData(mime);
        if (!picture_.isNull())
            drag->setPixmap(QPixmap::fromImage(picture_.scaled(32, 32, Qt::KeepAspectRatio)));
        drag->exec(Qt::CopyAction);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        drag_armed_ = false;
        if (image_.OnClick) app_.Dispatch(image_.OnClick);
    }
    QSize sizeHint() const override { return picture_.isNull() ? QSize(64, 64) : QSize(96, 96); }

public:
    // A point of the widget in the picture's pixels (the widget's own pixels when the picture is not
    // stretched or there is none).
    QPoint PicturePoint(QPointF at) const {
        if (picture_.isNull() || !image_.Stretch() || width() <= 0 || height() <= 0) return at.toPoint();
        return QPoint(static_cast<int>(at.x() * picture_.width() / width()),
                      static_cast<int>(at.y() * picture_.height() / height()));
    }

private:
    Image& image_;
    Application& app_;
    QImage picture_;
    bool drag_armed_ = false;
    QPoint press_at_;
};

class SwatchWidget : public QWidget {
public:
    SwatchWidget(ColorSwatch& swatch, Application& app, QWidget* parent)
        : QWidget(parent), swatch_(swatch), app_(app) {
        setFixedSize(36, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const unsigned c = swatch_.BrushColor();
        painter.fillRect(rect(), QColor(RedOf(c), GreenOf(c), BlueOf(c)));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* e) override { Send(swatch_.OnMouseDown, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Send(swatch_.OnMouseUp, e); }

private:
    void Send(const MouseHandler& handler, QMouseEvent* e) {
        if (!handler) return;
        MouseEvent m;
        m.button = e->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
        m.shift = ShiftFlags(e->modifiers(), e->buttons() | e->button());
        m.x = static_cast<int>(e->position().x());
        m.y = static_cast<int>(e->position().y());
        app_.Dispatch([&] { handler(m); });
    }
    ColorSwatch& swatch_;
    Application& app_;
};

// Whether `c` is a container whose children all flow (none aligned to an edge or filling it).
bool HoldsOnlyFlowingControls(const Control& c) {
    const auto* box = dynamic_cast<const Container*>(&c);
    if (!box) return false;
    for (const Control* child : box->Children())
        if (child->Alignment() != Align::None) return false;
    return true;
}

// The sizes a control asks for, as fixed sizes along the axis its placement gives it.  A picture without
// alignment and with a size of its own (the script canvas, the key-frame graph) keeps that size whole; a
// container of that kind is at least its size and grows to hold what it holds.
void ApplySize(Control& c, QWidget* w) {
    const Container* parent = c.Parent();
    const bool in_row = parent && parent->ChildFlow() == Flow::Row;
    if (c.Alignment() == Align::None && c.Width() > 0 && c.Height() > 0) {
        if (c.Kind() == ControlKind::Image) {
            w->setFixedSize(c.Width(), c.Height());
            return;
        }
        if (c.Kind() == ControlKind::Panel) {
            w->setMinimumSize(c.Width(), c.Height());
            w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            return;
        }
    }
    switch (c.Alignment()) {
        case Align::Left:
        case Align::Right:
            if (c.Width() > 0) w->setFixedWidth(c.Width());
            break;
        case Align::Top:
        case Align::Bottom:
            // A toolbar (a panel whose controls flow, none docked) is at least its height and grows when its
            // rows wrap; a docked panel keeps its height.
            if (c.Height() > 0 && c.Kind() == ControlKind::Panel && HoldsOnlyFlowingControls(c)) {
                w->setMinimumHeight(c.Height());
            } else if (c.Height() > 0) {
                w->setFixedHeight(c.Height());
            }
            break;
        case Align::None:
            if (in_row && c.Width() > 0) {
                if (c.Kind() == ControlKind::Panel) {
                    // A panel in a row takes its width where the row has room and gives way down to what its
                    // content needs where it has not (the demo strip's caption).
                    w->setMinimumWidth(0);
                    w->setMaximumWidth(c.Width());
                    w->setProperty(kPreferredWidthProperty, c.Width());
                    w->updateGeometry();
                } else {
                    w->setFixedWidth(c.Width());
                }
            }
            break;
        case Align::Client: break;
    }
}

// A window colour as the desktop shows it: system colours come from the application's palette.
QColor QtColorOf(unsigned color) {
    if (IsSystemColor(color)) {
        const QPalette palette = QApplication::palette();
        switch (SystemColorIndex(color)) {
            case 0: return palette.color(QPalette::Midlight);  // scroll bar track
            case 5: return palette.color(QPalette::Base);      // window background
            case 15: return palette.color(QPalette::Button);   // button face
            default: return palette.color(QPalette::Window);
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// A control's background colour: the text area of edits, memos and grids, the face of anything else.
void ApplyColor(const Control& c, QWidget* w) {
    if (c.Color() == kClDefault && !w->property("orvaneColored").toBool()) return;
    QPalette palette = QApplication::palette();
    if (c.Color() != kClDefault) {
        const QColor color = QtColorOf(c.Color());
        palette.setColor(QPalette::Base, color);
        palette.setColor(QPalette::Window, color);
    }
    w->setPalette(palette);
    w->setProperty("orvaneColored", c.Color() != kClDefault);
}

// Whether a GL context can be made and made current on this display.  Without one (no GL integration, a
// server without GLX) a GL widget cannot be shown: Qt fails while composing the window.  Asked once.
bool CanMakeGlContext() {
    static const bool can = [] {
        QOpenGLContext context;
        if (!context.create()) return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid()) return false;
        const bool current = context.makeCurrent(&surface);
        if (current) context.doneCurrent();
        return current;
    }();
    return can;
}

void ClearObservers(Control& control) {
    control.SetObserver(nullptr);
    if (auto* box = dynamic_cast<Container*>(&control)) {
        for (Control* child : box->Children()) ClearObservers(*child);
    }
}

// Whether `control` lies in `container` (or is it).
bool LiesIn(const Control& control, const Control& container) {
    for (const Control* c = &control; c; c = c->Parent()) {
        if (c == &container) return true;
    }
    return false;
}

// Whether a container shows its children now: it is visible and, for a section, unrolled.
bool ShowsChildren(const Control& control) {
    if (!control.Visible()) return false;
    const auto* section = dynamic_cast<const HeaderSection*>(&control);
    return !section || !section->Rolled();
}

}  // namespace

// A string grid's table: reports its size to the grid and shows the grid's column widths, none wider than the
// visible area (a column "as wide as the grid" then fills it without a horizontal scroll bar).
class GridWidget : public QTableWidget {
public:
    GridWidget(StringGrid& grid, QWidget* parent) : QTableWidget(parent), grid_(grid) {}
    void ApplyColumnWidths() {
        const int visible = viewport()->width();
        for (int c = 0; c < grid_.ColCount() && c < columnCount(); ++c)
            setColumnWidth(c, visible > 0 ? std::min(grid_.ColWidth(c), visible) : grid_.ColWidth(c));
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QTableWidget::resizeEvent(e);
        grid_.UpdateBoundsFromToolkit(x(), y(), width(), height());
        ApplyColumnWidths();
    }

private:
    StringGrid& grid_;
};

// A window's place and size with its frame, as the window system has them now.  (QWidget::frameGeometry may
// still lack a frame the window manager has just added.)
QRect FrameRect(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameGeometry() : window->frameGeometry();
}

// Puts the top-left corner of a window's frame at `at` (nothing when it stands there).
void MoveFrameTo(QWidget* window, QPoint at) {
    if (FrameRect(window).topLeft() == at) return;
    QWindow* handle = window->windowHandle();
    if (handle && window->isVisible()) {
        handle->setFramePosition(at);
    } else {
        window->move(at);
    }
}

// A form's top-level window: reports its geometry and turns the close box into the form's Close.
//
// A window manager frames a window only after it is shown (and moves it as it sees fit meanwhile), so a place
// worked out before from the window's size alone leaves the title bar and borders out.  After each show the
// window watches for its frame for a short while (a window shown without a window manager never gets one);
// its geometry is reported again when the frame appears, and while the window is not yet where `place` says
// with its frame, it is moved there.  The watch ends once the window stands framed where it belongs.
class FormWindow : public QWidget {
public:
    FormWindow(Form& form, Application& app, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), form_(form), app_(app) {
        frame_watch_.setInterval(kFrameWatchInterval);
        connect(&frame_watch_, &QTimer::timeout, this, [this] { CheckFrame(); });
    }
    Form& form() { return form_; }
    bool is_main = false;
    BlockedCloseRequests* blocked_close = nullptr;  // the main window's: close requests it cannot take yet
    bool placed = false;  // shown once: the window keeps the place it was given or moved to
    QSize client_size;    // the client size the form last asked for
    // Where the top-left corner of the window's frame belongs, worked out from its frame size as it is now
    // (FrameRect); null for a window the window manager places.
    std::function<QPoint()> place;

    // Starts watching for the frame (call right after show()).
    void WatchFrame() {
        frame_ticks_ = 0;
        steady_ticks_ = 0;
        frame_watch_.start();
        CheckFrame();
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        if (is_main) {
            // The main window's form may keep it open first (a changed model the user did not let go; a
            // handler that fails keeps it too).  Asked at most once at a time.
            if (asking_close_) return e->ignore();
            bool can_close = false;
            asking_close_ = true;
            if (blocked_close) blocked_close->BeginCloseQuery();
            app_.Dispatch([&] { can_close = form_.CloseQuery(); });
            asking_close_ = false;
            if (blocked_close) blocked_close->EndCloseQuery(can_close);
            if (!can_close) return e->ignore();
            // Closing the main window ends the program, also from within a script or an export that lets
            // events run: they see Terminated() and stop; exit (unlike quit) ends the loop without asking
            // the other windows, which hide instead of closing.
            e->accept();
            app_.Terminate();
            QCoreApplication::exit(0);
            return;
        }
        e->ignore();
        app_.Dispatch([this] { form_.Close(); });
    }
    void resizeEvent(QResizeEvent*) override { Report(); }
    void moveEvent(QMoveEvent*) override { Report(); }

private:
    // How often and how long (at most) a shown window looks for its frame and its place, and for how many
    // looks it must stand framed where it belongs before the watch ends.
    static constexpr int kFrameWatchInterval = 20;
    static constexpr int kFrameWatchTicks = 100;
    static constexpr int kSteadyTicks = 3;

    void CheckFrame() {
        const QWindow* handle = windowHandle();
        const QMargins margins = handle ? handle->frameMargins() : QMargins();
        if (margins != frame_) {
            frame_ = margins;
            Report();
        }
        if (!margins.isNull()) {
            const QPoint at = place ? place() : FrameRect(this).topLeft();
            if (FrameRect(this).topLeft() != at) {
                MoveFrameTo(this, at);
                steady_ticks_ = 0;
            } else {
                ++steady_ticks_;
            }
        }
        if (!isVisible() || steady_ticks_ >= kSteadyTicks || ++frame_ticks_ >= kFrameWatchTicks)
            frame_watch_.stop();
    }
    void Report() {
        const QRect g = FrameRect(this);
        app_.Dispatch([&] { form_.ResizedByToolkit(g.x(), g.y(), g.width(), g.height()); });
    }
    Form& form_;
    Application& app_;
    QTimer frame_watch_;
    int frame_ticks_ = 0;
    int steady_ticks_ = 0;
    QMargins frame_;  // the frame's margins last seen
    bool asking_close_ = false;  // the main window's CloseQuery is running
};

FrontEnd::FrontEnd(Application& app, QtServices& services) : app_(app), services_(services) {
    idle_timer_.setSingleShot(true);
    idle_timer_.setInterval(0);
    connect(&idle_timer_, &QTimer::timeout, this, [this] { RunIdle(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (!shutting_down_) app_.SetActive(state == Qt::ApplicationActive);
    });
    qApp->installEventFilter(this);
    qApp->installEventFilter(&wheel_guard_);
    qApp->installEventFilter(&modal_stacking_);
}

FrontEnd::~FrontEnd() {
    qApp->removeEventFilter(&modal_stacking_);
    qApp->removeEventFilter(&wheel_guard_);
    qApp->removeEventFilter(this);
    Shutdown();
}

StartupCallbacks FrontEnd::Callbacks() {
    StartupCallbacks callbacks;
    callbacks.form_created = [this](Form& form) { BuildForm(form); };
    callbacks.form_released = [this](Form& form) { ReleaseForm(form); };
    callbacks.splash_shown = [] { QCoreApplication::processEvents(); };
    return callbacks;
}

QWidget* FrontEnd::WindowOf(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

void FrontEnd::BuildForm(Form& form) {
    auto* timers = new QObject(this);
    timer_owners_[&form] = timers;
    BuildTimers(form, timers);
    form.SetObserver([this](Control& c, ControlChange) { FormChanged(static_cast<Form&>(c)); });
    // The main window is built at once (its view's GL surface comes with it); the others when first shown.
    if (app_.MainForm() == &form) {
        BuildWindow(form);
    } else {
        FollowUnbuilt(form);
    }
    if (form.Visible()) FormChanged(form);
}

void FrontEnd::BuildTimers(Container& container, QObject* owner) {
    Application& app = app_;
    for (Control* child : container.Children()) {
        if (auto* box = dynamic_cast<Container*>(child)) {
            if (child->Kind() != ControlKind::Form) BuildTimers(*box, owner);
            continue;
        }
        if (child->Kind() != ControlKind::Timer) continue;
        auto& timer = static_cast<Timer&>(*child);
        auto* qtimer = new QTimer(owner);
        qtimer->setInterval(timer.Interval());
        connect(qtimer, &QTimer::timeout, this, [&app, &timer] { app.Dispatch([&] { timer.Tick(); }); });
        if (timer.TimerEnabled()) qtimer->start();
        timer.SetObserver([qtimer](Control& c, ControlChange) {
            auto& t = static_cast<Timer&>(c);
            if (qtimer->interval() != t.Interval()) qtimer->setInterval(t.Interval());
            if (t.TimerEnabled() != qtimer->isActive()) {
                if (t.TimerEnabled()) {
                    qtimer->start();
                } else {
                    qtimer->stop();
                }
            }
        });
    }
}

FormWindow* FrontEnd::BuildWindow(Form& form) {
    if (auto it = windows_.find(&form); it != windows_.end()) return it->second;
    QWidget* owner = nullptr;
    Qt::WindowFlags flags = Qt::Window;
    if (form.Borderless()) {
        flags = Qt::SplashScreen | Qt::FramelessWindowHint;
    } else if (form.ToolWindow()) {
        flags = Qt::Tool;
        if (app_.MainForm()) owner = WindowOf(*app_.MainForm());
    }
    if (form.StayOnTop()) flags |= Qt::WindowStaysOnTopHint;

    auto* window = new FormWindow(form, app_, owner, flags);
    window->is_main = app_.MainForm() == &form;
    window->setObjectName(Q(form.Name()));
    window->setProperty(kControlProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(&form)));
    window->setWindowTitle(Q(form.Caption()));
    window->client_size = QSize(form.ClientWidth(), form.ClientHeight());
    if (form.ClientWidth() > 0 && form.ClientHeight() > 0) window->resize(window->client_size);
    windows_[&form] = window;
    if (window->is_main) {
        services_.SetDialogParent(window);
        // A close asked for while a modal box is open is carried out once the box has gone and the work that
        // opened it has finished.
        window->blocked_close = new BlockedCloseRequests(window, [&form] { return form.CloseQueryAsks(); });
    }

    LayoutChildren(form, window, window);
    if (window->is_main && window->layout()) {
        // The main window keeps the size the window manager gives it (maximised): what it holds never makes
        // it grow, so a 3D panel fixed larger than the room (the 640 x 480 report view on a small screen) is
        // cut off at the window's edge while it is that large, rather than pushing the window past the screen
        // and out of its maximised state.
        window->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    ApplyColor(form, window);
    return window;
}

void FrontEnd::FormChanged(Form& f) {
    if (shutting_down_) return;
    if (!f.Visible() && !WindowOf(f)) return;  // never shown: nothing to follow yet
    FormWindow* window = BuildWindow(f);
    window->setWindowTitle(Q(f.Caption()));
    // A client size asked for from code (the library window's height follows its sections), also when the
    // same size is asked for again (the form then holds that size, whatever the window has).
    const QSize asked(f.ClientWidth(), f.ClientHeight());
    const bool asked_again = asked == window->client_size && QSize(f.Width(), f.Height()) == asked;
    if ((asked != window->client_size || asked_again) && asked.width() > 0 && asked.height() > 0) {
        window->client_size = asked;
        window->resize(asked);
        if (window->isVisible() && !window->is_main)
            MoveFrameTo(window, OnScreenPlace(window, FrameRect(window).topLeft()));
    }
    // A window its content keeps larger than asked may not change size at all (and so sends no resize event),
    // and a size asked from code is the client's, without the frame: the form learns the bounds it has.
    if (window->isVisible() && !window->is_main) {
        const QRect g = FrameRect(window);
        if (g != QRect(f.Left(), f.Top(), f.Width(), f.Height()))
            f.ResizedByToolkit(g.x(), g.y(), g.width(), g.height());
    }
    if (f.Visible()) {
        if (f.State() == WindowState::Maximized) {
            if (!window->isMaximized()) {
                window->showMaximized();
                // The window manager maximises the window later; code that places other windows from
                // this one's size right after asking (the demo controller at its bottom edge) reads the
                // maximised size at once.
                const QRect area = ScreenArea(window);
                f.ResizedByToolkit(area.x(), area.y(), area.width(), area.height());
            }
        } else if (f.State() == WindowState::Minimized) {
            window->showMinimized();
        } else {
            const bool showing = !window->isVisible();
            if (showing) {
                if (f.Left() != 0 || f.Top() != 0) {
                    // Where the program put it, worked out from the size the form had then.
                    const QRect asked_place(f.Left(), f.Top(), f.Width(), f.Height());
                    window->place = [this, window, asked_place] { return AskedPlace(window, asked_place); };
                } else if (!window->is_main && !window->placed) {
                    window->place = [this, window] { return ClearOfToolbarsPlace(window); };
                } else {
                    window->place = nullptr;
                }
                if (window->place) MoveFrameTo(window, window->place());
            }
            window->placed = true;
            window->show();
            if (showing) window->WatchFrame();
        }
    } else {
        window->hide();
    }
}

void FrontEnd::ReleaseForm(Form& form) {
    ClearObservers(form);
    if (auto timers = timer_owners_.find(&form); timers != timer_owners_.end()) {
        delete timers->second;
        timer_owners_.erase(timers);
    }
    for (auto it = set_aside_.begin(); it != set_aside_.end();) {
        if (LiesIn(*it->first, form)) {
            delete it->second.data();
            it = set_aside_.erase(it);
        } else {
            ++it;
        }
    }
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    FormWindow* window = it->second;
    windows_.erase(it);
    delete window;
}

void FrontEnd::Shutdown() {
    shutting_down_ = true;
    idle_timer_.stop();
    // Tool windows are children of the main window: release them first.
    std::vector<const Form*> order;
    for (auto& [form, window] : windows_) {
        if (!window->is_main) order.push_back(form);
    }
    for (auto& [form, window] : windows_) {
        if (window->is_main) order.push_back(form);
    }
    for (const Form* form : order) {
        auto it = windows_.find(form);
        ClearObservers(*const_cast<Form*>(form));
        delete it->second;
        windows_.erase(it);
    }
    // Forms whose windows were never built.
    for (auto& [form, timers] : timer_owners_) {
        ClearObservers(*const_cast<Form*>(form));
        delete timers;
    }
    timer_owners_.clear();
    waiting_children_.clear();
    set_aside_.clear();
    set_aside_holder_.reset();
}

void FrontEnd::ShowMainWindow(Form& main_form) {
    QWidget* window = WindowOf(main_form);
    if (!window) return;
    // Showing the window creates the view's GL context (its first resize); the window is painted once FormShow
    // has run, so its first picture already holds the view's first frame.
    window->show();
    app_.Dispatch([&] { main_form.ShowForm(); });
    app_.SetActive(QGuiApplication::applicationState() == Qt::ApplicationActive);
}

void FrontEnd::LayoutChildren(Container& container, QWidget* host, QWidget* window) {
    host->setProperty(kHostProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(&container)));
    std::vector<Control*> tops, bottoms, lefts, rights, clients, flow;
    for (Control* child : container.Children()) {
        const ControlKind k = child->Kind();
        if (k == ControlKind::PopupMenu || k == ControlKind::MenuItem || k == ControlKind::Timer) continue;
        switch (child->Alignment()) {
            case Align::Top: tops.push_back(child); break;
            case Align::Bottom: bottoms.push_back(child); break;
            case Align::Left: lefts.push_back(child); break;
            case Align::Right: rights.push_back(child); break;
            case Align::Client: clients.push_back(child); break;
            case Align::None: flow.push_back(child); break;
        }
    }
    const bool docked = !(tops.empty() && bottoms.empty() && lefts.empty() && rights.empty() && clients.empty());

    if (container.ChildFlow() == Flow::Placed) {
        // Every child at its own place, at its own size or the size its content needs.
        for (Control* child : container.Children()) {
            const ControlKind k = child->Kind();
            if (k == ControlKind::Timer || k == ControlKind::PopupMenu || k == ControlKind::MenuItem) continue;
            QWidget* w = BuildControl(*child, host, window);
            if (!w) continue;
            w->ensurePolished();
            const QSize hint = w->sizeHint();
            w->setGeometry(child->Left(), child->Top(), child->Width() > 0 ? child->Width() : hint.width(),
                           child->Height() > 0 ? child->Height() : hint.height());
        }
        return;
    }

    if (container.ChildFlow() == Flow::Overlay) {
        // Every child fills the container; the last one lies on top.
        auto* stack = new QStackedLayout(host);
        stack->setStackingMode(QStackedLayout::StackAll);
        QWidget* last = nullptr;
        for (Control* child : container.Children()) {
            if (QWidget* w = child->Kind() == ControlKind::Timer ? nullptr : BuildControl(*child, host, window)) {
                stack->addWidget(last = w);
            }
        }
        if (last) stack->setCurrentWidget(last);
        return;
    }

    auto add_flow = [&](QBoxLayout* layout, const std::vector<Control*>& items, bool stretch_after) {
        for (Control* c : items) layout->addWidget(BuildControl(*c, host, window), 0);
        if (stretch_after) layout->addStretch(1);
    };

    if (!docked) {
        if (container.ChildFlow() == Flow::Row) {
            // A row wraps onto further lines when the window is too narrow for it (toolbars).
            auto* layout = new WrapLayout(host, 2, 3);
            for (Control* c : flow) layout->addWidget(BuildControl(*c, host, window));
            return;
        }
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(3);
        add_flow(layout, flow, true);
        return;
    }

    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    for (Control* c : tops) outer->addWidget(BuildControl(*c, host, window));
    auto* middle = new QHBoxLayout();
    middle->setSpacing(0);
    outer->addLayout(middle, 1);
    for (auto it = bottoms.rbegin(); it != bottoms.rend(); ++it) outer->addWidget(BuildControl(**it, host, window));
    for (Control* c : lefts) middle->addWidget(BuildControl(*c, host, window));
    auto* center = new QVBoxLayout();
    center->setSpacing(0);
    middle->addLayout(center, 1);
    for (auto it = rights.rbegin(); it != rights.rend(); ++it) middle->addWidget(BuildControl(**it, host, window));
    for (Control* c : clients) center->addWidget(BuildControl(*c, host, window), 1);
    add_flow(center, flow, clients.empty());
}

QWidget* FrontEnd::BuildControl(Control& control, QWidget* parent, QWidget* window) {
    // A control moved here while these children were waiting brings the widget it already has.
    if (auto aside = set_aside_.find(&control); aside != set_aside_.end()) {
        QPointer<QWidget> kept = aside->second;
        set_aside_.erase(aside);
        if (kept) {
            kept->setParent(parent);
            kept->setVisible(control.Visible());
            return kept;
        }
    }
    Application& app = app_;
    QWidget* widget = nullptr;
    // Extra per-kind update on top of the common look (visibility, enabled state, hint).
    std::function<void(ControlChange)> sync;

    switch (control.Kind()) {
        case ControlKind::Timer: return nullptr;  // built with the form
        case ControlKind::Panel: {
            auto& panel = static_cast<Panel&>(control);
            if (panel.Children().empty() && !panel.Caption().empty()) {
                auto* label = new QLabel(Q(panel.Caption()), parent);
                widget = label;
                sync = [label, &panel](ControlChange) { label->setText(Q(panel.Caption())); };
                break;
            }
            if (panel.Scrollable()) {
                auto* scroll = new QScrollArea(parent);
                scroll->setWidgetResizable(true);
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                BuildChildrenWhenShown(panel, scroll, [this, &panel, scroll, window] {
                    auto* host = new QWidget(scroll);
                    LayoutChildren(panel, host, window);
                    scroll->setWidget(host);
                });
                widget = scroll;
            } else {
                auto* frame = new QFrame(parent);
                BuildChildrenWhenShown(panel, frame,
                                       [this, &panel, frame, window] { LayoutChildren(panel, frame, window); });
                widget = frame;
            }
            break;
        }
        case ControlKind::HeaderSection: {
            auto& section = static_cast<HeaderSection&>(control);
            auto* box = new QFrame(parent);
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* header = new QToolButton(box);
            header->setProperty("section", true);
            header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            auto* body = new QWidget(box);
            BuildChildrenWhenShown(section, body,
                                   [this, &section, body, window] { LayoutChildren(section, body, window); });
            layout->addWidget(header);
            layout->addWidget(body, 1);
            connect(header, &QToolButton::clicked, this, [&app, &section] { app.Dispatch([&] { section.ToggleByUser(); }); });
            sync = [header, body, &section](ControlChange) {
                header->setText(Q(section.Caption()));
                header->setArrowType(section.Rolled() ? Qt::RightArrow : Qt::DownArrow);
                body->setVisible(!section.Rolled());
            };
            widget = box;
            break;
        }
        case ControlKind::Form: return nullptr;  // forms are windows of their own
        case ControlKind::Label: {
            auto& label = static_cast<Label&>(control);
            auto* q = new QLabel(parent);
            sync = [q, &label](ControlChange) {
                q->setText(Q(label.Caption()));
                QString style = "color: " + ColorName(label.FontColor()) + ";";
                if (!label.FontName().empty()) style += " font-family: \"" + Q(label.FontName()) + "\";";
                if (label.FontPixelSize() > 0)
                    style += " font-size: " + QString::number(label.FontPixelSize()) + "px; background: transparent;";
                q->setStyleSheet(style);
            };
            widget = q;
            break;
        }
        case ControlKind::Button: {
            auto& button = static_cast<Button&>(control);
            auto* q = new QPushButton(parent);
            connect(q, &QPushButton::clicked, this, [&app, &button] { app.Dispatch([&] { button.ClickByUser(); }); });
            sync = [q, &button](ControlChange) { q->setText(Q(button.Caption())); };
            widget = q;
            break;
        }
        case ControlKind::SpeedButton: {
            auto& button = static_cast<SpeedButton&>(control);
            auto* q = new QToolButton(parent);
            sync = [q, &button](ControlChange) {
                QSignalBlocker block(q);
                q->setText(Q(button.Caption()));
                q->setCheckable(button.GroupIndex() != 0);
                q->setChecked(button.Down());
            };
            connect(q, &QToolButton::clicked, this, [&app, &button, sync] {
                app.Dispatch([&] { button.ClickByUser(); });
                sync(ControlChange::Value);
            });
            if (PopupMenu* popup = button.DropDownMenu()) {
                // The chevron beside the face opens the menu's visible items, read when it opens.
                auto* menu = new QMenu(q);
                connect(menu, &QMenu::aboutToShow, this, [&app, menu, popup] {
                    menu->clear();
                    for (Control* item : popup->Children()) {
                        auto* menu_item = dynamic_cast<MenuItem*>(item);
                        if (!menu_item || !menu_item->Visible()) continue;
                        QAction* action = menu->addAction(Q(menu_item->Caption()));
                        action->setEnabled(menu_item->Enabled());
                        connect(action, &QAction::triggered, menu,
                                [&app, menu_item] { app.Dispatch([&] { menu_item->Click(); }); });
                    }
                });
                q->setMenu(menu);
                q->setPopupMode(QToolButton::MenuButtonPopup);
            }
            widget = q;
            break;
        }
        case ControlKind::CheckBox: {
            auto& box = static_cast<CheckBox&>(control);
            auto* q = new QCheckBox(parent);
            sync = [q, &box](ControlChange) {
                QSignalBlocker block(q);
                q->setText(Q(box.Caption()));
                q->setChecked(box.Checked());
            };
            connect(q, &QCheckBox::clicked, this, [&app, &box, sync] {
                app.Dispatch([&] { box.ClickByUser(); });
                sync(ControlChange::Value);
            });
            widget = q;
            break;
        }
        case ControlKind::RadioButton: {
            auto& radio = static_cast<RadioButton&>(control);
            auto* q = new QRadioButton(parent);
            q->setAutoExclusive(false);
            sync = [q, &radio](ControlChange) {
                QSignalBlocker block(q);
                q->setText(Q(radio.Caption()));
                q->setChecked(radio.Checked());
            };
            connect(q, &QRadioButton::clicked, this, [&app, &radio, sync] {
                app.Dispatch([&] { radio.ClickByUser(); });
                sync(ControlChange::Value);
            });
            widget = q;
            break;
        }
        case ControlKind::TrackBar: {
            auto& bar = static_cast<TrackBar&>(control);
            auto* box = new QWidget(parent);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* label = new QLabel(box);
            const bool horizontal = bar.BarOrientation() == Orientation::Horizontal;
            auto* slider = new QSlider(horizontal ? Qt::Horizontal : Qt::Vertical, box);
            // Long enough to set a position along the bar; a vertical bar is as narrow as its handle.
            if (horizontal) {
                slider->setMinimumWidth(80);
            } else {
                slider->setMinimumHeight(80);
            }
            layout->addWidget(label);
            layout->addWidget(slider, 1);
            sync = [label, slider, &bar](ControlChange) {
                QSignalBlocker block(slider);
                label->setText(Q(bar.Caption()));
                label->setVisible(!bar.Caption().empty());
                slider->setRange(bar.Min(), bar.Max());
                slider->setValue(bar.Position());
            };
            connect(slider, &QSlider::valueChanged, this, [&app, &bar, sync](int value) {
                app.Dispatch([&] { bar.SetPosition(value); });
                sync(ControlChange::Value);
            });
            widget = box;
            break;
        }
        case ControlKind::Edit:
        case ControlKind::LabeledEdit: {
            auto& edit = static_cast<Edit&>(control);
            QWidget* box = nullptr;
            QLabel* label = nullptr;
            QLineEdit* line = nullptr;
            if (control.Kind() == ControlKind::LabeledEdit) {
                box = new QWidget(parent);
                auto* layout = new QHBoxLayout(box);
                layout->setContentsMargins(0, 0, 0, 0);
                label = new QLabel(box);
                line = new QLineEdit(box);
                layout->addWidget(label);
                layout->addWidget(line, 1);
            } else {
                box = line = new QLineEdit(parent);
                line->setMaximumWidth(120);
                // Never narrower than the text it starts with (up to its greatest width), so a row that gives
                // way in a narrow window keeps a file name such as "Untitled1.avi" readable.  The room beside
                // the text is the frame's and the text margins'.
                line->ensurePolished();
                const int text_width = line->fontMetrics().horizontalAdvance(Q(edit.Text()));
                line->setMinimumWidth(std::min(line->maximumWidth(), text_width + 12));
            }
            connect(line, &QLineEdit::textEdited, this,
                    [&app, &edit](const QString& text) { app.Dispatch([&] { edit.SetText(text.toStdString()); }); });
            sync = [line, label, &edit](ControlChange) {
                if (label) label->setText(Q(edit.Caption()));
                line->setReadOnly(edit.ReadOnly());
                const QString text = Q(edit.Text());
                if (line->text() != text) line->setText(text);
            };
            widget = box;
            break;
        }
        case ControlKind::ComboBox: {
            auto& combo = static_cast<ComboBox&>(control);
            auto* q = new QComboBox(parent);
            q->setEditable(true);  // every combo box takes a typed text
            connect(q, QOverload<int>::of(&QComboBox::activated), this,
                    [&app, &combo](int index) { app.Dispatch([&] { combo.SetItemIndex(index); }); });
            if (q->lineEdit()) {
                connect(q->lineEdit(), &QLineEdit::textEdited, this, [&app, &combo](const QString& text) {
                    app.Dispatch([&] { combo.SetText(text.toStdString()); });
                });
            }
            sync = [q, &combo](ControlChange change) {
                QSignalBlocker block(q);
                if (change == ControlChange::Content || q->count() != static_cast<int>(combo.Items().size())) {
                    q->clear();
                    for (const auto& item : combo.Items()) q->addItem(Q(item));
                }
                q->setCurrentIndex(combo.ItemIndex());
                if (q->isEditable()) q->setEditText(Q(combo.Text()));
            };
            widget = q;
            break;
        }
        case ControlKind::Memo: {
            auto& memo = static_cast<Memo&>(control);
            auto* q = new QPlainTextEdit(parent);
            q->setLineWrapMode(memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            auto shown = std::make_shared<std::pair<int, unsigned>>(0, memo.Lines().Generation());
            auto editing = std::make_shared<bool>(false);
            sync = [q, &memo, shown, editing](ControlChange) {
                q->setReadOnly(memo.ReadOnly());
                if (*editing) return;
                const StringList& lines = memo.Lines();
                QSignalBlocker block(q);
                if (lines.Generation() != shown->second || lines.Count() < shown->first) {
                    q->setPlainText(Q(lines.Text()));
                } else {
                    for (int i = shown->first; i < lines.Count(); ++i) q->appendPlainText(Q(lines[i]));
                    if (lines.Count() > shown->first) q->verticalScrollBar()->setValue(q->verticalScrollBar()->maximum());
                }
                shown->first = lines.Count();
                shown->second = lines.Generation();
            };
            connect(q, &QPlainTextEdit::textChanged, this, [&app, &memo, q, editing, shown] {
                *editing = true;
                app.Dispatch([&] { memo.SetTextByUser(q->toPlainText().toStdString()); });
                *editing = false;
                shown->first = memo.Lines().Count();
                shown->second = memo.Lines().Generation();
            });
            AttachPopupMenu(q, memo.PopupMenuRef(), app);
            widget = q;
            break;
        }
        case ControlKind::StringGrid: {
            auto& grid = static_cast<StringGrid&>(control);
            auto* q = new GridWidget(grid, parent);
            q->horizontalHeader()->setVisible(false);
            q->verticalHeader()->setVisible(false);
            q->setEditTriggers(QAbstractItemView::NoEditTriggers);
            connect(q, &QTableWidget::cellClicked, this,
                    [&app, &grid](int row, int col) { app.Dispatch([&] { grid.ClickCellByUser(col, row); }); });
            connect(q, &QTableWidget::cellDoubleClicked, this, [&app, &grid](int row, int col) {
                app.Dispatch([&] { grid.DoubleClickCellByUser(col, row); });
            });
            sync = [q, &grid](ControlChange) {
                QSignalBlocker block(q);
                q->setRowCount(grid.RowCount());
                q->setColumnCount(grid.ColCount());
                for (int r = 0; r < grid.RowCount(); ++r) {
                    for (int c = 0; c < grid.ColCount(); ++c) {
                        const QString text = Q(grid.Cell(c, r));
                        QTableWidgetItem* item = q->item(r, c);
                        if (!item) {
                            q->setItem(r, c, new QTableWidgetItem(text));
                        } else if (item->text() != text) {
                            item->setText(text);
                        }
                    }
                }
                if (grid.RowCount() > 0 && grid.ColCount() > 0) q->setCurrentCell(grid.Row(), grid.Col());
                q->ApplyColumnWidths();
            };
            widget = q;
            break;
        }
        case ControlKind::Image: {
            auto& image = static_cast<Image&>(control);
            auto* q = new ImageWidget(image, app, parent);
            AttachPopupMenu(q, image.PopupMenuRef(), app);
            sync = [q](ControlChange change) {
                if (change == ControlChange::Content) q->Reload();
            };
            widget = q;
            break;
        }
        case ControlKind::ColorSwatch: {
            auto* q = new SwatchWidget(static_cast<ColorSwatch&>(control), app, parent);
            sync = [q](ControlChange) { q->update(); };
            widget = q;
            break;
        }
        case ControlKind::GlPanel: {
            if (!CanMakeGlContext()) {
                // No GL on this display: the panel gets a plain surface of the same place and no GL surface,
                // so the window starts without a rendering context (FormShow reports it) and the rest of
                // the window works.
                auto* q = new QWidget(parent);
                q->setAutoFillBackground(true);
                QPalette palette = q->palette();
                palette.setColor(QPalette::Window, Qt::black);
                q->setPalette(palette);
                widget = q;
                break;
            }
            auto* q = new GlViewWidget(static_cast<GlPanel&>(control), app, services_, parent);
            sync = [q](ControlChange change) {
                q->SyncCursor();
                if (change == ControlChange::Look) q->SyncPlacement();
            };
            widget = q;
            break;
        }
        case ControlKind::PopupMenu:
        case ControlKind::MenuItem: return nullptr;
    }

    // Pictures and the 3D view are the program's drop targets; their OnDragOver decides what they take.
    if (control.Kind() == ControlKind::Image || control.Kind() == ControlKind::GlPanel)
        widget->setAcceptDrops(true);
    widget->setObjectName(Q(control.Name()));
    widget->setProperty(kControlProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(&control)));
    ApplySize(control, widget);
    auto look = [this, widget, sync](Control& c, ControlChange change) {
        if (change == ControlChange::Parent && !PlaceInParent(c, widget)) return;
        BuildWaitingChildren(c);
        widget->setVisible(c.Visible());
        widget->setEnabled(c.Enabled());
        widget->setToolTip(Q(c.Hint()));
        if (change == ControlChange::Look) ApplySize(c, widget);
        ApplyColor(c, widget);
        if (sync) sync(change);
    };
    look(control, ControlChange::Content);
    control.SetObserver(look);
    return widget;
}

QWidget* FrontEnd::HostOf(const Container& container) const {
    const QVariant wanted = QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(&container));
    for (const auto& [form, window] : windows_) {
        if (window->property(kHostProperty) == wanted) return window;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->property(kHostProperty) == wanted) return w;
    }
    return nullptr;
}

void FrontEnd::BuildChildrenWhenShown(Container& container, QWidget* widget, std::function<void()> build) {
    if (ShowsChildren(container)) {
        build();
    } else {
        waiting_children_[&container] = WaitingChildren{widget, std::move(build)};
        FollowUnbuilt(container);
    }
}

void FrontEnd::FollowUnbuilt(Container& container) {
    for (Control* child : container.Children()) {
        const ControlKind k = child->Kind();
        if (k == ControlKind::Timer || k == ControlKind::PopupMenu || k == ControlKind::MenuItem ||
            k == ControlKind::Form)
            continue;
        if (set_aside_.count(child)) continue;  // moved here with a widget of its own, which follows it
        child->SetObserver([this](Control& c, ControlChange change) {
            if (change == ControlChange::Parent) BuildMovedControl(c);
        });
        if (auto* box = dynamic_cast<Container*>(child)) FollowUnbuilt(*box);
    }
}

void FrontEnd::BuildMovedControl(Control& control) {
    if (shutting_down_) return;
    QWidget* host = control.Parent() ? HostOf(*control.Parent()) : nullptr;
    if (!host) return;  // its new container is not built either: it is built with it
    if (QWidget* widget = BuildControl(control, host, host->window())) PlaceInParent(control, widget);
}

void FrontEnd::BuildWaitingChildren(Control& control) {
    if (waiting_children_.empty() || !ShowsChildren(control)) return;
    auto it = waiting_children_.find(&control);
    if (it == waiting_children_.end()) return;
    WaitingChildren waiting = std::move(it->second);
    waiting_children_.erase(it);
    if (waiting.widget) waiting.build();
}

bool FrontEnd::PlaceInParent(Control& control, QWidget* widget) {
    QWidget* host = control.Parent() ? HostOf(*control.Parent()) : nullptr;
    if (!host) {
        // The new parent's children are built when it is first shown; this widget joins them then.
        if (!set_aside_holder_) set_aside_holder_ = std::make_unique<QWidget>();
        widget->hide();
        widget->setParent(set_aside_holder_.get());
        set_aside_[&control] = widget;
        return false;
    }
    set_aside_.erase(&control);
    widget->setParent(host);
    if (auto* stack = qobject_cast<QStackedLayout*>(host->layout())) {
        stack->addWidget(widget);
    } else if (auto* wrap = dynamic_cast<WrapLayout*>(host->layout())) {
        wrap->InsertWidget(0, widget);
    } else if (auto* layout = qobject_cast<QBoxLayout*>(host->layout())) {
        // A docked layout keeps its left and right children in its middle row (see LayoutChildren).
        QBoxLayout* row = nullptr;
        for (int i = 0; i < layout->count() && !row; ++i) row = qobject_cast<QHBoxLayout*>(layout->itemAt(i)->layout());
        const Align align = control.Alignment();
        if (row && align == Align::Left) {
            row->insertWidget(0, widget);
        } else if (row && align == Align::Right) {
            row->addWidget(widget);
        } else {
            layout->insertWidget(0, widget, 1);
        }
    }
    widget->setVisible(control.Visible());
    return true;
}

QRect FrontEnd::ScreenArea(QWidget* window) const {
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int FrontEnd::ToolbarsBottom() const {
    // The main window's toolbars: its visible top-aligned panels, and those of the containers that fill it.
    const Form* main = app_.MainForm();
    QWidget* main_window = main ? WindowOf(*main) : nullptr;
    if (!main_window || !main_window->isVisible()) return 0;
    int bottom = main_window->geometry().top();
    std::function<void(const Container&)> visit = [&](const Container& container) {
        for (Control* child : container.Children()) {
            if (!child->Visible()) continue;
            auto* box = dynamic_cast<Container*>(child);
            if (!box || child->Kind() == ControlKind::Form) continue;
            if (child->Alignment() == Align::Top) {
                if (QWidget* w = main_window->findChild<QWidget*>(Q(child->Name())); w && w->isVisible())
                    bottom = std::max(bottom, w->mapToGlobal(QPoint(0, w->height())).y());
            } else if (child->Alignment() == Align::Client) {
                visit(*box);
            }
        }
    };
    visit(*main);
    return bottom;
}

QPoint FrontEnd::ClearOfToolbarsPlace(QWidget* window) const {
    // Centred on the screen, as low as needed to leave the main window's toolbars uncovered.
    const QRect area = ScreenArea(window);
    const QSize size = FrameRect(window).size();
    const int x = area.x() + std::max(0, (area.width() - size.width()) / 2);
    int y = area.y() + std::max(0, (area.height() - size.height()) / 2);
    const int clear = ToolbarsBottom();
    if (clear > 0) y = std::max(y, clear + 4);
    return OnScreenPlace(window, QPoint(x, y));
}

namespace {

// Where a side of length `framed` goes when a side of length `asked` was placed at `at` in [low, high):
// the end nearer its edge of the area stays where it was asked, or the middle for a side asked about
// centred (within two pixels).
int KeepAnchor(int at, int asked, int framed, int low, int high) {
    const int before = at - low, after = high - (at + asked);
    if (std::abs(before - after) <= 2) return at + (asked - framed) / 2;
    return after < before ? at + asked - framed : at;
}

// `start` moved so that [start, start + length) lies in [low, high), or at `low` when it cannot.
int Inside(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

}  // namespace

QPoint FrontEnd::AskedPlace(QWidget* window, const QRect& asked) const {
    const QRect area = ScreenArea(window);
    const QSize framed = FrameRect(window).size();
    return OnScreenPlace(window,
                         QPoint(KeepAnchor(asked.x(), asked.width(), framed.width(), area.left(), area.right() + 1),
                                KeepAnchor(asked.y(), asked.height(), framed.height(), area.top(), area.bottom() + 1)));
}

QPoint FrontEnd::OnScreenPlace(QWidget* window, QPoint at) const {
    const QRect area = ScreenArea(window);
    const QSize size = FrameRect(window).size();
    return QPoint(Inside(at.x(), size.width(), area.left(), area.right() + 1),
                  Inside(at.y(), size.height(), area.top(), area.bottom() + 1));
}

void FrontEnd::ArmIdle() {
    if (!shutting_down_ && !idle_timer_.isActive()) idle_timer_.start();
}

void FrontEnd::RunIdle() {
    if (shutting_down_) return;
    if (!app_.Idle()) idle_timer_.start();  // the handler asked to be called again at once
}

bool FrontEnd::HandleDragEvent(QObject* watched, QDropEvent* event) {
    // Other drags (text dragged into an edit) are the widgets' own business.
    if (!event->mimeData() || !event->mimeData()->hasFormat(kControlDragFormat)) return false;
    Control* target = ControlOfOwnWidget(watched);
    if (!target) return false;  // a part of a control's widget: the event travels on to the widget itself
    // The source is the widget that started the drag in this program; a drag from outside has none.
    Control* source = ControlOfOwnWidget(event->source());
    if (!source || !target->OnDragOver) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::DragEnter) {
        // Entering is always allowed, so that the moves over the target are asked about point by point.
        event->acceptProposedAction();
        return true;
    }
    auto* widget = static_cast<QWidget*>(watched);
    QPoint at = event->position().toPoint();
    if (auto* image = dynamic_cast<ImageWidget*>(widget)) {
        at = image->PicturePoint(event->position());
    } else if (target->Kind() == ControlKind::GlPanel) {
        at = (event->position() * widget->devicePixelRatioF()).toPoint();
    }
    bool taken = false;
    app_.Dispatch([&] {
        taken = event->type() == QEvent::Drop ? target->DragDrop(*source, at.x(), at.y())
                                              : target->DragOver(*source, at.x(), at.y());
    });
    if (taken) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
    return true;
}

bool FrontEnd::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!(type == QEvent::Timer && watched == &idle_timer_)) ArmIdle();
    if (shutting_down_) return false;
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        return HandleDragEvent(watched, static_cast<QDropEvent*>(event));
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // Input reaches the window object first and then travels up the widget parents until it is taken; the
    // application sees it once, at the first widget.
    if (!watched->isWidgetType()) return false;
    const auto* input = static_cast<const QInputEvent*>(event);
    if (type == last_input_type_ && input->timestamp() == last_input_time_ && input->timestamp() != 0) return false;
    last_input_type_ = type;
    last_input_time_ = input->timestamp();

    AppMessage message;
    message.target = ControlOfWidget(watched);
    if (type == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        message.type = AppMessage::Type::LeftButtonDown;
        message.shift = ShiftFlags(e->modifiers(), e->buttons());
        app_.FilterMessage(message);
        return false;  // the click goes on as usual
    }
    auto* e = static_cast<QKeyEvent*>(event);
    message.type = type == QEvent::KeyPress ? AppMessage::Type::KeyDown : AppMessage::Type::KeyUp;
    message.key = VirtualKey(e->key());
    message.shift = ShiftFlags(QGuiApplication::queryKeyboardModifiers(), Qt::NoButton);
    return app_.FilterMessage(message);
}

}  // namespace orvane
