#include "controls/value_controls.h"

#include <algorithm>

namespace orvane {

TrackBar::TrackBar(Container* parent, std::string name, int min, int max, int position, std::string caption)
    : Control(parent, std::move(name), std::move(caption)),
      min_(min),
      max_(std::max(min, max)),
      position_(std::clamp(position, min_, max_)) {}

void TrackBar::SetPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    Notify(ControlChange::Value);
    if (OnChange) OnChange();
}

void TrackBar::SetRange(int min, int max) {
    max = std::max(min, max);
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    Notify(ControlChange::Look);
    SetPosition(position_);
}

void TrackBar::SetMax(int max) { SetRange(min_, max); }

Edit::Edit(Container* parent, std::string name, std::string text)
    : Control(parent, std::move(name)), text_(std::move(text)) {}

void Edit::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Notify(ControlChange::Value);
    if (OnChange) OnChange();
}

LabeledEdit::LabeledEdit(Container* parent, std::string name, std::string label, std::string text)
    : Edit(parent, std::move(name), std::move(text)) {
    SetCaption(label);
}

ComboBox::ComboBox(Container* parent, std::string name, std::vector<std::string> items, int item_index)
    : Control(parent, std::move(name)), items_(std::move(items)) {
    if (item_index >= 0 && item_index < static_cast<int>(items_.size())) {
        item_index_ = item_index;
        text_ = items_[item_index];
    }
}

void ComboBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    if (item_index_ >= static_cast<int>(items_.size())) item_index_ = -1;
    Notify(ControlChange::Content);
}

void ComboBox::SetItemIndex(int index) {
    const int count = static_cast<int>(items_.size());
    if (index >= count) index = count - 1;
    if (index < -1) index = -1;
    if (index == item_index_) return;
    item_index_ = index;
    if (index >= 0) text_ = items_[index];
    Notify(ControlChange::Value);
    if (OnChange) OnChange();
}

void ComboBox::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    item_index_ = -1;
    Notify(ControlChange::Value);
    if (OnChange) OnChange();
}

}  // namespace orvane
