#pragma once
// Controls that hold a value the program reads: track bars, edits, labelled edits and combo boxes.
//
// Setting the value from code runs OnChange only when the value really changes; a track bar clamps its
// position into Min..Max first.  The front end reports the user's changes through the same setters.

#include <string>
#include <vector>

#include "controls/control.h"

namespace orvane {

enum class Orientation { Horizontal, Vertical };

class TrackBar : public Control {
public:
    // A bar with range min..max and the given start position (clamped into the range).
    TrackBar(Container* parent, std::string name, int min, int max, int position, std::string caption = {});
    ControlKind Kind() const override { return ControlKind::TrackBar; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Clamps into Min..Max; OnChange runs when the position changes.
    void SetPosition(int position);
    // Changing the range clamps the position into it (running OnChange when that moves it).  A maximum below
    // the minimum is raised to the minimum.
    void SetMax(int max);
    void SetRange(int min, int max);
    Orientation BarOrientation() const { return orientation_; }
    void SetOrientation(Orientation o) { orientation_ = o; }
    EventHandler OnChange;

private:
    int min_, max_, position_;
    Orientation orientation_ = Orientation::Horizontal;
};

class Edit : public Control {
public:
    Edit(Container* parent, std::string name, std::string text = {});
    ControlKind Kind() const override { return ControlKind::Edit; }
    const std::string& Text() const { return text_; }
    // OnChange runs when the text changes.
    void SetText(const std::string& text);
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool v) { read_only_ = v; }
    EventHandler OnChange;

private:
    std::string text_;
    bool read_only_ = false;
};

// An edit with a label of its own; the label's text is the control's caption.
class LabeledEdit : public Edit {
public:
    LabeledEdit(Container* parent, std::string name, std::string label, std::string text = {});
    ControlKind Kind() const override { return ControlKind::LabeledEdit; }
};

// A drop-down list of items that also shows a text of its own, which the user may type.
class ComboBox : public Control {
public:
    ComboBox(Container* parent, std::string name, std::vector<std::string> items = {}, int item_index = -1);
    ControlKind Kind() const override { return ControlKind::ComboBox; }
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    int ItemIndex() const { return item_index_; }
    // Selects an entry (-1 for none) and shows its text.  An index past the last entry selects the last one,
    // one below -1 selects none.  OnChange runs when the selection changes.
    void SetItemIndex(int index);
    const std::string& Text() const { return text_; }
    // Sets the shown text as typing would: no entry stays selected.  OnChange runs when the text changes.
    void SetText(const std::string& text);
    EventHandler OnChange;

private:
    std::vector<std::string> items_;
    int item_index_ = -1;
    std::string text_;
};

}  // namespace orvane
