#include "controls/content_controls.h"

#include <algorithm>

namespace orvane {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

}  // namespace

void StringList::Changed() {
    if (owner_) owner_->Notify(ControlChange::Content);
}

void StringList::Add(const std::string& line) {
    if (line.find_first_of("\r\n") == std::string::npos) {
        lines_.push_back(line);
    } else {
        for (auto& l : SplitLines(line)) lines_.push_back(std::move(l));
    }
    Changed();
}

void StringList::Clear() {
    lines_.clear();
    ++generation_;
    Changed();
}

void StringList::Delete(int i) {
    if (i < 0 || i >= Count()) return;
    lines_.erase(lines_.begin() + i);
    ++generation_;
    Changed();
}

void StringList::SetText(const std::string& text) {
    lines_.clear();
    if (!text.empty()) {
        lines_ = SplitLines(text);
        // A final line end does not start another line.
        if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    }
    ++generation_;
    Changed();
}

std::string StringList::Text() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) text += '\n';
        text += lines_[i];
    }
    return text;
}

Memo::Memo(Container* parent, std::string name) : Control(parent, std::move(name)), lines_(this) {}

void Memo::SetTextByUser(const std::string& text) {
    if (text == lines_.Text()) return;
    lines_.SetText(text);
    if (OnChange) OnChange();
}

namespace {
constexpr int kDefaultColWidth = 64;
}  // namespace

StringGrid::StringGrid(Container* parent, std::string name, int col_count, int row_count)
    : Control(parent, std::move(name)), cols_(0), rows_(0) {
    Resize(col_count, row_count);
}

void StringGrid::Resize(int cols, int rows) {
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    std::vector<std::string> cells(static_cast<size_t>(cols) * rows);
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            cells[static_cast<size_t>(r) * cols + c] = std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
        }
    }
    cells_ = std::move(cells);
    col_widths_.resize(static_cast<size_t>(cols), kDefaultColWidth);
    cols_ = cols;
    rows_ = rows;
    col_ = std::clamp(col_, 0, std::max(cols_ - 1, 0));
    row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    Notify(ControlChange::Content);
}

void StringGrid::SetColCount(int n) { Resize(n, rows_); }

int StringGrid::ColWidth(int col) const {
    return col >= 0 && col < cols_ ? col_widths_[static_cast<size_t>(col)] : 0;
}

void StringGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= cols_ || width < 0 || col_widths_[static_cast<size_t>(col)] == width) return;
    col_widths_[static_cast<size_t>(col)] = width;
    Notify(ControlChange::Look);
}

void StringGrid::SetRowCount(int n) { Resize(cols_, n); }

std::string StringGrid::Cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return {};
    return cells_[static_cast<size_t>(row) * cols_ + col];
}

void StringGrid::SetCell(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    std::string& cell = cells_[static_cast<size_t>(row) * cols_ + col];
    if (cell == text) return;
    cell = text;
    Notify(ControlChange::Content);
}

void StringGrid::Select(int col, int row) {
    col = std::clamp(col, 0, std::max(cols_ - 1, 0));
    row = std::clamp(row, 0, std::max(rows_ - 1, 0));
    if (col == col_ && row == row_) return;
    col_ = col;
    row_ = row;
    Notify(ControlChange::Value);
    if (OnSelectCell) OnSelectCell();
}

void StringGrid::ClickCellByUser(int col, int row) {
    Select(col, row);
    if (OnClick) OnClick();
}

void StringGrid::DoubleClickCellByUser(int col, int row) {
    Select(col, row);
    if (OnDblClick) OnDblClick();
}

void Image::SetPicture(BmpImage picture) {
    picture_ = std::move(picture);
    Notify(ControlChange::Content);
}

bool Image::LoadFromFile(const std::string& path, std::string& error) {
    BmpImage picture;
    if (!ReadBmpFile(path, picture, error)) return false;
    SetPicture(std::move(picture));
    return true;
}

void Image::Click() {
    if (OnClick) OnClick();
}

ColorSwatch::ColorSwatch(Container* parent, std::string name, unsigned brush_color)
    : Control(parent, std::move(name)), color_(brush_color) {}

void ColorSwatch::SetBrushColor(unsigned color) {
    if (color == color_) return;
    color_ = color;
    Notify(ControlChange::Look);
}

}  // namespace orvane
