// The widgets the front end builds when a window, a hidden panel or a rolled-up section is first opened,
// checked over the program's whole control tree: every window opened as the program opens it, every hidden
// panel shown and every rolled-up section unrolled, and after each step every control that shows has
// exactly one widget, in its container's widget and its form's window, showing what the control holds
// (text, tick, enabled state, visibility, hint, size and place, items and selection, colour, picture).
// Runs under the virtual X server of the FrontEndProgram tests (skipped without a display).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/other_forms.h"
#include "app/textile_response_form.h"
#include "program_windows.h"

namespace orvane {
namespace {

using testing::ProgramWindows;
using testing::UnderDisplay;

// Decodes the text as UTF-8, the encoding fromStdString assumes, so control text with accented
// letters compares equal to what the widgets hold.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The kinds that never get a widget of their own.
bool HasNoWidget(const Control& c) {
    // TreeCheck::Walk and the search in OpenEveryHiddenPart pass over these kinds before looking
    // inside them, so whatever lies under a control of such a kind is passed over too.
    const ControlKind k = c.Kind();
    return k == ControlKind::Timer || k == ControlKind::PopupMenu || k == ControlKind::MenuItem ||
           k == ControlKind::Form;
}

// Climbs to the topmost control and gives null when that is not a form. The kind test is what
// makes the static_cast valid. Check uses the result without testing it, which holds because Walk
// starts from forms.
const Form* FormOf(const Control& c) {
    const Control* top = &c;
    while (top->Parent()) top = top->Parent();
    return top->Kind() == ControlKind::Form ? static_cast<const Form*>(top) : nullptr;
}

// Whether a container shows its children: it is visible and, for a section, unrolled.
bool ShowsChildren(const Control& c) {
    // The cast gives null for anything but a section, and then visibility alone decides.
    const auto* section = dynamic_cast<const HeaderSection*>(&c);
    return c.Visible() && (!section || !section->Rolled());
}

// Whether `c` must have a widget now: its form's window is shown and every container above it shows its
// children.
bool MustHaveWidget(const Control& c) {
    // The climb starts at the parent, so the control's own visibility does not count: a hidden
    // label in a visible panel must have a widget, and Check then wants that widget hidden. The
    // form is the last parent visited, so a hidden form excuses everything in it. One rolled-up
    // section anywhere above does the same.
    for (const Control* p = c.Parent(); p; p = p->Parent()) {
        if (!ShowsChildren(*p)) return false;
    }
    return true;
}

const Control* ControlOf(const QObject* w) {
    // The address of the control is kept on its widget as a dynamic property holding an integer.
    // Widgets without the property give null, which is how the scans in this file tell a control's
    // own widget from the helper widgets inside it.
    const QVariant v = w->property("orvaneControl");
    return v.isValid() ? reinterpret_cast<const Control*>(v.value<quintptr>()) : nullptr;
}

// The control of the nearest widget above `w` that shows one (the form for its window).
const Control* ControlAbove(const QWidget* w) {
    // The search starts above `w` itself and steps over widgets that carry no control, so a helper
    // widget between a control and its container does not count as a wrong parent.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (const Control* c = ControlOf(p)) return c;
    }
    return nullptr;
}

std::string RectText(const QRect& r) {
    // Reads as place, then size: a rectangle at 10,20 that is 300 wide and 200 high gives "10,20
    // 300x200".
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

QColor ColorOf(unsigned color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// The mean colour of an image's pixels in `part`.
QColor MeanColor(const QImage& image, const QRect& part) {
    // The sums are 64 bits wide because a white picture of 4096 by 2304 pixels adds up to
    // 2,406,481,920 in each channel, more than a 32-bit int holds. `part` must lie inside the
    // image, as each of its pixels is read.
    long long r = 0, g = 0, b = 0, n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    // An empty part has no mean. The invalid colour returned here avoids a division by zero.
    if (n == 0) return QColor();
    return QColor(int(r / n), int(g / n), int(b / n));
}

bool Near(const QColor& a, const QColor& b, int tolerance) {
    // The tolerance applies to each channel by itself and includes its limit: with 12, reds of 100
    // and 112 are near, 100 and 113 are not.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Compares every control of every form with its widget; the differences are collected as text.
class TreeCheck {
  public:
    // The widgets are gathered here and not in Run, so the object must be made after the step it
    // checks; a widget built later is not seen. A control with two widgets gets two entries, which
    // is what lets Check report duplicates.
    TreeCheck(ProgramWindows& p, std::string step) : p_(p), step_(std::move(step)) {
        for (QWidget* w : QApplication::allWidgets()) {
            if (const Control* c = ControlOf(w)) widgets_.emplace(c, w);
        }
    }

    // Checks the forms' windows and every control in them.  `looks` adds the checks that need the layout
    // done and the widgets painted (sizes, places, pictures, colours).
    void Run(bool looks) {
        looks_ = looks;
        // One toolkit timer per timer control, however many windows were built since.
        size_t timers = 0;
        // Timers are counted over all the forms, whether or not their windows exist, and set
        // against the QTimer objects owned by the front end. If building a window made its timers
        // a second time, the second number would be larger.
        for (Form* form : Forms()) timers += CountTimers(*form);
        const auto qtimers = p_.front_end->findChildren<QTimer*>().size();
        if (static_cast<size_t>(qtimers) != timers)
            failures_.push_back(std::to_string(qtimers) + " toolkit timers for " + std::to_string(timers) +
                                " timers");
        for (Form* form : Forms()) {
            QWidget* window = p_.WindowOf(*form);
            if (!window) {
                // A form without a window is right as long as the form is not visible: its window
                // has yet to be built.
                if (form->Visible()) Fail(*form, "shown but has no window");
                continue;
            }
            // Visibility and title are compared for hidden windows too, while the tree is walked
            // for visible forms alone, since controls of a hidden form are not required to have
            // widgets.
            if (window->isVisible() != form->Visible())
                Fail(*form, "window visibility differs from the form's");
            if (window->windowTitle() != Q(form->Caption()))
                Fail(*form, "window title differs from the caption");
            // The form's four numbers are compared with the window's outer frame, not with its
            // client area.
            if (looks_ && form->Visible() &&
                ProgramWindows::Frame(window) != QRect(form->Left(), form->Top(), form->Width(), form->Height()))
                Fail(*form, "window bounds " + RectText(ProgramWindows::Frame(window)) + " reported as " +
                                RectText(QRect(form->Left(), form->Top(), form->Width(), form->Height())));
            if (form->Visible()) Walk(*form);
        }
    }

    // Counts through every nested container, including hidden panels and rolled-up sections,
    // because a timer has no widget and does not depend on its container being shown.
    static size_t CountTimers(const Container& container) {
        size_t n = 0;
        for (const Control* child : container.Children()) {
            if (child->Kind() == ControlKind::Timer) ++n;
            if (auto* box = dynamic_cast<const Container*>(child)) n += CountTimers(*box);
        }
        return n;
    }

    // The pointers stay owned by the program's forms and are valid as long as those are. The
    // helpers further down make a throwaway TreeCheck just for this list.
    std::vector<Form*> Forms() const {
        ApplicationForms& f = *p_.forms;
        return {f.form1.get(), f.form3.get(),           f.script_server.get(),
                f.form4.get(), f.demo_controller.get(), f.textile_response.get()};
    }

    void Walk(const Container& container) {
        for (Control* child : container.Children()) {
            if (HasNoWidget(*child)) continue;
            // The walk goes on into containers that are hidden or rolled up. Most checks are
            // passed over there, but a second widget for one control is still reported.
            Check(*child);
            if (auto* box = dynamic_cast<Container*>(child)) Walk(*box);
        }
    }

    // The checks run from existence to detail: how many widgets, then where the widget sits, then
    // its general state, its content and, on request, its looks. A missing widget ends the check,
    // while the other differences add up, so one control can give several lines in the report.
    void Check(const Control& c) {
        const auto [first, last] = widgets_.equal_range(&c);
        const long count = std::distance(first, last);
        // With several widgets the check goes on with the first one found, so its other
        // differences are reported as well.
        if (count > 1) Fail(c, std::to_string(count) + " widgets");
        if (count == 0) {
            if (MustHaveWidget(c)) Fail(c, "no widget");
            return;
        }
        if (!MustHaveWidget(c)) return;  // a widget kept while its container is hidden: checked when shown
        QWidget* w = first->second;
        // Being in the right window is not enough after a control has moved within it, so the next
        // line also compares the nearest control above the widget with the control's parent.
        if (w->window() != p_.WindowOf(*FormOf(c))) Fail(c, "widget in another window");
        if (ControlAbove(w) != c.Parent()) Fail(c, "widget not in its container's widget");
        // isHidden() tells the widget's own state whatever its ancestors do, unlike isVisible().
        // The two values are opposites when all is well, so equality is the failure: a visible
        // control whose widget is hidden gives true on both sides.
        if (w->isHidden() == c.Visible()) Fail(c, c.Visible() ? "widget hidden" : "widget shown");
        // The attribute is set when the widget itself was disabled. isEnabled() would also be
        // false under a disabled container, and would then differ from the control's own
        // Enabled().
        if (w->testAttribute(Qt::WA_ForceDisabled) == c.Enabled())
            Fail(c, c.Enabled() ? "widget disabled" : "widget enabled");
        if (w->toolTip() != Q(c.Hint())) Fail(c, "hint '" + w->toolTip().toStdString() + "'");
        CheckContent(c, w);
        // isVisible() asks that every ancestor is shown too. A widget that is not on screen may
        // have no final geometry to compare.
        if (looks_ && w->isVisible()) CheckLooks(c, w);
    }

    void CheckContent(const Control& c, QWidget* w) {
        switch (c.Kind()) {
            case ControlKind::Panel:
                // A panel with a caption and no children must be a plain QLabel. The caption of a
                // panel that has children is not compared.
                if (static_cast<const Panel&>(c).Children().empty() && !c.Caption().empty()) {
                    auto* label = qobject_cast<QLabel*>(w);
                    if (!label || label->text() != Q(c.Caption())) Fail(c, "caption");
                }
                break;
            case ControlKind::HeaderSection: {
                const auto& section = static_cast<const HeaderSection&>(c);
                // The search is limited to direct children because a speed button inside the
                // section is a QToolButton as well and could be taken for the title.
                auto* header = w->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
                if (!header || header->text() != Q(c.Caption())) {
                    Fail(c, "title");
                    break;
                }
                if (header->arrowType() != (section.Rolled() ? Qt::RightArrow : Qt::DownArrow))
                    Fail(c, "arrow");
                // Every direct child widget other than the title counts as the body and must be
                // hidden exactly when the section is rolled up.
                for (QWidget* body : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (body != header && body->isHidden() != section.Rolled())
                        Fail(c, "body shown or hidden");
                }
                break;
            }
            case ControlKind::Label: {
                auto* q = qobject_cast<QLabel*>(w);
                // The style sheet must begin with the colour written as name() writes it: pure red
                // gives "color: #ff0000;". Whatever follows in the style sheet is not compared.
                const QString color =
                    "color: " + ColorOf(static_cast<const Label&>(c).FontColor()).name() + ";";
                if (Text(c, q, c.Caption()) && !q->styleSheet().startsWith(color)) Fail(c, "font colour");
                break;
            }
            case ControlKind::Button:
                Text(c, qobject_cast<QPushButton*>(w), c.Caption());
                break;
            case ControlKind::SpeedButton: {
                const auto& b = static_cast<const SpeedButton&>(c);
                auto* q = qobject_cast<QToolButton*>(w);
                // Text gives false for a null widget and for nothing else, so `q` can be used from
                // here on even when the caption was wrong.
                if (!Text(c, q, c.Caption())) break;
                // A group index other than 0 makes the button one that stays down, so its widget
                // must be checkable. The pressed state is compared for such buttons alone.
                if (q->isCheckable() != (b.GroupIndex() != 0)) Fail(c, "checkable");
                if (q->isCheckable() && q->isChecked() != b.Down()) Fail(c, "down");
                // Both must have a menu or both must have none. The entries of the menu are not
                // compared.
                if ((b.DropDownMenu() != nullptr) != (q->menu() != nullptr)) Fail(c, "drop-down menu");
                break;
            }
            case ControlKind::CheckBox:
            case ControlKind::RadioButton: {
                const bool checked = c.Kind() == ControlKind::CheckBox
                                         ? static_cast<const CheckBox&>(c).Checked()
                                         : static_cast<const RadioButton&>(c).Checked();
                auto* q = qobject_cast<QAbstractButton*>(w);
                if (Text(c, q, c.Caption()) && q->isChecked() != checked) Fail(c, "tick");
                break;
            }
            case ControlKind::TrackBar: {
                const auto& bar = static_cast<const TrackBar&>(c);
                // The widget of a track bar is a holder with the slider and its caption label
                // inside, hence the search below it instead of a cast.
                auto* slider = w->findChild<QSlider*>();
                auto* label = w->findChild<QLabel*>();
                if (!slider || !label) {
                    Fail(c, "slider or label missing");
                    break;
                }
                if (slider->minimum() != bar.Min() || slider->maximum() != bar.Max()) Fail(c, "range");
                if (slider->value() != bar.Position()) Fail(c, "position");
                // The label must be hidden exactly when the caption is empty, so a bar without a
                // caption may keep its label as long as it does not show.
                if (label->text() != Q(c.Caption()) || label->isHidden() != c.Caption().empty())
                    Fail(c, "caption");
                break;
            }
            case ControlKind::Edit:
            case ControlKind::LabeledEdit: {
                const auto& edit = static_cast<const Edit&>(c);
                // The widget is either the line edit itself or a holder with one inside, and one
                // expression serves both kinds.
                auto* line =
                    qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : w->findChild<QLineEdit*>();
                if (!Text(c, line, edit.Text())) break;
                if (line->isReadOnly() != edit.ReadOnly()) Fail(c, "read-only");
                if (c.Kind() == ControlKind::LabeledEdit) Text(c, w->findChild<QLabel*>(), c.Caption());
                break;
            }
            case ControlKind::ComboBox: {
                const auto& combo = static_cast<const ComboBox&>(c);
                auto* q = qobject_cast<QComboBox*>(w);
                if (!q) {
                    Fail(c, "no combo box");
                    break;
                }
                // Both lists are compared whole, so the order of the items and repeated items
                // matter as well as their texts.
                QStringList items;
                for (const auto& item : combo.Items()) items << Q(item);
                QStringList shown;
                for (int i = 0; i < q->count(); ++i) shown << q->itemText(i);
                if (shown != items) Fail(c, "items");
                // With nothing selected Qt reports -1, and the control must hold the same number.
                if (q->currentIndex() != combo.ItemIndex()) Fail(c, "selected item");
                // In a list that cannot be edited the text follows from the selected item, so it
                // is compared for editable boxes alone.
                if (q->isEditable() && q->currentText() != Q(combo.Text())) Fail(c, "text");
                break;
            }
            case ControlKind::Memo: {
                const auto& memo = static_cast<const Memo&>(c);
                auto* q = qobject_cast<QPlainTextEdit*>(w);
                if (!q || q->toPlainText() != Q(memo.Lines().Text())) Fail(c, "lines");
                if (q && q->isReadOnly() != memo.ReadOnly()) Fail(c, "read-only");
                // This is a one-way check: a memo with a menu must ask for custom context menus,
                // while a memo without one may have whatever policy it likes.
                if (q && memo.PopupMenuRef() && q->contextMenuPolicy() != Qt::CustomContextMenu)
                    Fail(c, "pop-up menu");
                break;
            }
            case ControlKind::Image:
                if (static_cast<const Image&>(c).PopupMenuRef() &&
                    w->contextMenuPolicy() != Qt::CustomContextMenu)
                    Fail(c, "pop-up menu");
                if (w->acceptDrops() != true) Fail(c, "takes no drops");
                break;
            case ControlKind::StringGrid: {
                const auto& grid = static_cast<const StringGrid&>(c);
                auto* q = qobject_cast<QTableWidget*>(w);
                if (!q || q->rowCount() != grid.RowCount() || q->columnCount() != grid.ColCount()) {
                    Fail(c, "rows or columns");
                    break;
                }
                for (int r = 0; r < grid.RowCount(); ++r)
                    for (int col = 0; col < grid.ColCount(); ++col) {
                        // Qt takes the row first and the control takes the column first. A table
                        // position without an item counts as an empty text.
                        const QTableWidgetItem* item = q->item(r, col);
                        if ((item ? item->text() : QString()) != Q(grid.Cell(col, r))) {
                            Fail(c, "cell " + std::to_string(col) + "," + std::to_string(r));
                            // The first wrong cell ends the check of the grid. Otherwise a grid
                            // shifted by one row would fill the report.
                            return;
                        }
                    }
                // An empty grid has no current cell, so there is nothing to compare.
                if (grid.RowCount() > 0 && grid.ColCount() > 0 &&
                    (q->currentRow() != grid.Row() || q->currentColumn() != grid.Col()))
                    Fail(c, "selected cell");
                break;
            }
            default:
                break;
        }
    }

    // Sizes and places, colours and pictures, once the layout is done.
    void CheckLooks(const Control& c, QWidget* w) {
        const Container* parent = c.Parent();
        const QRect g = w->geometry();
        // Where the container places its children by coordinates, the position must match exactly.
        // A width or height of 0 in the control means no fixed size, and that dimension is then
        // left unchecked.
        if (parent && parent->ChildFlow() == Flow::Placed) {
            if (g.topLeft() != QPoint(c.Left(), c.Top())) Fail(c, "not at its place");
            if ((c.Width() > 0 && g.width() != c.Width()) || (c.Height() > 0 && g.height() != c.Height()))
                Fail(c, "not of its size");
        }
        // An image that is not docked and has both dimensions set must keep exactly that size,
        // whatever the flow of its container.
        const bool own_picture_size =
            c.Alignment() == Align::None && c.Width() > 0 && c.Height() > 0 && c.Kind() == ControlKind::Image;
        if (own_picture_size && g.size() != QSize(c.Width(), c.Height())) Fail(c, "picture not of its size");
        // Docked to the left or right, the width belongs to the control and must match exactly.
        // Docked to the top or bottom, the height below is a minimum: 40 asked for and 44 shown
        // passes, 36 does not.
        if ((c.Alignment() == Align::Left || c.Alignment() == Align::Right) && c.Width() > 0 &&
            g.width() != c.Width())
            Fail(c, "docked width " + std::to_string(g.width()) + " for " + std::to_string(c.Width()));
        if ((c.Alignment() == Align::Top || c.Alignment() == Align::Bottom) && c.Height() > 0 &&
            g.height() < c.Height())
            Fail(c, "docked height " + std::to_string(g.height()) + " for " + std::to_string(c.Height()));
        // In a row a panel may be squeezed below its width but not grow past it, while other
        // controls must match: a panel of 200 shown at 180 passes, a button of 75 shown at 74
        // fails.
        if (c.Alignment() == Align::None && parent && parent->ChildFlow() == Flow::Row && c.Width() > 0 &&
            (c.Kind() == ControlKind::Panel ? g.width() > c.Width() : g.width() != c.Width()))
            Fail(c, "width " + std::to_string(g.width()) + " in its row for " + std::to_string(c.Width()));
        // All four numbers must match whatever lays the grid out, so after a layout the control
        // has to hold the place and size its widget was given.
        if (c.Kind() == ControlKind::StringGrid && g != QRect(c.Left(), c.Top(), c.Width(), c.Height()))
            Fail(c, "grid bounds not reported");
        // The default colour and the system colours stand for whatever the platform uses, so there
        // is no fixed colour to compare them with.
        if (c.Color() != kClDefault && !IsSystemColor(c.Color()) &&
            w->palette().color(QPalette::Window) != ColorOf(c.Color()))
            Fail(c, "background colour");
        if (c.Kind() == ControlKind::ColorSwatch) {
            // The widget is painted into an image and its middle pixel read, which keeps a frame
            // at the edge out of the comparison.
            const QImage shot = w->grab().toImage();
            const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
            if (!Near(centre, ColorOf(static_cast<const ColorSwatch&>(c).BrushColor()), 1))
                Fail(c, "swatch colour");
        }
        if (c.Kind() == ControlKind::Image) CheckPicture(static_cast<const Image&>(c), w);
    }

    // The picture's mean colour against the widget's over the part the picture covers.
    void CheckPicture(const Image& image, QWidget* w) {
        // QImage reads the pixels in place, four bytes each in the order red, green, blue, alpha.
        // The conversion to another format then makes an image with pixels of its own, in the same
        // format as the painted widget.
        const BmpImage& p = image.Picture();
        if (p.Empty() || w->width() < 2 || w->height() < 2) return;
        const QImage picture = QImage(p.rgba.data(), p.width, p.height, p.width * 4, QImage::Format_RGBA8888)
                                   .convertToFormat(QImage::Format_RGB32);
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A picture that is not stretched is expected at its own size from the top left corner. A
        // picture of 100 by 80 in a widget of 60 by 120 covers 60 by 80, and just that part of
        // both images is averaged. A stretched picture is compared whole with the whole widget.
        const QRect covered = image.Stretch() ? shot.rect() : shot.rect().intersected(picture.rect());
        const QColor want = MeanColor(picture, image.Stretch() ? picture.rect() : covered);
        // Means are compared because scaling changes single pixels while the average stays close.
        if (!Near(MeanColor(shot, covered), want, 12)) Fail(image, "picture");
    }

    // Works for any widget with a text() method. The result says whether the widget has the
    // expected class, not whether the texts agree: a wrong text is reported here and still gives
    // true.
    template <class W>
    bool Text(const Control& c, W* q, const std::string& text) {
        if (!q) {
            Fail(c, "widget of another kind");
            return false;
        }
        if (q->text() != Q(text)) Fail(c, "text '" + q->text().toStdString() + "' for '" + text + "'");
        return true;
    }

    void Fail(const Control& c, const std::string& what) {
        // Puts the names of the containers in front, outermost first, so a line in the report
        // reads like "Tool/Hidden/Moved: no widget".
        std::string path = c.Name();
        for (const Control* p = c.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
        failures_.push_back(path + ": " + what);
    }

    // Every difference found, one a line (at most `most`).
    std::string Report(size_t most = 40) const {
        // The first line gives the full number of differences even when the list below it is cut
        // off at `most`.
        std::ostringstream out;
        out << step_ << ": " << failures_.size() << " differences\n";
        for (size_t i = 0; i < failures_.size() && i < most; ++i) out << "  " << failures_[i] << "\n";
        return out.str();
    }
    // Also true before Run has been called, so it says something about the tree only after Run.
    bool Clean() const { return failures_.empty(); }

  private:
    // Held by reference, so the program must outlive the check.
    ProgramWindows& p_;
    std::string step_;
    // More than one widget can be stored for a control, which a plain map would hide by keeping
    // one.
    std::multimap<const Control*, QWidget*> widgets_;
    std::vector<std::string> failures_;
    bool looks_ = false;
};

// A macro and not a function, so that a failure is reported at the line of the test that used it.
// The check is made afresh at each use and therefore sees the widgets as they are then. EXPECT
// lets the test go on to later steps after a difference.
#define EXPECT_TREE_SHOWN(p, step, looks)             \
    do {                                              \
        TreeCheck check((p), (step));                 \
        check.Run(looks);                             \
        EXPECT_TRUE(check.Clean()) << check.Report(); \
    } while (0)

// Every control under `container` (depth first), of `kind`.
void Collect(Container& container, ControlKind kind, std::vector<Control*>& out) {
    // Adds to `out` without clearing it, each control before what it contains. A form found inside
    // another is not entered, so its controls are left to a search of that form.
    for (Control* child : container.Children()) {
        if (child->Kind() == kind) out.push_back(child);
        if (auto* box = dynamic_cast<Container*>(child); box && child->Kind() != ControlKind::Form)
            Collect(*box, kind, out);
    }
}

// The cast is not checked at run time, so `C` must be the class of every control of that kind or a
// base of it. Edit is used for labelled edits in this way.
template <class C>
std::vector<C*> All(Container& container, ControlKind kind) {
    std::vector<Control*> found;
    Collect(container, kind, found);
    std::vector<C*> out;
    for (Control* c : found) out.push_back(static_cast<C*>(c));
    return out;
}

// Changes a few controls of each kind in a window never shown, from code, without running their handlers:
// texts, ticks, positions, items, lines, enabled states, hints, a hidden control.
void ChangeBeforeFirstShow(Form& form) {
    int n = 0;
    for (auto* b : All<Button>(form, ControlKind::Button)) {
        b->SetCaption(b->Caption() + " (changed)");
        // The first button alone is disabled, so the window is opened with one button off and the
        // others as they were.
        if (n++ == 0) b->SetEnabled(false);
        b->SetHint("set before the window was shown");
    }
    for (auto* box : All<CheckBox>(form, ControlKind::CheckBox)) {
        // The handler is taken out for the change and put back afterwards. The field is set to
        // null as well because moving a value out does not promise to leave it empty.
        auto handler = std::move(box->OnClick);
        box->OnClick = nullptr;
        box->SetChecked(!box->Checked());
        box->OnClick = std::move(handler);
    }
    for (auto* bar : All<TrackBar>(form, ControlKind::TrackBar)) {
        auto handler = std::move(bar->OnChange);
        bar->OnChange = nullptr;
        // A range of 0 to 100 gives 51, so a bar that rests in the exact middle moves too.
        bar->SetPosition((bar->Min() + bar->Max()) / 2 + 1);
        bar->OnChange = std::move(handler);
    }
    for (ControlKind kind : {ControlKind::Edit, ControlKind::LabeledEdit}) {
        for (auto* edit : All<Edit>(form, kind)) {
            auto handler = std::move(edit->OnChange);
            edit->OnChange = nullptr;
            // A digit is added so that a field holding a number still holds one: "12" becomes
            // "127".
            edit->SetText(edit->Text() + "7");
            edit->OnChange = std::move(handler);
        }
    }
    for (auto* combo : All<ComboBox>(form, ControlKind::ComboBox)) {
        // Without items the index worked out below would be -1, which selects nothing.
        if (combo->Items().empty()) continue;
        auto handler = std::move(combo->OnChange);
        combo->OnChange = nullptr;
        combo->SetItemIndex(static_cast<int>(combo->Items().size()) - 1);
        combo->OnChange = std::move(handler);
    }
    for (auto* memo : All<Memo>(form, ControlKind::Memo))
        memo->Lines().Add("written before the window was shown");
    // The first label gets a new text and the last one is hidden. In a window with a single label
    // both happen to the same one. The hidden label must later have a widget that is hidden, not
    // lack one.
    auto labels = All<Label>(form, ControlKind::Label);
    if (!labels.empty()) {
        labels.front()->SetCaption("caption set before the window was shown");
        labels.back()->Hide();
    }
    form.SetCaption(form.Caption() + " (changed)");
}

// Opens, one at a time, every hidden panel and rolled-up section of the visible windows as the program does
// (a section through its title, a panel shown from code), checking the whole tree after each; each is opened
// once (opening one library section rolls the other up).
void OpenEveryHiddenPart(ProgramWindows& p, std::set<const Control*>& opened) {
    // Each pass opens at most one part and then searches again from the start, because opening a
    // part can build widgets and roll up another section. The loop ends with a pass that finds
    // nothing left to open.
    for (bool found = true; found;) {
        found = false;
        // Kept in a std::function because the lambda calls itself, which it could not do through
        // an auto variable.
        std::function<Container*(Container&)> next = [&](Container& box) -> Container* {
            for (Control* child : box.Children()) {
                auto* inner = dynamic_cast<Container*>(child);
                if (!inner || HasNoWidget(*child) || child->Kind() == ControlKind::GlPanel) continue;
                // A closed part without children is passed over, as opening it would bring up no
                // further controls.
                if (!ShowsChildren(*inner) && !opened.count(inner) && !inner->Children().empty())
                    return inner;
                // The search goes down through open containers alone. A closed part inside another
                // closed part is therefore found in a later pass, once the outer one is open.
                if (ShowsChildren(*inner))
                    if (Container* c = next(*inner)) return c;
            }
            return nullptr;
        };
        for (Form* form : TreeCheck(p, "").Forms()) {
            if (!form->Visible()) continue;
            Container* part = next(*form);
            if (!part) continue;
            // Noted before the part is opened. Two sections that roll each other up would
            // otherwise be found closed in turn and the loop would not end.
            opened.insert(part);
            found = true;
            if (auto* section = dynamic_cast<HeaderSection*>(part); section && section->Visible()) {
                QToolButton* title = nullptr;
                for (QWidget* w : QApplication::allWidgets())
                    if (ControlOf(w) == section)
                        title = w->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
                ASSERT_NE(title, nullptr) << section->Name();
                title->click();
                EXPECT_FALSE(section->Rolled())
                    << section->Name() << " stays rolled up after a click on its title";
            } else {
                p.app.Dispatch([&] { part->Show(); });
            }
            // The looks are left out here because nothing has waited for the layout since the part
            // was opened.
            EXPECT_TREE_SHOWN(p, "after opening " + part->Name(), false);
            break;
        }
    }
}

// A key typed into `widget`.
void Type(QWidget* widget, Qt::Key key, const QString& text) {
    // sendEvent delivers the key before it returns and goes straight to the widget, so the caller
    // can compare the result on the next line and the widget needs no keyboard focus.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The user's click on every button, tick box and radio button that shows, a move of every slider, a key
// typed into every edit, combo box and memo reach their controls' handlers once (the handlers are stood in
// for, so nothing else changes).
void ClickEveryControl(ProgramWindows& p) {
    // The widgets are gathered once, before anything is clicked. This relies on the clicks
    // building and destroying none, which the handlers put in place below help to ensure.
    std::map<const Control*, QWidget*> widgets;
    for (QWidget* w : QApplication::allWidgets())
        if (const Control* c = ControlOf(w)) widgets[c] = w;
    int clicked = 0;
    for (Form* form : TreeCheck(p, "").Forms()) {
        if (!form->Visible()) continue;
        for (ControlKind kind : {ControlKind::Button, ControlKind::CheckBox, ControlKind::RadioButton,
                                 ControlKind::SpeedButton, ControlKind::TrackBar, ControlKind::Edit,
                                 ControlKind::LabeledEdit, ControlKind::ComboBox, ControlKind::Memo}) {
            std::vector<Control*> controls;
            Collect(*form, kind, controls);
            for (Control* c : controls) {
                auto it = widgets.find(c);
                // Controls in closed windows, hidden parts or disabled containers are passed over,
                // as a user could not reach them either.
                if (it == widgets.end() || !it->second->isVisible() || !it->second->isEnabled()) continue;
                int runs = 0;
                // Points at the handler field of the control itself, so that the field can be
                // replaced and restored in one place whatever the kind. The kinds that fall to the
                // default branch get theirs further down.
                EventHandler* handler = nullptr;
                switch (kind) {
                    case ControlKind::Button:
                        handler = &static_cast<Button*>(c)->OnClick;
                        break;
                    case ControlKind::CheckBox:
                        handler = &static_cast<CheckBox*>(c)->OnClick;
                        break;
                    case ControlKind::RadioButton:
                        handler = &static_cast<RadioButton*>(c)->OnClick;
                        break;
                    case ControlKind::SpeedButton:
                        handler = &static_cast<SpeedButton*>(c)->OnClick;
                        break;
                    case ControlKind::TrackBar:
                        handler = &static_cast<TrackBar*>(c)->OnChange;
                        break;
                    default:
                        break;
                }
                // Clicking a radio button that is already chosen changes nothing, so no run of its
                // handler could be expected.
                if (kind == ControlKind::RadioButton && static_cast<RadioButton*>(c)->Checked()) continue;
                if (kind == ControlKind::Edit || kind == ControlKind::LabeledEdit) {
                    // A typed key does not change a read-only field, so there would be no change
                    // to count.
                    if (static_cast<Edit*>(c)->ReadOnly()) continue;
                    handler = &static_cast<Edit*>(c)->OnChange;
                } else if (kind == ControlKind::ComboBox) {
                    handler = &static_cast<ComboBox*>(c)->OnChange;
                } else if (kind == ControlKind::Memo) {
                    if (static_cast<Memo*>(c)->ReadOnly()) continue;
                    handler = &static_cast<Memo*>(c)->OnChange;
                }
                EventHandler kept = std::move(*handler);
                *handler = [&runs] { ++runs; };
                if (kind == ControlKind::Edit || kind == ControlKind::LabeledEdit) {
                    auto& edit = *static_cast<Edit*>(c);
                    auto* line = qobject_cast<QLineEdit*>(it->second) ? qobject_cast<QLineEdit*>(it->second)
                                                                      : it->second->findChild<QLineEdit*>();
                    const std::string want = edit.Text() + "7";
                    // The cursor goes to the end with nothing selected, so the key adds to the
                    // text instead of replacing it: "12" must become "127".
                    line->end(false);
                    Type(line, Qt::Key_7, "7");
                    EXPECT_EQ(edit.Text(), want) << c->Name();
                } else if (kind == ControlKind::ComboBox) {
                    auto& combo = *static_cast<ComboBox*>(c);
                    auto* q = qobject_cast<QComboBox*>(it->second);
                    if (q->isEditable()) {
                        const std::string want = combo.Text() + "7";
                        q->lineEdit()->end(false);
                        Type(q->lineEdit(), Qt::Key_7, "7");
                        EXPECT_EQ(combo.Text(), want) << c->Name();
                    } else if (combo.Items().size() >= 2) {
                        // The key has to move the selection for the handler to run. With three
                        // items, index 2 goes up to 1, while index 0 goes down to 1.
                        const bool last = combo.ItemIndex() == static_cast<int>(combo.Items().size()) - 1;
                        Type(q, last ? Qt::Key_Up : Qt::Key_Down, QString());
                        EXPECT_EQ(combo.ItemIndex(), q->currentIndex()) << c->Name();
                    } else {
                        runs = 1;  // nothing a key could choose
                    }
                } else if (kind == ControlKind::Memo) {
                    auto& memo = *static_cast<Memo*>(c);
                    auto* q = qobject_cast<QPlainTextEdit*>(it->second);
                    const std::string want = memo.Lines().Text() + "7";
                    // As with the line edits, the key must land after the last character for the
                    // expected text to hold.
                    q->moveCursor(QTextCursor::End);
                    Type(q, Qt::Key_7, "7");
                    EXPECT_EQ(memo.Lines().Text(), want) << c->Name();
                } else if (kind == ControlKind::TrackBar) {
                    auto& bar = *static_cast<TrackBar*>(c);
                    auto* slider = it->second->findChild<QSlider*>();
                    // Goes to the far end of the range, or to the near end when the bar is already
                    // there, because the slider reports nothing when set to the value it has. A
                    // range of 0 to 100 goes from 40 to 100 and from 100 to 0.
                    const int to = bar.Position() == bar.Max() ? bar.Min() : bar.Max();
                    slider->setValue(to);
                    EXPECT_EQ(bar.Position(), to) << c->Name();
                } else {
                    auto* button = qobject_cast<QAbstractButton*>(it->second);
                    ASSERT_NE(button, nullptr) << c->Name();
                    button->click();
                }
                *handler = std::move(kept);
                // Exactly one run is wanted. None means the widget does not reach the control, and
                // two would mean that the change was passed on twice, for instance back from
                // control to widget and out again.
                EXPECT_EQ(runs, 1) << form->Name() << "/" << c->Name()
                                   << ": the user's change ran its handler " << runs << " times";
                ++clicked;
            }
        }
    }
    // Guards against a test that passes because it found nothing to click: at least 101 controls
    // must have been tried.
    EXPECT_GT(clicked, 100);
}

// Every window never shown at start-up is changed from code, then opened with ShowForm; every hidden panel
// and rolled-up section of every window is opened; after each step every control shows as it stands, and
// a button's and a tick box's clicks in each lazily built window reach their handlers, as do, at the end, the
// clicks on every button, tick box and radio button, the moves of every slider and a key typed into every
// edit, combo box and memo.
void OpenEverything(ProgramWindows::Start start) {
    ProgramWindows p(start);
    p.MaximiseMain();
    EXPECT_TREE_SHOWN(p, "at start-up", true);

    std::vector<Form*> never_shown;
    // A form without a window has not been built yet, and that state is needed here: changes made
    // now can reach the widgets only when they are built from what the controls hold.
    for (Form* form : TreeCheck(p, "").Forms())
        if (!p.WindowOf(*form)) never_shown.push_back(form);
    // If the windows were all built at start-up, the rest of this function would test nothing
    // about late building, so it stops here.
    ASSERT_GE(never_shown.size(), 3u) << "the tool windows are built when first shown";
    p.app.Dispatch([&] {
        for (Form* form : never_shown) ChangeBeforeFirstShow(*form);
    });

    // Shared by all the calls below, so a part opened while one window was in hand is not opened
    // again for the next.
    std::set<const Control*> opened;
    for (Form* form : never_shown) {
        p.app.Dispatch([&] { form->ShowForm(); });
        ProgramWindows::Settle(30);
        // The lines below use the window, so a missing one ends the whole function and not just
        // this round.
        ASSERT_NE(p.WindowOf(*form), nullptr) << form->Name();
        EXPECT_TRUE(form->Visible()) << form->Name();
        EXPECT_TREE_SHOWN(p, "after showing " + form->Name(), false);

        // A click on the window's first enabled button and first tick box reaches the control.
        int clicks = 0;
        for (auto* button : All<Button>(*form, ControlKind::Button)) {
            // The first button was disabled by ChangeBeforeFirstShow, and a click on a disabled
            // widget does nothing, so the search goes on to the next. Buttons in closed parts have
            // no widget to click yet.
            if (!button->Enabled() || !MustHaveWidget(*button)) continue;
            // The widget is found by its object name, which is expected to be the control's name.
            auto* widget = p.WindowOf(*form)->findChild<QPushButton*>(Q(button->Name()));
            ASSERT_NE(widget, nullptr) << button->Name();
            // The real handler is put back before the result is compared, so the program keeps its
            // own behaviour for the steps that follow.
            auto handler = std::move(button->OnClick);
            button->OnClick = [&] { ++clicks; };
            widget->click();
            button->OnClick = std::move(handler);
            EXPECT_EQ(clicks, 1) << form->Name() << "/" << button->Name()
                                 << ": the click did not reach the button";
            break;
        }
        for (auto* box : All<CheckBox>(*form, ControlKind::CheckBox)) {
            if (!box->Enabled() || !MustHaveWidget(*box)) continue;
            auto* widget = p.WindowOf(*form)->findChild<QAbstractButton*>(Q(box->Name()));
            ASSERT_NE(widget, nullptr) << box->Name();
            const bool was = box->Checked();
            auto handler = std::move(box->OnClick);
            // The tick has to change without the program reacting to it. The control is then
            // compared with its old state, and the widget with the control, so both directions are
            // covered.
            box->OnClick = nullptr;
            widget->click();
            box->OnClick = std::move(handler);
            EXPECT_NE(box->Checked(), was)
                << form->Name() << "/" << box->Name() << ": the click did not reach the tick box";
            EXPECT_EQ(widget->isChecked(), box->Checked());
            break;
        }
        OpenEveryHiddenPart(p, opened);
    }
    OpenEveryHiddenPart(p, opened);
    // The looks need a finished layout and painted frames, so both waits come before the check
    // that includes them.
    ProgramWindows::Settle(100);
    p.SettleFrames();
    EXPECT_TREE_SHOWN(p, "with everything open", true);
    ClickEveryControl(p);
    // The values typed and moved above were set through the widgets. This check makes sure that no
    // control was left with something other than what its widget shows.
    EXPECT_TREE_SHOWN(p, "after a click on every control", false);
}

// Started with the sample model and, as a first-time user starts it, in the guided demo.
TEST(FrontEndProgram, EveryWindowPanelAndSectionOpenedLaterShowsEachControlAsItStands) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    // Each start gets a program of its own, made and destroyed inside OpenEverything, so changes
    // from one do not carry over to the other.
    for (ProgramWindows::Start start : {ProgramWindows::kSampleModel, ProgramWindows::kDemo}) {
        SCOPED_TRACE(start == ProgramWindows::kDemo ? "guided demo" : "sample model");
        OpenEverything(start);
    }
}

// Clicks the title of a section (the header button of its widget).
void ClickTitle(HeaderSection& section) {
    // The loop returns after the first widget of the section. Reaching the end means that the
    // section has none, for example because a container above it is still closed.
    for (QWidget* w : QApplication::allWidgets()) {
        if (ControlOf(w) != &section) continue;
        auto* title = w->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(title, nullptr) << section.Name();
        title->click();
        return;
    }
    FAIL() << section.Name() << " has no widget";
}

// The library column moved between the main window and the library window through the toggle button and
// its menu, starting either way from start-up (where it lies hidden in the library window with its
// sections rolled up): after each move every control shows once, where its control lies.
TEST(FrontEndProgram, TheLibraryColumnDockedAndUndockedKeepsOneWidgetPerControlWhereTheControlLies) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    struct Step {
        const char* name;
        std::function<void(ProgramWindows&, TForm1&)> act;
    };
    auto toggle = [](ProgramWindows& p, TForm1& w) {
        auto* button = p.Find<QToolButton>(w, "TogglePresetLibraryFormSpeedButton");
        ASSERT_NE(button, nullptr);
        button->click();
    };
    // Takes a pointer to a member of the toolbar panel and gives back a step that clicks that menu
    // item of whichever program it is run with. The pointer is captured by value because the
    // parameter is gone by the time the step runs.
    auto menu = [](MenuItem TopToolbarPanel::*item) {
        return [item](ProgramWindows& p, TForm1& w) { p.app.Dispatch([&] { (w.TopPanel.*item).Click(); }); };
    };
    // Opening one section rolls the other up, so from two closed sections the three clicks leave
    // the models open and the properties closed, with the models having been opened, closed and
    // opened again.
    auto unroll = [](ProgramWindows&, TForm1& w) {
        ClickTitle(w.LibraryModels);
        ClickTitle(w.LibraryProps);
        ClickTitle(w.LibraryModels);
    };
    const std::vector<std::vector<Step>> sequences = {
        {{"docked (hidden)", toggle},
         {"shown docked", menu(&TopToolbarPanel::Showlibrary1)},
         {"sections unrolled while docked", unroll},
         {"undocked", toggle},
         {"docked again", toggle},
         {"hidden docked", menu(&TopToolbarPanel::Hidelibrary1)},
         {"undocked from hidden", menu(&TopToolbarPanel::Undocklibrary1)}},
        {{"shown undocked", menu(&TopToolbarPanel::Showlibrary1)},
         {"sections unrolled while undocked", unroll},
         {"docked", toggle},
         {"undocked again", toggle},
         {"library window closed",
          [](ProgramWindows& p, TForm1&) { p.app.Dispatch([&] { p.forms->form4->Close(); }); }},
         {"shown docked after the close", menu(&TopToolbarPanel::Showlibrary1)}},
    };
    for (const auto& sequence : sequences) {
        // A new program for each sequence, so both begin from the state at start-up.
        ProgramWindows p(ProgramWindows::kSampleModel);
        p.MaximiseMain();
        TForm1& w = *p.forms->form1;
        std::string done;
        for (const Step& step : sequence) {
            // The steps so far are joined into the text of the check, so a failure in the third
            // step names all three in order.
            done += std::string(done.empty() ? "" : ", ") + step.name;
            step.act(p, w);
            ProgramWindows::Settle(30);
            p.SettleFrames();
            EXPECT_TREE_SHOWN(p, done, true);
        }
        const bool docked = w.LibraryTePanel.Parent() == &w.ViewsPanel;
        // The sequences are told apart by their length: the one with six steps ends docked and the
        // one with seven ends undocked. Adding or removing a step means changing this line too.
        EXPECT_EQ(docked, sequence.size() == 6) << done;
    }
}

// A control whose container's widgets were never built, moved into a window that shows: it gets its widget
// there at once, and keeps that one widget when its old container is later shown; a control moved on from
// there into a container still waiting joins it when that is built; so does a control of a window never
// shown.
TEST(FrontEndLazyWidgets, AControlMovedOutOfAContainerNeverBuiltGetsItsWidgetWhereItLands) {
    testing::QtApp();
    // Members are made in the order they are declared, so each container must stand before the
    // controls that take its address. The form is declared before the front end in this test and
    // so outlives it.
    struct Tool : Form {
        Tool() : Form("Tool", "Tool") {}
        Panel Shown{this, "Shown"};
        Panel Hidden{this, "Hidden"};
        Panel Moved{&Hidden, "Moved"};
        CheckBox Tick{&Moved, "Tick", "Tick"};
        Label Stays{&Hidden, "Stays", "stays"};
        Panel Waiting{this, "Waiting"};
        Label Inside{&Waiting, "Inside", "inside"};
    } tool;
    // Hidden before the window is first shown, so that the children of both panels have no widgets
    // when the moves begin.
    tool.Hidden.Hide();
    tool.Waiting.Hide();
    RecordingServices recorded;
    QtServices qt_services;
    Application app(recorded);
    FrontEnd front_end(app, qt_services);
    // The form is a local variable of the test, so the front end is told about it by hand before
    // it is shown.
    front_end.Callbacks().form_created(tool);
    tool.ShowForm();
    QWidget* window = front_end.WindowOf(tool);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->findChild<QWidget*>("Tick"), nullptr) << "the hidden panel's children wait";

    // Ticked while no widget exists. The widget built by the move on the next line must take the
    // tick from the control.
    tool.Tick.SetChecked(true);
    tool.Moved.SetParent(tool.Shown);
    auto* tick = window->findChild<QAbstractButton*>("Tick");
    ASSERT_NE(tick, nullptr) << "the moved panel shows with what it holds";
    // Asks whether the widget would show if the window does, which does not depend on the window
    // having reached the screen.
    EXPECT_TRUE(tick->isVisibleTo(window));
    EXPECT_TRUE(tick->isChecked());
    tick->click();
    EXPECT_FALSE(tool.Tick.Checked()) << "the click reaches the control";

    tool.Hidden.Show();
    // Building the panel that used to hold the control must not make a second widget for it, while
    // the label that stayed behind gets its first.
    EXPECT_EQ(window->findChildren<QWidget*>("Moved").size(), 1);
    EXPECT_EQ(window->findChildren<QWidget*>("Stays").size(), 1);
    // This label has a widget already, unlike the panel moved before, and its new container is not
    // built yet. So the widget has to leave the window now and come back when the container is
    // shown.
    tool.Stays.SetParent(tool.Waiting);
    EXPECT_EQ(window->findChildren<QWidget*>("Stays").size(), 0)
        << "set aside until its new container is built";
    tool.Waiting.Show();
    EXPECT_EQ(window->findChildren<QWidget*>("Stays").size(), 1);
    EXPECT_EQ(window->findChildren<QWidget*>("Inside").size(), 1);

    // Out of a window never shown.
    struct Other : Form {
        Other() : Form("Other", "Other") {}
        Button Press{this, "Press", "Press"};
    } other;
    front_end.Callbacks().form_created(other);
    int presses = 0;
    // The handler is set before the move and must still run afterwards, since it belongs to the
    // control and not to the widget.
    other.Press.OnClick = [&] { ++presses; };
    other.Press.SetParent(tool.Shown);
    EXPECT_EQ(front_end.WindowOf(other), nullptr);
    auto* press = window->findChild<QPushButton*>("Press");
    ASSERT_NE(press, nullptr);
    press->click();
    EXPECT_EQ(presses, 1);
    // The second form was declared after the front end and is destroyed before it, so the front
    // end is shut down here while both forms still exist.
    front_end.Shutdown();
}

// A window asked from code for a client size narrower than its content allows stays as wide as the content,
// and its form learns the size the window has (the library window asks for 127 pixels and is 131 wide).
TEST(FrontEndLazyWidgets, AWindowKeptLargerThanTheSizeAskedReportsTheSizeItHas) {
    testing::QtApp();
    struct Tool : Form {
        // The body runs after the members below have been made, so the panel can be set up here.
        Tool() : Form("Tool", "Tool") {
            Wide.SetAlign(Align::Left);
            // A docked panel keeps its full width, so the content needs at least 200 pixels. That
            // is the limit the sizes asked for below run into.
            Wide.SetWidth(200);
        }
        Panel Wide{this, "Wide"};
        Label Inside{&Wide, "Inside", "inside"};
    } tool;
    RecordingServices recorded;
    QtServices qt_services;
    Application app(recorded);
    FrontEnd front_end(app, qt_services);
    front_end.Callbacks().form_created(tool);
    // Wide enough for the content, so the window opens without being held to a minimum.
    tool.SetClientSize(300, 200);
    tool.ShowForm();
    QWidget* window = front_end.WindowOf(tool);
    ASSERT_NE(window, nullptr);
    ProgramWindows::Settle(20);
    // The first narrower size changes the window's height (a resize the toolkit reports); the others
    // leave the window as it is.
    for (int asked : {120, 110, 110}) {
        // The width asked for is below what the content needs. The form must not keep the 120 or
        // 110 it was given but take over the width of the real window.
        tool.SetClientSize(asked, 400);
        ProgramWindows::Settle(20);
        EXPECT_GE(window->width(), 200);
        // The form's width includes the window's frame, so it is compared with the frame and not
        // with window->width(), which leaves the frame out.
        EXPECT_EQ(tool.Width(), ProgramWindows::Frame(window).width()) << "asked for " << asked;
    }
    front_end.Shutdown();
}

}  // namespace
}  // namespace orvane
