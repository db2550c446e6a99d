/*
 * Declares the canvas drawn through a QPainter. It holds a reference to that painter, so it must
 * not outlive the painter or its paint pass.
 */
#pragma once
// The drawing surface of the drawn controls on a QPainter.
#include <QFont>
#include <QPainter>

#include "base/canvas.h"

namespace orvel {

class qt_canvas : public canvas {
public:
    explicit qt_canvas(QPainter& painter);

    void set_color(const rgb& c) override;
    void set_pen(int width, int height) override;
    void set_font(const std::string& family, int size, bool underline) override;
    void fill_rect(int x, int y, int w, int h) override;
    void draw_rect(int x, int y, int w, int h) override;
    void fill_round_rect(int x, int y, int w, int h, int arc_w, int arc_h) override;
    void draw_round_rect(int x, int y, int w, int h, int arc_w, int arc_h) override;
    void draw_line(int x1, int y1, int x2, int y2) override;
    int text_width(const std::string& text) override;
    void draw_text(const std::string& text, int x, int y) override;

private:
    void outline_pen();

    QPainter& p_;
    // Black until set_color is called.
    QColor color_{Qt::black};
    // The pen size in pixels, kept at 1 or more. It sets the outline insets and the thickness of
    // lines.
    int pen_w_ = 1;
    int pen_h_ = 1;
};

} // namespace orvel
