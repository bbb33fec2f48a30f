#include "controls/control.h"

#include <algorithm>

namespace orvane {

Control::Control(Container* parent, std::string name, std::string caption)
    : parent_(parent), name_(std::move(name)), caption_(std::move(caption)) {
    if (parent_) parent_->AddChild(this);
}

Control::~Control() {
    if (parent_) parent_->RemoveChild(this);
}

void Control::SetParent(Container& parent) {
    if (!parent_ || &parent == parent_) return;
    for (const Control* c = &parent; c; c = c->parent_) {
        if (c == this) return;  // into itself or its own subtree
    }
    parent_->RemoveChild(this);
    parent_ = &parent;
    parent_->AddChild(this);
    Notify(ControlChange::Parent);
}

void Control::Notify(ControlChange change) {
    if (observer_) observer_(*this, change);
}

void Control::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Notify(ControlChange::Look);
}

void Control::SetHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    Notify(ControlChange::Look);
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Notify(ControlChange::Look);
    VisibilityChanged();
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Notify(ControlChange::Look);
}

void Control::SetAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    Notify(ControlChange::Look);
}

void Control::SetLeft(int v) {
    if (v == left_) return;
    left_ = v;
    Notify(ControlChange::Look);
}

void Control::SetColor(unsigned color) {
    if (color == color_) return;
    color_ = color;
    Notify(ControlChange::Look);
}

void Control::SetTop(int v) {
    if (v == top_) return;
    top_ = v;
    Notify(ControlChange::Look);
}

void Control::SetWidth(int v) {
    if (v == width_) return;
    width_ = v;
    Notify(ControlChange::Look);
}

void Control::SetHeight(int v) {
    if (v == height_) return;
    height_ = v;
    Notify(ControlChange::Look);
}

void Control::UpdateBoundsFromToolkit(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

bool Control::DragOver(Control& source, int x, int y) {
    if (!OnDragOver) return false;
    bool accept = true;
    OnDragOver(source, x, y, accept);
    return accept;
}

bool Control::DragDrop(Control& source, int x, int y) {
    if (!DragOver(source, x, y)) return false;
    if (OnDragDrop) OnDragDrop(source, x, y);
    return true;
}

Container::~Container() {
    for (Control* child : children_) child->parent_ = nullptr;
}

Control* Container::FindControl(const std::string& name) const {
    for (Control* child : children_) {
        if (child->Name() == name) return child;
        if (auto* box = dynamic_cast<Container*>(child)) {
            if (Control* found = box->FindControl(name)) return found;
        }
    }
    return nullptr;
}

void Container::RemoveChild(Control* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Label::SetFontColor(unsigned color) {
    if (color == font_color_) return;
    font_color_ = color;
    Notify(ControlChange::Look);
}

void Label::SetFont(const std::string& name, int pixel_size) {
    if (name == font_name_ && pixel_size == font_pixel_size_) return;
    font_name_ = name;
    font_pixel_size_ = pixel_size;
    Notify(ControlChange::Look);
}

void Label::Click() {
    if (OnClick) OnClick();
}

}  // namespace orvane
