#include "controls/buttons.h"

namespace orvane {

void Button::Click() {
    if (OnClick) OnClick();
}

void Button::ClickByUser() {
    if (Enabled()) Click();
}

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Notify(ControlChange::Value);
    if (OnClick) OnClick();
}

void CheckBox::ClickByUser() {
    if (Enabled()) SetChecked(!checked_);
}

RadioButton::RadioButton(Container* parent, std::string name, std::string caption, std::string group)
    : Control(parent, std::move(name), std::move(caption)), group_(std::move(group)) {}

void RadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Notify(ControlChange::Value);
    if (!checked) return;
    if (Parent()) {
        for (Control* sibling : Parent()->Children()) {
            auto* radio = dynamic_cast<RadioButton*>(sibling);
            if (radio && radio != this && radio->group_ == group_) radio->SetChecked(false);
        }
    }
    if (OnClick) OnClick();
}

void SpeedButton::SetDown(bool down) {
    if (group_index_ == 0) down = false;
    if (down == down_) return;
    if (down_ && !allow_all_up_) return;
    down_ = down;
    Notify(ControlChange::Value);
    if (!down || !Parent()) return;
    for (Control* sibling : Parent()->Children()) {
        auto* button = dynamic_cast<SpeedButton*>(sibling);
        if (button && button != this && button->group_index_ == group_index_ && button->down_) {
            button->down_ = false;
            button->Notify(ControlChange::Value);
        }
    }
}

void SpeedButton::Click() {
    if (OnClick) OnClick();
}

void SpeedButton::ClickByUser() {
    if (!Enabled()) return;
    if (group_index_ != 0) {
        if (down_) {
            if (allow_all_up_) SetDown(false);
        } else {
            SetDown(true);
        }
    }
    Click();
}

}  // namespace orvane
