/*
 * Implements the canvas interface on a QPainter that is borrowed for one paint pass. set_color,
 * set_pen and set_font store state that later calls read, so they must come before the shapes or
 * text they affect. Fills use the stored colour as the brush with no pen, and outlines build a
 * fresh pen from it on each call. Lines are drawn as filled polygons, not strokes. Pen and brush
 * changes stay on the painter, so each drawing call sets the ones it needs.
 */
#include "common/qt_canvas.h"

#include <algorithm>
#include <vector>

#include <QFontMetrics>
#include <QPolygon>

namespace orvel {

qt_canvas::qt_canvas(QPainter& painter) : p_(painter) {
    p_.setRenderHint(QPainter::Antialiasing, true);
}

void qt_canvas::set_color(const rgb& c) {
    color_ = QColor(c.r, c.g, c.b);
}

void qt_canvas::set_pen(int width, int height) {
    // Any width or height below 1, zero included, becomes 1, so insets and line polygons always
    // have some thickness.
    pen_w_ = std::max(1, width);
    pen_h_ = std::max(1, height);
}

void qt_canvas::set_font(const std::string& family, int size, bool underline) {
    QFont f;
    if (!family.empty()) f.setFamily(QString::fromStdString(family));
    if (size > 0) f.setPixelSize(size);
    f.setUnderline(underline);
    p_.setFont(f);
}

void qt_canvas::fill_rect(int x, int y, int w, int h) {
    p_.fillRect(x, y, w, h, color_);
}

void qt_canvas::draw_rect(int x, int y, int w, int h) {
    outline_pen();
    p_.setBrush(Qt::NoBrush);
    // The pen runs inside the rectangle, as the drawn controls expect.
    const double inset_x = pen_w_ / 2.0;
    const double inset_y = pen_h_ / 2.0;
    // Example: a pen of 3 and the rectangle (0, 0, 10, 10) give (1.5, 1.5, 7, 7), and the 3-wide
    // stroke centred on that edge covers 0 to 10. The stroke width is the larger of the two pen
    // sizes.
    p_.drawRect(QRectF(x + inset_x, y + inset_y, w - pen_w_, h - pen_h_));
}

void qt_canvas::fill_round_rect(int x, int y, int w, int h, int arc_w, int arc_h) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(color_);
    p_.drawRoundedRect(QRectF(x, y, w, h), arc_w / 2.0, arc_h / 2.0);
}

void qt_canvas::draw_round_rect(int x, int y, int w, int h, int arc_w, int arc_h) {
    outline_pen();
    p_.setBrush(Qt::NoBrush);
    const double inset_x = pen_w_ / 2.0;
    const double inset_y = pen_h_ / 2.0;
    p_.drawRoundedRect(QRectF(x + inset_x, y + inset_y, w - pen_w_, h - pen_h_), arc_w / 2.0, arc_h / 2.0);
}

void qt_canvas::draw_line(int x1, int y1, int x2, int y2) {
    // A rectangular pen sweeps a hexagon: the convex hull of the pen at both ends.
    const QPoint corners[] = {{x1, y1}, {x1 + pen_w_, y1}, {x1, y1 + pen_h_}, {x1 + pen_w_, y1 + pen_h_},
                              {x2, y2}, {x2 + pen_w_, y2}, {x2, y2 + pen_h_}, {x2 + pen_w_, y2 + pen_h_}};
    std::vector<QPoint> pts(std::begin(corners), std::end(corners));
    // The points are sorted by x, then y, and hulled by the monotone chain, one pass each way. A
    // turn that is not strictly one way is dropped, which also removes collinear corners. Example:
    // a 2 by 2 pen from (0, 0) to (10, 0) leaves only four corners.
    std::sort(pts.begin(), pts.end(), [](const QPoint& a, const QPoint& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPoint& o, const QPoint& a, const QPoint& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QPolygon hull;
    for (int pass = 0; pass < 2; ++pass) {
        const auto start = hull.size();
        for (const auto& p : pts) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.removeLast();
            hull.append(p);
        }
        // Each pass ends on the point that starts the next pass, so that point is removed here to
        // avoid a duplicate.
        hull.removeLast();
        std::reverse(pts.begin(), pts.end());
    }
    p_.setPen(Qt::NoPen);
    p_.setBrush(color_);
    p_.drawPolygon(hull);
}

int qt_canvas::text_width(const std::string& text) {
    return QFontMetrics(p_.font()).horizontalAdvance(QString::fromStdString(text));
}

void qt_canvas::draw_text(const std::string& text, int x, int y) {
    p_.setPen(color_);
    p_.drawText(QPoint(x, y), QString::fromStdString(text));
}

void qt_canvas::outline_pen() {
    QPen pen(color_);
    pen.setWidth(std::max(pen_w_, pen_h_));
    pen.setJoinStyle(Qt::MiterJoin);
    p_.setPen(pen);
}

} // namespace orvel
