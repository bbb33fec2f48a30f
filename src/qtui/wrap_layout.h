#pragma once
// The layout of a row of controls (a container whose children flow in a row): the controls stand left to
// right at their preferred sizes, centred in the line's height, and a control that no longer fits the width
// starts the next line.  A toolbar thus stays whole in a narrow window, however many controls it holds.

#include <QLayout>
#include <QList>

namespace orvane {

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
    QList<QLayoutItem*> items_;
};

}  // namespace orvane
