#pragma once
// Push buttons, check boxes, radio buttons and speed buttons.
//
// Setting a value from code has the user's effect: a check box runs OnClick when Checked really changes, a radio
// button runs OnClick when it becomes checked (its siblings go unchecked silently), a speed button in a group
// releases the other buttons of its group without running their handlers.  `ClickByUser` is what the front end
// calls for a real mouse click.

#include <string>

#include "controls/control.h"

namespace orvane {

class Button : public Control {
public:
    using Control::Control;
    ControlKind Kind() const override { return ControlKind::Button; }
    EventHandler OnClick;
    // Runs OnClick (also when disabled, as calling a handler from code does).
    void Click();
    // A click by the user: runs OnClick when the button is enabled.
    void ClickByUser();
};

class CheckBox : public Control {
public:
    using Control::Control;
    ControlKind Kind() const override { return ControlKind::CheckBox; }
    bool Checked() const { return checked_; }
    // Sets the tick; OnClick runs only when the state changes.
    void SetChecked(bool checked);
    // The user's click toggles the tick (and so runs OnClick).
    void ClickByUser();
    EventHandler OnClick;

private:
    bool checked_ = false;
};

// Radio buttons form a group with the other radio buttons of the same parent that carry the same group name
// (empty by default), as in a group box.
class RadioButton : public Control {
public:
    RadioButton(Container* parent, std::string name, std::string caption = {}, std::string group = {});
    ControlKind Kind() const override { return ControlKind::RadioButton; }
    bool Checked() const { return checked_; }
    // Checking unchecks the rest of the group and runs OnClick; unchecking is silent.
    void SetChecked(bool checked);
    void ClickByUser() { SetChecked(true); }
    EventHandler OnClick;

private:
    std::string group_;
    bool checked_ = false;
};

// A flat tool button.  With a group index of 0 it never stays down; with a group index it stays down, and at
// most one button of the group (same parent, same index) is down.  `SetAllowAllUp` lets the down button go up.
class SpeedButton : public Control {
public:
    using Control::Control;
    ControlKind Kind() const override { return ControlKind::SpeedButton; }
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index) { group_index_ = index; }
    void SetAllowAllUp(bool allow) { allow_all_up_ = allow; }
    bool Down() const { return down_; }
    // Sets the state without running OnClick.  Going down releases the group's other buttons; going up is
    // refused for the down button of a group that does not allow all up.  A button of group 0 never stays down.
    void SetDown(bool down);
    // Runs OnClick without changing the state.
    void Click();
    // The user's click: in a group, toggles (or presses) the button as above, then runs OnClick.
    void ClickByUser();
    EventHandler OnClick;
    // The drop-down (chevron) menu the button opens beside its face (not owned), or null.
    class PopupMenu* DropDownMenu() const { return drop_down_menu_; }
    void SetDropDownMenu(class PopupMenu* menu) { drop_down_menu_ = menu; }

private:
    class PopupMenu* drop_down_menu_ = nullptr;
    int group_index_ = 0;
    bool allow_all_up_ = false;
    bool down_ = false;
};

}  // namespace orvane
