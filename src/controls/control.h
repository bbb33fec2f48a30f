#pragma once
// The base of every control: a named node of a form's control tree with the properties every kind shares
// (caption, hint, visibility, enabled state, bounds, alignment) and a change signal for the front end.
//
// Controls are plain objects owned by their form (as members of the form or of one of its sections). A control
// registers itself with its parent container when it is constructed, so declaration order is display order.
// Setting a property from code behaves as the user's change would: value handlers run only when the value
// really changes. The front end (the Qt widgets) observes each control through `SetObserver` and mirrors it.
// Controls carry no double-buffering switch: the front end draws every widget double-buffered.

#include <functional>
#include <string>
#include <vector>

#include "controls/window_colors.h"

namespace orvane {

class Container;
class Control;

// A control's event handler (OnClick, OnChange ...). An empty handler does nothing.
using EventHandler = std::function<void()>;

// What changed on a control, for the front end: its value (checked, position, text...), its look (caption, hint,
// visibility, enabled state, bounds, colours), its content (item lists, lines, cells, pictures) or its parent
// (the control was moved into another container).
enum class ControlChange { Value, Look, Content, Parent };

// The kinds the front end builds widgets for.
enum class ControlKind {
    Panel,
    HeaderSection,
    Form,
    Label,
    Button,
    SpeedButton,
    CheckBox,
    RadioButton,
    TrackBar,
    Edit,
    LabeledEdit,
    ComboBox,
    Memo,
    StringGrid,
    Image,
    ColorSwatch,
    GlPanel,
    Timer,
    PopupMenu,
    MenuItem,
};

// How a control is placed inside its parent: docked to one side, filling the rest, or in the parent's flow.
enum class Align { None, Top, Bottom, Left, Right, Client };

// Modifier keys and mouse buttons held during an input event.
enum ShiftFlag : unsigned { kShift = 1, kCtrl = 2, kAlt = 4, kLeftButton = 8, kRightButton = 16, kMiddleButton = 32 };

enum class MouseButton { Left, Right, Middle };

// A mouse event in the control's own pixel coordinates (origin at the top-left corner).
struct MouseEvent {
    MouseButton button = MouseButton::Left;
    unsigned shift = 0;  // ShiftFlag bits
    int x = 0;
    int y = 0;
};
using MouseHandler = std::function<void(const MouseEvent&)>;

// Drag and drop between controls.  A control whose drag mode is automatic starts a drag when the user presses
// on it and moves; any control with an OnDragOver handler can be a drop target.
enum class DragMode { Manual, Automatic };
// OnDragOver: `source` is the control being dragged and (x, y) the point over the target in the target's own
// pixel coordinates; `accept` starts true and the handler clears it to refuse a drop there.
using DragOverHandler = std::function<void(Control& source, int x, int y, bool& accept)>;
// OnDragDrop: `source` was dropped at (x, y), in the target's own pixel coordinates.
using DragDropHandler = std::function<void(Control& source, int x, int y)>;

class Control {
public:
    // Registers the control as the last child of `parent` (none for a form). `name` is the control's name in
    // the program ("ShowCablesCheckBox"); `caption` its visible text.
    Control(Container* parent, std::string name, std::string caption = {});
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind Kind() const = 0;

    const std::string& Name() const { return name_; }
    Container* Parent() const { return parent_; }
    // Moves the control, with everything it holds, to the end of `parent`'s children (the class library's
    // Parent property).  Moving a form, or moving a container into itself or into one of its own descendants,
    // is a programming error and is refused (nothing changes).
    void SetParent(Container& parent);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // True when this control and every container above it is visible.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    Align Alignment() const { return align_; }
    void SetAlign(Align align);

    // Bounds in pixels relative to the parent. The front end reports the real size after layout through
    // `UpdateBoundsFromToolkit`; code may ask for a size with the setters (the layout may override it).
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void UpdateBoundsFromToolkit(int left, int top, int width, int height);

    // The background colour (window colours, controls/window_colors.h); kClDefault keeps the kind's own look.
    unsigned Color() const { return color_; }
    void SetColor(unsigned color);

    // Drag and drop.  A drop reaches OnDragDrop only when OnDragOver accepted it at the drop point.
    bool DragAutomatic() const { return drag_mode_ == DragMode::Automatic; }
    void SetDragMode(DragMode mode) { drag_mode_ = mode; }
    DragOverHandler OnDragOver;
    DragDropHandler OnDragDrop;
    // Whether a drop of `source` at (x, y) would be taken: OnDragOver's answer, false without a handler.
    bool DragOver(Control& source, int x, int y);
    // The user's drop of `source` at (x, y): asks OnDragOver, then runs OnDragDrop when the drop was
    // accepted. True when the drop was taken.
    bool DragDrop(Control& source, int x, int y);

    // The front end's observer: called after every change made to the control (from code or from the user).
    using Observer = std::function<void(Control&, ControlChange)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

protected:
    void Notify(ControlChange change);
    // Runs after Visible has changed (forms use it for their show and hide events).
    virtual void VisibilityChanged() {}

private:
    friend class Container;
    Container* parent_;
    std::string name_;
    std::string caption_;
    std::string hint_;
    bool visible_ = true;
    bool enabled_ = true;
    unsigned color_ = kClDefault;
    Align align_ = Align::None;
    DragMode drag_mode_ = DragMode::Manual;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Observer observer_;
};

// How a container places its children that have no alignment of their own.
enum class Flow {
    Column,   // top to bottom
    Row,      // left to right
    Overlay,  // all children on top of each other, filling the container (the last one on top)
    Placed,   // each child at its own Left and Top, at its own size (or the size its content needs)
};

// A control that holds other controls, in the order they were created.
class Container : public Control {
public:
    using Control::Control;
    // Children still inside (controls moved in from another owner) are left without a parent, so they never
    // reach back into a freed container.
    ~Container() override;
    const std::vector<Control*>& Children() const { return children_; }
    Flow ChildFlow() const { return flow_; }
    void SetChildFlow(Flow flow) { flow_ = flow; }
    // A scrollable container shows scroll bars when its children do not fit.
    bool Scrollable() const { return scrollable_; }
    void SetScrollable(bool v) { scrollable_ = v; }

    // Finds a descendant by name (depth first); null when there is none.
    Control* FindControl(const std::string& name) const;

private:
    friend class Control;
    void AddChild(Control* child) { children_.push_back(child); }
    void RemoveChild(Control* child);
    std::vector<Control*> children_;
    Flow flow_ = Flow::Column;
    bool scrollable_ = false;
};

// A plain panel: a container with an optional caption.
class Panel : public Container {
public:
    using Container::Container;
    ControlKind Kind() const override { return ControlKind::Panel; }
};

// A static text; its font colour is a Windows colour (red in the low byte).
class Label : public Control {
public:
    using Control::Control;
    ControlKind Kind() const override { return ControlKind::Label; }
    unsigned FontColor() const { return font_color_; }
    void SetFontColor(unsigned color);
    // The font: a family name and a height in pixels (empty and 0: the window's font).
    const std::string& FontName() const { return font_name_; }
    int FontPixelSize() const { return font_pixel_size_; }
    void SetFont(const std::string& name, int pixel_size);
    EventHandler OnClick;
    void Click();

private:
    unsigned font_color_ = 0;
    std::string font_name_;
    int font_pixel_size_ = 0;
};

}  // namespace orvane
