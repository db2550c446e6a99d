#include "link/qzmeters.h"

#include <cmath>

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

} // namespace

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
    g.set_font({}, 0, false);
    for (int i = 0; i < 8; ++i) {
        const int y = m.row(i);
        for (int j = 0; j < 3; ++j)
            g.draw_line(m.x0 + 5 + 116 * j, y, m.x0 + 5 + 116 * j + meter_geometry::pitch, y);
        const std::string label = scale_labels[i];
        const int lx =
            m.margin + whole((meter_geometry::bar_width + meter_geometry::pitch - g.text_width(label)) / 2.0);
        for (int j = 0; j < 4; ++j)
            g.draw_text(label, lx + 116 * j, y + 5);
    }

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
        g.draw_text(name, whole(x + meter_geometry::bar_width / 2 - g.text_width(name) / 2.0),
                    meter_geometry::top - 10);
    }
}

} // namespace orvel
