#include "link/qzmeters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qzkey.h"
#include "base/qzsr.h"
#include "base/subr.h"

namespace orvel {

namespace {

constexpr rgb background{127, 127, 127};
constexpr rgb level_green{0, 255, 0};
constexpr rgb level_yellow{255, 255, 0};
constexpr rgb clip_red{255, 0, 0};
constexpr int levels = 32;
// Levels above this one are drawn yellow.
constexpr int green_levels = 20;

constexpr const char* scale_labels[8] = {"Clip",  "-2.5dB", "-5dB",  "-10dB",
                                         "-16dB", "-22dB",  "-32dB", "-60dB"};

// Fractions are made whole by rounding to the nearest point, halves away from zero.
int whole(double v) {
    return static_cast<int>(std::lround(v));
}

// Smallest text size, in pixels, the scale labels are shrunk to.
constexpr int smallest_label_size = 7;
constexpr int largest_label_size = 12;

bool inside(int left, int width, int control_width) {
    return left >= 0 && left + width <= control_width;
}

} // namespace

// Each label is drawn only where it shows whole. A control narrower than the picture keeps the label
// columns that lie wholly inside it; one too narrow for any (the bridge on the device-link window
// shows two bars and the gap between them) puts the labels in the widest tick gap it shows, just
// above the tick, in a smaller size where the surface's own size does not fit.
void qzmeters::draw_scale_labels(canvas& g, const meter_geometry& m) const {
    g.set_font({}, 0, false);
    int widest = 0;
    for (const char* label : scale_labels)
        widest = std::max(widest, g.text_width(label));
    const int column = meter_geometry::bar_width + meter_geometry::pitch;
    std::vector<int> columns;
    for (int j = 0; j < 4; ++j) {
        // The widest label decides, so every row shows its label in the same columns.
        const int lx = m.margin + whole((column - widest) / 2.0) + 116 * j;
        if (inside(lx, widest, width_)) columns.push_back(116 * j);
    }
    if (!columns.empty()) {
        for (int i = 0; i < 8; ++i) {
            const std::string label = scale_labels[i];
            const int lx = m.margin + whole((column - g.text_width(label)) / 2.0);
            for (int offset : columns)
                g.draw_text(label, lx + offset, m.row(i) + 5);
        }
        return;
    }

    // The tick gap (between bars 2j + 1 and 2j + 2) that shows the most of itself.
    int gap_left = 0;
    int gap_right = 0;
    for (int j = 0; j < 3; ++j) {
        const int from = std::max(0, m.x(2 * j + 1) + meter_geometry::bar_width);
        const int to = std::min(width_, m.x(2 * j + 2));
        if (to - from > gap_right - gap_left) {
            gap_left = from;
            gap_right = to;
        }
    }
    if (gap_right - gap_left <= 0) return;
    for (int size = largest_label_size; widest > gap_right - gap_left && size >= smallest_label_size;
         --size) {
        g.set_font({}, size, false);
        widest = 0;
        for (const char* label : scale_labels)
            widest = std::max(widest, g.text_width(label));
    }
    for (int i = 0; i < 8; ++i) {
        const std::string label = scale_labels[i];
        const int lx = gap_left + whole((gap_right - gap_left - g.text_width(label)) / 2.0);
        g.draw_text(label, std::max(gap_left, lx), m.row(i) - 4);
    }
}

meter_geometry::meter_geometry(int w, int h)
    : len(h - 2 * top), margin(whole((w - 7 * pitch - bar_width) / 2.0)), unit(len / 31.0),
      step(whole((len - 10) / 7.0)), x0(margin + bar_width / 2 + pitch) {}

int meter_geometry::y(int level) const {
    return whole(top + (levels - level) * unit);
}

void qzmeters::set_bounds(int l, int t, int w, int h) {
    left = l;
    top = t;
    width_ = w;
    height_ = h;
}

void qzmeters::Event_Open() {
    colors::textfont = "tahoma";
    meterstr = std::string("L\0R\0C\0Ls\0Rs\0Lb\0Rb\0LFE\0", 22);
    open1();
}

void qzmeters::Redraw(canvas& g) {
    const meter_geometry m(width_, height_);
    g.set_pen(1, 1);
    g.set_color(background);
    g.fill_rect(0, 0, width_, height_);

    // The scale: tick lines in the gaps between bars 1 and 2, 3 and 4, 5 and 6; labels in the gaps
    // between bars 0 and 1, 2 and 3, 4 and 5, 6 and 7. The rows are a fixed picture, evenly spaced,
    // not placed at the bars' levels. Text in the surface's own font.
    g.set_pen(2, 2);
    g.set_color(rgb_white);
    for (int i = 0; i < 8; ++i) {
        const int y = m.row(i);
        for (int j = 0; j < 3; ++j)
            g.draw_line(m.x0 + 5 + 116 * j, y, m.x0 + 5 + 116 * j + meter_geometry::pitch, y);
    }
    draw_scale_labels(g, m);
    g.set_font({}, 0, false);

    // The bars: the pen lies right of and below its points, so a bar covers x to x + 20.
    g.set_pen(meter_geometry::bar_width, meter_geometry::bar_pen_height);
    for (std::size_t i = 0; i < demonstration_levels.size(); ++i)
        value[i] = demonstration_levels[i];
    std::string names = meterstr;
    const int bottom = meter_geometry::top + m.len;
    for (int i = 0; i < 8; ++i) {
        const int x = m.x(i);
        const int v = value[static_cast<std::size_t>(i)];
        g.set_color(rgb_black);
        g.draw_line(x, meter_geometry::top, x, bottom);
        if (v > 0 && v <= green_levels) {
            g.set_color(level_green);
            g.draw_line(x, m.y(v), x, bottom);
        }
        if (v > green_levels) {
            g.set_color(level_green);
            g.draw_line(x, m.y(green_levels), x, bottom);
            g.set_color(level_yellow);
            g.draw_line(x, m.y(v), x, m.y(green_levels));
            if (v == levels) {
                // A line of no length: the pen's own 20 by 5 block at the top of the bar.
                g.set_color(clip_red);
                g.draw_line(x, meter_geometry::top, x, meter_geometry::top);
            }
        }
        const std::string name = subr::trim(qzsr::splitzero(names));
        g.set_color(level_green);
        g.draw_text(name, whole(x + meter_geometry::bar_width / 2.0 - g.text_width(name) / 2.0),
                    meter_geometry::top - 10);
    }
}

} // namespace orvel
