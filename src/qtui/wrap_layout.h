#pragma once
// The layout of a row of controls (a container whose children flow in a row): the controls stand left to
// right at their preferred sizes, centred in the line's height.  When a control no longer fits the width, the
// controls of the line that can give way shrink towards their minimum widths first; only when that is not
// enough does the control start the next line.  A toolbar thus stays whole in a narrow window, however many
// controls it holds.  A control whose height follows its width (a panel of such rows) is as high as its
// content needs at the width it is given.

#include <QLayout>
#include <QList>

namespace orvane {

// A widget's width where its row has room (an int property); without it, its size hint's width.
inline constexpr const char* kPreferredWidthProperty = "orvanePreferredWidth";

class WrapLayout : public QLayout {
public:
    WrapLayout(QWidget* parent, int margin, int spacing);
    ~WrapLayout() override;

    void addItem(QLayoutItem* item) override;
    // Puts `widget` at `index` (0 first; -1 or past the end: last).
    void InsertWidget(int index, QWidget* widget);
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `place` is false); returns the height used.
    int Arrange(const QRect& rect, bool place) const;
    // An item's preferred size (its widget's preferred width, when it has one).
    static QSize Preferred(const QLayoutItem* item);
    QList<QLayoutItem*> items_;
};

}  // namespace orvane
