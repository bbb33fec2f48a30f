#pragma once
// The Qt front end of the control layer: one window per form, one widget per control, in the order the
// controls were declared, laid out by their alignment and their container's flow.  Control and widget stay in
// step both ways: a user's change goes to the control through its setters (so handlers run as for any other
// change), and every change of a control, from whatever source, updates its widget.
//
// Widgets are built when they are first shown: a window when its form first becomes visible (the main window
// at once), the children of a hidden panel or a rolled-up section when it is first shown or unrolled.  The
// control tree itself is complete from the start; a widget built later shows the control as it is then.  A
// control moved into a container whose children are not built yet keeps its widget aside until they are; a
// control without a widget moved into a container whose children are built gets its widget there at once.
// Timers run from the start, whether their window was built or not.
//
// The front end also drives the application: each Timer control gets a QTimer, the idle handler runs when the
// event queue is empty, activation changes reach the application's hooks, and input passes the application's
// message hook before the widget sees it.  Every event reaches the program through Application::Dispatch.

#include <QDropEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "app/startup.h"
#include "controls/application.h"
#include "qtui/modal_stacking.h"
#include "qtui/qt_services.h"
#include "qtui/wheel_guard.h"

namespace orvane {

class FormWindow;

class FrontEnd : public QObject {
public:
    FrontEnd(Application& app, QtServices& services);
    ~FrontEnd() override;

    // The callbacks for CreateApplicationForms: build a window per form, free the splash window.
    StartupCallbacks Callbacks();

    // Shows the main window (its FormShow runs now, with the view's GL context ready).
    void ShowMainWindow(Form& main_form);

    // The window built for `form`, or null.
    QWidget* WindowOf(const Form& form) const;

    // Closes every window and drops every tie to the controls; call before the forms are destroyed.
    void Shutdown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Registers a created form: its timers start, its window is built now (the main window) or when the
    // form is first shown.
    void BuildForm(Form& form);
    FormWindow* BuildWindow(Form& form);
    // The form's observer: builds the window when the form is first shown, then follows the form.
    void FormChanged(Form& form);
    void ReleaseForm(Form& form);
    // One QTimer for each timer control under `container`, owned by `owner`.
    void BuildTimers(Container& container, QObject* owner);
    QWidget* BuildControl(Control& control, QWidget* parent, QWidget* window);
    void LayoutChildren(Container& container, QWidget* host, QWidget* window);
    // Builds `container`'s children through `build` now when the container is shown (and unrolled), or else
    // when it first is.
    void BuildChildrenWhenShown(Container& container, QWidget* widget, std::function<void()> build);
    // Builds the waiting children of `control` when it is now shown (and unrolled).
    void BuildWaitingChildren(Control& control);
    // Follows the controls under `container` that have no widget yet: one moved into a container whose
    // children are built gets its widget there (BuildMovedControl); any other change waits for the build.
    void FollowUnbuilt(Container& container);
    void BuildMovedControl(Control& control);
    // A drag entering, moving over or dropped on a control's widget: asks the control's OnDragOver and runs
    // its OnDragDrop.  True when the event was handled here.
    bool HandleDragEvent(QObject* watched, QDropEvent* event);
    // The widget that holds `container`'s children, in any window; null when it has none.
    QWidget* HostOf(const Container& container) const;
    // Moves a control's widget into the widget of its (new) parent, placed by its alignment.  When the new
    // parent's children are not built yet, the widget is set aside until they are; false then.
    bool PlaceInParent(Control& control, QWidget* widget);
    // The available area of the screen that shows `window`.
    QRect ScreenArea(QWidget* window) const;
    // The screen row below the main window's visible toolbars (0 while the main window is not shown).
    int ToolbarsBottom() const;
    // Places of windows, as the top-left corner of the frame, worked out from the window's frame size as it
    // is now and always wholly on the screen's available area (a window larger than the area keeps its
    // top-left corner in the area):
    // a tool window shown for the first time without a place of its own: centred on the screen, clear of
    // the main window's toolbars;
    QPoint ClearOfToolbarsPlace(QWidget* window) const;
    // a window the program placed at `asked` (its place and the size it then had, which may lack the frame):
    // the edge of `asked` nearer the screen's edge (or its middle, for a centred window) stays where it was
    // asked;
    QPoint AskedPlace(QWidget* window, const QRect& asked) const;
    // a window at `at`, moved as little as needed to lie on the screen.
    QPoint OnScreenPlace(QWidget* window, QPoint at) const;
    void ArmIdle();
    void RunIdle();

    Application& app_;
    QtServices& services_;
    std::map<const Form*, FormWindow*> windows_;
    // Each form's timers, built with the form.
    std::map<const Form*, QObject*> timer_owners_;
    // Containers whose children are built when they are first shown: the container's widget and the build.
    struct WaitingChildren {
        QPointer<QWidget> widget;
        std::function<void()> build;
    };
    std::map<const Control*, WaitingChildren> waiting_children_;
    // Widgets of controls moved into a container whose children are not built yet, kept (hidden, under
    // set_aside_holder_) until they are.
    std::map<const Control*, QPointer<QWidget>> set_aside_;
    std::unique_ptr<QWidget> set_aside_holder_;
    QTimer idle_timer_;
    WheelGuard wheel_guard_;
    ModalStacking modal_stacking_;
    int last_input_type_ = 0;
    unsigned long long last_input_time_ = 0;
    bool shutting_down_ = false;
};

}  // namespace orvane
