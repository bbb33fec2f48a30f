#pragma once
// Controls that show content: the memo with its line list, the string grid, the image and the colour swatch.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/control.h"
#include "platform/bmp.h"

namespace orvane {

class Memo;

// The lines of a memo.  Lines are appended whole; the front end shows appended lines without rebuilding.
class StringList {
public:
    explicit StringList(Memo* owner) : owner_(owner) {}
    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int i) const { return lines_.at(static_cast<size_t>(i)); }
    const std::vector<std::string>& Lines() const { return lines_; }
    // Appends one line (a text holding line ends is split into several lines).
    void Add(const std::string& line);
    void Clear();
    // Removes line i (ignored when out of range).
    void Delete(int i);
    // Replaces every line with the lines of `text` ("\n" or "\r\n" separated).
    void SetText(const std::string& text);
    // The lines joined with "\n".
    std::string Text() const;
    // Grows by one whenever lines are removed or replaced (never when lines are only appended).
    unsigned Generation() const { return generation_; }

private:
    void Changed();
    Memo* owner_;
    std::vector<std::string> lines_;
    unsigned generation_ = 0;
};

class Memo : public Control {
public:
    Memo(Container* parent, std::string name);
    ControlKind Kind() const override { return ControlKind::Memo; }
    StringList& Lines() { return lines_; }
    const StringList& Lines() const { return lines_; }
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool v) { read_only_ = v; }
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool v) { word_wrap_ = v; }
    // The pop-up menu the memo opens on a right click (not owned), or null.
    class PopupMenu* PopupMenuRef() const { return popup_; }
    void SetPopupMenu(class PopupMenu* menu) { popup_ = menu; }
    // Runs when the user edits the text (not when code changes the lines).
    EventHandler OnChange;
    // Called by the front end when the user has typed: replaces the lines and runs OnChange.
    void SetTextByUser(const std::string& text);

private:
    friend class StringList;
    StringList lines_;
    bool read_only_ = false;
    bool word_wrap_ = true;
    class PopupMenu* popup_ = nullptr;
};

// A grid of texts, ColCount x RowCount, with a selected cell.
class StringGrid : public Control {
public:
    StringGrid(Container* parent, std::string name, int col_count, int row_count);
    ControlKind Kind() const override { return ControlKind::StringGrid; }
    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    // Resizing keeps the cells that stay inside the grid.
    void SetColCount(int n);
    void SetRowCount(int n);
    // The text of cell (col, row); empty outside the grid.
    std::string Cell(int col, int row) const;
    // Sets a cell's text; ignored outside the grid.
    void SetCell(int col, int row, const std::string& text);
    // Width of a column in pixels (64 until set); 0 outside the grid.  Setting a width outside the grid or below 0
    // is ignored.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Selects a cell (clamped into the grid); runs OnSelectCell when the selection moves.
    void Select(int col, int row);
    EventHandler OnSelectCell;
    EventHandler OnClick;
    // The user's click on a cell: selects it, then runs OnClick.
    void ClickCellByUser(int col, int row);
    EventHandler OnDblClick;
    // The user's double click on a cell: selects it, then runs OnDblClick.
    void DoubleClickCellByUser(int col, int row);

private:
    void Resize(int cols, int rows);
    int cols_, rows_;
    int col_ = 0, row_ = 0;
    std::vector<std::string> cells_;  // row-major
    std::vector<int> col_widths_;
};

class Image : public Control {
public:
    using Control::Control;
    ControlKind Kind() const override { return ControlKind::Image; }
    // The picture shown (rows top first, RGBA).
    const BmpImage& Picture() const { return picture_; }
    void SetPicture(BmpImage picture);
    void ClearPicture() { SetPicture(BmpImage{}); }
    // Loads a BMP file into the picture.  On failure returns false with a reason in `error` and keeps the
    // picture it had.
    bool LoadFromFile(const std::string& path, std::string& error);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }
    EventHandler OnClick;
    void Click();
    // The pop-up menu the image opens on a right click (not owned), or null.
    class PopupMenu* PopupMenuRef() const { return popup_; }
    void SetPopupMenu(class PopupMenu* menu) { popup_ = menu; }

private:
    BmpImage picture_;
    bool stretch_ = true;
    class PopupMenu* popup_ = nullptr;
};

// A coloured shape; its brush colour is a Windows colour value (red in the low byte).
class ColorSwatch : public Control {
public:
    ColorSwatch(Container* parent, std::string name, unsigned brush_color);
    ControlKind Kind() const override { return ControlKind::ColorSwatch; }
    unsigned BrushColor() const { return color_; }
    void SetBrushColor(unsigned color);
    MouseHandler OnMouseUp;
    MouseHandler OnMouseDown;

private:
    unsigned color_;
};

// Windows colour value from red, green and blue bytes, and back.
constexpr unsigned RgbColor(unsigned r, unsigned g, unsigned b) { return (r & 255) | (g & 255) << 8 | (b & 255) << 16; }
constexpr unsigned RedOf(unsigned color) { return color & 255; }
constexpr unsigned GreenOf(unsigned color) { return color >> 8 & 255; }
constexpr unsigned BlueOf(unsigned color) { return color >> 16 & 255; }

}  // namespace orvane
