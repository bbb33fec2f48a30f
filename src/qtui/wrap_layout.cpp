#include "qtui/wrap_layout.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace orvane {

WrapLayout::WrapLayout(QWidget* parent, int margin, int spacing) : QLayout(parent) {
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

void WrapLayout::InsertWidget(int index, QWidget* widget) {
    addChildWidget(widget);
    auto* item = new QWidgetItem(widget);
    if (index < 0 || index > items_.size()) index = static_cast<int>(items_.size());
    items_.insert(index, item);
    invalidate();
}

int WrapLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations WrapLayout::expandingDirections() const { return {}; }

bool WrapLayout::hasHeightForWidth() const { return true; }

int WrapLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize WrapLayout::minimumSize() const {
    // As narrow as the widest control; as high as the controls need at that width.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    return size;
}

QSize WrapLayout::sizeHint() const {
    // Everything on one line.
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    if (shown > 1) width += (shown - 1) * spacing();
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int WrapLayout::Arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    int y = area.y();
    std::vector<std::pair<QLayoutItem*, QSize>> line;
    int line_width = 0, line_height = 0;
    auto finish_line = [&] {
        if (line.empty()) return;
        if (place) {
            int x = area.x();
            for (auto& [item, size] : line) {
                item->setGeometry(QRect(QPoint(x, y + (line_height - size.height()) / 2), size));
                x += size.width() + gap;
            }
        }
        y += line_height + gap;
        line.clear();
        line_width = line_height = 0;
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        QSize size = item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
        size.setWidth(std::min(size.width(), std::max(area.width(), item->minimumSize().width())));
        const int needed = line.empty() ? size.width() : line_width + gap + size.width();
        if (!line.empty() && needed > area.width()) finish_line();
        line_width = line.empty() ? size.width() : line_width + gap + size.width();
        line_height = std::max(line_height, size.height());
        line.emplace_back(item, size);
    }
    finish_line();
    const int used = y > area.y() ? y - gap - area.y() : 0;
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}

}  // namespace orvane
