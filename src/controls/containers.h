#pragma once
// Containers with behaviour of their own: the roll-up section, the form (a top-level window), the GL panel,
// and the non-visual parts of a form: timers and pop-up menus.

#include <string>
#include <vector>

#include "controls/control.h"

namespace orvane {

// A titled section that rolls up (collapses to its title) and unrolls.
class HeaderSection : public Container {
public:
    HeaderSection(Container* parent, std::string name, std::string caption, bool rolled);
    ControlKind Kind() const override { return ControlKind::HeaderSection; }
    bool Rolled() const { return rolled_; }
    // Rolls up or unrolls; OnRollup runs when the state changes (either way).
    void SetRolled(bool rolled);
    // The user's click on the title toggles the state.
    void ToggleByUser() { SetRolled(!rolled_); }
    EventHandler OnRollup;

private:
    bool rolled_;
};

enum class WindowState { Normal, Minimized, Maximized };

// A top-level window.  Forms start hidden; Show and Close run OnShow and OnClose.
class Form : public Container {
public:
    Form(std::string name, std::string caption);
    ControlKind Kind() const override { return ControlKind::Form; }

    void ShowForm() { SetVisible(true); }
    // Runs OnClose (which may keep the window open by clearing `close`), then hides the window.
    void Close();
    // Asks OnCloseQuery whether the window may close now (true when there is none).  The front end asks it
    // before it closes the main window, which ends the program.
    bool CloseQuery();
    // Whether CloseQuery would ask the user now (OnCloseQueryAsks; false when there is none).  A close that
    // asks nothing has nothing to wait for.
    bool CloseQueryAsks() const { return OnCloseQueryAsks && OnCloseQueryAsks(); }

    WindowState State() const { return state_; }
    void SetWindowState(WindowState state);
    bool StayOnTop() const { return stay_on_top_; }
    void SetStayOnTop(bool v) { stay_on_top_ = v; }
    bool ToolWindow() const { return tool_window_; }
    void SetToolWindow(bool v) { tool_window_ = v; }
    // A borderless window has no title bar or frame (splash windows).
    bool Borderless() const { return borderless_; }
    void SetBorderless(bool v) { borderless_ = v; }
    // Client size the window asks for when it is first shown (the layout may grow it).
    int ClientWidth() const { return client_width_; }
    int ClientHeight() const { return client_height_; }
    void SetClientSize(int w, int h);

    // Called by the front end after the window was resized by the user or the layout: records the bounds and
    // runs OnResize when the size changed.
    void ResizedByToolkit(int left, int top, int width, int height);

    // Other parts of the program that follow the window's visibility (toggle buttons); they run after
    // OnShow or OnHide.
    void AddVisibilityListener(EventHandler listener) { visibility_listeners_.push_back(std::move(listener)); }

    EventHandler OnShow;  // every time the window becomes visible
    EventHandler OnHide;  // every time the window becomes hidden (closed, or hidden from code)
    EventHandler OnResize;
    std::function<void(bool& close)> OnClose;
    // May keep the window open by clearing `can_close` (the user cancelled).
    std::function<void(bool& can_close)> OnCloseQuery;
    std::function<bool()> OnCloseQueryAsks;

protected:
    void VisibilityChanged() override;

private:
    WindowState state_ = WindowState::Normal;
    bool stay_on_top_ = false;
    bool tool_window_ = false;
    bool borderless_ = false;
    std::vector<EventHandler> visibility_listeners_;
    int client_width_ = 0, client_height_ = 0;
};

// The drawing surface of a GL panel, provided by the front end (a GL widget) or by an off-screen context.
class GlSurface {
public:
    virtual ~GlSurface() = default;
    // Makes the panel's GL context current on this thread, drawing into the panel's back buffer.
    // False when there is no usable context.
    virtual bool MakeCurrent() = 0;
    // Shows what was drawn into the back buffer (the buffer swap).
    virtual void Present() = 0;
};

// A panel whose content is drawn with OpenGL.  The front end attaches its surface; input events arrive here.
class GlPanel : public Container {
public:
    using Container::Container;
    ControlKind Kind() const override { return ControlKind::GlPanel; }
    GlSurface* Surface() const { return surface_; }
    void AttachSurface(GlSurface* surface) { surface_ = surface; }

    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;
    std::function<void(const MouseEvent&, int wheel_delta)> OnMouseWheel;
    EventHandler OnResize;
    // Runs when the toolkit needs the picture again (exposure, resize) with the context current; it must draw
    // the current state without advancing anything.
    EventHandler OnRepaint;
    // Runs once, with the context current, when the surface's GL context has been created.
    EventHandler OnSurfaceCreated;

    // The cursor slot the panel shows (0 = the default arrow, 1..4 the loaded cursors).
    int CursorSlot() const { return cursor_slot_; }
    void SetCursorSlot(int slot);

private:
    GlSurface* surface_ = nullptr;
    int cursor_slot_ = 0;
};

// A timer of a form.  The front end drives it; `Tick` is one expiry.
class Timer : public Control {
public:
    Timer(Container* parent, std::string name, int interval_ms, bool enabled);
    ControlKind Kind() const override { return ControlKind::Timer; }
    int Interval() const { return interval_; }
    // A change of the interval restarts the count.  Values below 1 are taken as 1.
    void SetInterval(int ms);
    bool TimerEnabled() const { return enabled_; }
    void SetTimerEnabled(bool enabled);
    // One expiry: runs OnTimer while the timer is enabled.
    void Tick();
    EventHandler OnTimer;

private:
    int interval_;
    bool enabled_;
};

class MenuItem : public Control {
public:
    using Control::Control;
    ControlKind Kind() const override { return ControlKind::MenuItem; }
    EventHandler OnClick;
    void Click();
};

// A pop-up menu: a container of menu items, opened by the control that refers to it.
class PopupMenu : public Container {
public:
    using Container::Container;
    ControlKind Kind() const override { return ControlKind::PopupMenu; }
};

}  // namespace orvane
