#pragma once
// The meter bridge: eight vertical level meters (L, R, C, Ls, Rs, Lb, Rb, LFE) with a dB scale between
// them, drawn from the control's size alone. It is not fed by the unit: every repaint draws the same
// demonstration levels.
#include <array>
#include <cstdint>
#include <string>

#include "base/canvas.h"
#include "base/signal.h"

namespace orvel {

/// Where the bridge puts things in a control W by H; every value in whole points.
struct meter_geometry {
    meter_geometry(int w, int h);

    static constexpr int top = 80;
    static constexpr int pitch = 58;
    static constexpr int bar_width = 20;
    static constexpr int bar_pen_height = 5;

    /// Length of every bar: bars run from `top` to `top + len` = H - 80.
    int len;
    /// Left edge of bar 0; 0 for a control 426 wide, negative for a narrower one.
    int margin;
    /// Height of one of the 31 level steps, not made whole.
    double unit;
    /// Spacing of the eight scale rows.
    int step;
    /// Left end of the first tick line, less its 5-point inset.
    int x0;

    /// Left edge of bar i.
    int x(int i) const { return margin + pitch * i; }
    /// y of level L: level 32 at `top`, level 1 at the bottom end.
    int y(int level) const;
    /// y of scale row i, 0 ("Clip") to 7 ("-60dB").
    int row(int i) const { return top + 6 + i * step; }
};

class qzmeters {
public:
    explicit qzmeters(std::string name = {}, int width = 426, int height = 750)
        : name_(std::move(name)), width_(width), height_(height) {}

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Position inside the owner's area, for the view.
    int left = 0;
    int top = 0;
    void set_bounds(int l, int t, int w, int h);

    /// The channel names, each ended by one zero byte; set when the control opens.
    std::string meterstr;
    /// Bar levels 0 (no bar) to 32 (full scale); only the first eight are drawn.
    std::array<std::int32_t, 9> value{};

    /// Draws the whole bridge from nothing; writes the demonstration levels into `value` first.
    void Redraw(canvas& g);

    void Event_Open();
    void Event_Paint(canvas& g) { Redraw(g); }

    signal<> open1;

private:
    void draw_scale_labels(canvas& g, const meter_geometry& m) const;

    std::string name_;
    int width_;
    int height_;
};

/// The levels every repaint shows, for L, R, C, Ls, Rs, Lb, Rb, LFE.
inline constexpr std::array<std::int32_t, 8> demonstration_levels = {32, 27, 23, 18, 14, 10, 6, 1};

} // namespace orvel
