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

QSize WrapLayout::Preferred(const QLayoutItem* item) {
    QSize size = item->sizeHint().expandedTo(item->minimumSize());
    if (const QWidget* w = const_cast<QLayoutItem*>(item)->widget()) {
        bool ok = false;
        const int preferred = w->property(kPreferredWidthProperty).toInt(&ok);
        if (ok && preferred > 0) size.setWidth(std::max(preferred, item->minimumSize().width()));
    }
    return size.boundedTo(item->maximumSize());
}

QSize WrapLayout::sizeHint() const {
    // Everything on one line.
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = Preferred(item);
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
    struct Entry {
        QLayoutItem* item;
        QSize size;
        int least;  // the width it may shrink to
    };
    std::vector<Entry> line;
    int line_width = 0, line_height = 0;
    auto finish_line = [&] {
        if (line.empty()) return;
        // An item whose height follows its width (a column of rows that wrap) is as high as it needs at the
        // width it got.
        for (Entry& e : line) {
            if (!e.item->hasHeightForWidth()) continue;
            e.size.setHeight(std::max(e.size.height(), e.item->heightForWidth(e.size.width())));
            line_height = std::max(line_height, e.size.height());
        }
        if (place) {
            int x = area.x();
            for (const Entry& e : line) {
                e.item->setGeometry(QRect(QPoint(x, y + (line_height - e.size.height()) / 2), e.size));
                x += e.size.width() + gap;
            }
        }
        y += line_height + gap;
        line.clear();
        line_width = line_height = 0;
    };
    // Shrinks the line's entries by `overflow` pixels in all, each by its share of the room it has to give;
    // false (and nothing changed) when they cannot give that much.
    auto give_way = [&](int overflow) {
        int room = 0;
        for (const Entry& e : line) room += e.size.width() - e.least;
        if (overflow > room) return false;
        int left = overflow;
        // Each cut is overflow * own / room rounded up (at most `own`, as overflow <= room), so the cuts
        // reach the overflow.
        for (Entry& e : line) {
            const int own = e.size.width() - e.least;
            const int cut = std::min(left, static_cast<int>((static_cast<long long>(overflow) * own + room - 1) / room));
            e.size.setWidth(e.size.width() - cut);
            left -= cut;
        }
        line_width -= overflow;
        return true;
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        QSize size = Preferred(item);
        const int least = std::min(size.width(), item->minimumSize().width());
        size.setWidth(std::min(size.width(), std::max(area.width(), least)));
        if (!line.empty()) {
            const int needed = line_width + gap + size.width();
            if (needed > area.width()) {
                line.push_back({item, size, least});
                line_width = needed;
                if (give_way(needed - area.width())) {
                    line_height = std::max(line_height, size.height());
                    continue;
                }
                // Not enough room to give (nothing was changed): the line stands as it was and the control
                // starts the next one.
                line.pop_back();
                finish_line();
            }
        }
        line_width = line.empty() ? size.width() : line_width + gap + size.width();
        line_height = std::max(line_height, size.height());
        line.push_back({item, size, least});
    }
    finish_line();
    const int used = y > area.y() ? y - gap - area.y() : 0;
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}

}  // namespace orvane
