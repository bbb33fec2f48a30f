#include "controls/containers.h"

#include <algorithm>

namespace orvane {

HeaderSection::HeaderSection(Container* parent, std::string name, std::string caption, bool rolled)
    : Container(parent, std::move(name), std::move(caption)), rolled_(rolled) {}

void HeaderSection::SetRolled(bool rolled) {
    if (rolled == rolled_) return;
    rolled_ = rolled;
    Notify(ControlChange::Value);
    if (OnRollup) OnRollup();
}

Form::Form(std::string name, std::string caption) : Container(nullptr, std::move(name), std::move(caption)) {
    SetVisible(false);
}

void Form::Close() {
    bool close = true;
    if (OnClose) OnClose(close);
    if (close) SetVisible(false);
}

bool Form::CloseQuery() {
    bool can_close = true;
    if (OnCloseQuery) OnCloseQuery(can_close);
    return can_close;
}

void Form::SetWindowState(WindowState state) {
    if (state == state_) return;
    state_ = state;
    Notify(ControlChange::Look);
}

void Form::SetClientSize(int w, int h) {
    client_width_ = w;
    client_height_ = h;
    SetWidth(w);
    SetHeight(h);
}

void Form::ResizedByToolkit(int left, int top, int width, int height) {
    const bool resized = width != Width() || height != Height();
    UpdateBoundsFromToolkit(left, top, width, height);
    if (resized && OnResize) OnResize();
}

void Form::VisibilityChanged() {
    if (Visible()) {
        if (OnShow) OnShow();
    } else {
        if (OnHide) OnHide();
    }
    for (auto& listener : visibility_listeners_) listener();
}

void GlPanel::SetCursorSlot(int slot) {
    if (slot == cursor_slot_) return;
    cursor_slot_ = slot;
    Notify(ControlChange::Look);
}

Timer::Timer(Container* parent, std::string name, int interval_ms, bool enabled)
    : Control(parent, std::move(name)), interval_(std::max(interval_ms, 1)), enabled_(enabled) {
    SetVisible(false);
}

void Timer::SetInterval(int ms) {
    ms = std::max(ms, 1);
    if (ms == interval_) return;
    interval_ = ms;
    Notify(ControlChange::Value);
}

void Timer::SetTimerEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Notify(ControlChange::Value);
}

void Timer::Tick() {
    if (enabled_ && OnTimer) OnTimer();
}

void MenuItem::Click() {
    if (OnClick) OnClick();
}

}  // namespace orvane
