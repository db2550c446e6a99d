/*
 * Places items in reading order at their size hints, wrapping to a new line when the next item
 * would pass the right edge. arrange() does that walk both to measure the height for a width and,
 * from setGeometry, to move the items. The layout owns its items.
 */
#include "common/flow_layout.h"

#include <algorithm>

#include <QWidget>

namespace orvel {

flow_layout::flow_layout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

flow_layout::~flow_layout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void flow_layout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* flow_layout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* flow_layout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int flow_layout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize flow_layout::minimumSize() const {
    // As narrow as the widest item, every item on a line of its own.
    QSize size;
    // Width and height are each the largest of any item, and may come from different items.
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize flow_layout::sizeHint() const {
    // Everything on one line.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        // Only empty items without a widget are skipped; a hidden widget still counts, as
        // arrange() places it too.
        if (item->isEmpty() && !item->widget()) continue;
        width += item->sizeHint().width() + (width > 0 ? spacing_ : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void flow_layout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
    // Not every layout above asks for the height at a width: holding the widget at least as high as
    // its lines keeps what lies below from being drawn over them.
    if (QWidget* w = parentWidget(); w && w->layout() == this) {
        const int needed = heightForWidth(rect.width());
        if (w->minimumHeight() != needed) w->setMinimumHeight(needed);
    }
}

int flow_layout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int line_height = 0;
    for (int i = 0; i < items_.size(); ++i) {
        QLayoutItem* item = items_.at(i);
        const QSize size = item->sizeHint();
        // The first item on a line always stays there, so one wider than the area overflows
        // instead of wrapping again and again. With x at 0 and a width of 100, right() is 99, so
        // the edge is right() + 1.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += line_height + spacing_;
            line_height = 0;
        }
        int left = x;
        // The last item moves right only within its line; wider than what remains, it stays at x.
        if (last_to_right_ && i == items_.size() - 1) left = std::max(x, area.right() + 1 - size.width());
        if (apply) item->setGeometry(QRect(QPoint(left, y), size));
        x = left + size.width() + spacing_;
        line_height = std::max(line_height, size.height());
    }
    const QMargins m = contentsMargins();
    // The height is measured from rect's top: the lines plus the bottom margin, with the top
    // margin already in y.
    return y + line_height - rect.y() + m.bottom();
}

} // namespace orvel
