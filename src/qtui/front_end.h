#pragma once
// The Qt front end of the control layer: one window per form, one widget per control, in the order the
// controls were declared, laid out by their alignment and their container's flow.  Control and widget stay in
// step both ways: a user's change goes to the control through its setters (so handlers run as for any other
// change), and every change of a control, from whatever source, updates its widget.
//
// The front end also drives the application: each Timer control gets a QTimer, the idle handler runs when the
// event queue is empty, activation changes reach the application's hooks, and input passes the application's
// message hook before the widget sees it.  Every event reaches the program through Application::Dispatch.

#include <QDropEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

#include "app/startup.h"
#include "controls/application.h"
#include "qtui/qt_services.h"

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
    void BuildForm(Form& form);
    void ReleaseForm(Form& form);
    QWidget* BuildControl(Control& control, QWidget* parent, QWidget* window);
    void LayoutChildren(Container& container, QWidget* host, QWidget* window);
    // A drag entering, moving over or dropped on a control's widget: asks the control's OnDragOver and runs
    // its OnDragDrop.  True when the event was handled here.
    bool HandleDragEvent(QObject* watched, QDropEvent* event);
    // The widget that holds `container`'s children, in any window; null when it has none.
    QWidget* HostOf(const Container& container) const;
    // Moves a control's widget into the widget of its (new) parent, placed by its alignment.
    void PlaceInParent(Control& control, QWidget* widget);
    // The available area of the screen that shows `window`.
    QRect ScreenArea(QWidget* window) const;
    // The screen row below the main window's visible toolbars (0 while the main window is not shown).
    int ToolbarsBottom() const;
    // A tool window shown for the first time without a place of its own: centred on the screen, clear of
    // the main window's toolbars.
    void PlaceClearOfToolbars(QWidget* window);
    void ArmIdle();
    void RunIdle();

    Application& app_;
    QtServices& services_;
    std::map<const Form*, FormWindow*> windows_;
    QTimer idle_timer_;
    int last_input_type_ = 0;
    unsigned long long last_input_time_ = 0;
    bool shutting_down_ = false;
};

}  // namespace orvane
