#pragma once
// The drawing surface of the drawn controls (keys, meters). The editor wraps the toolkit's painter;
// tests record the calls. Coordinates are whole pixels from the control's top-left corner.
#include <string>

namespace orvel {

struct rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const rgb&, const rgb&) = default;
};

inline constexpr rgb rgb_white{255, 255, 255};
inline constexpr rgb rgb_black{0, 0, 0};

class canvas {
public:
    virtual ~canvas() = default;

    /// Colour of the shapes, lines and text drawn next.
    virtual void set_color(const rgb& c) = 0;
    /// Size of the rectangular pen used by lines and outlines; 1 by 1 at the start of a paint.
    virtual void set_pen(int width, int height) = 0;
    /// Font of the text drawn next; size in pixels. An empty family selects the surface's own default
    /// font, and a size of 0 or less its default size.
    virtual void set_font(const std::string& family, int size, bool underline) = 0;

    virtual void fill_rect(int x, int y, int w, int h) = 0;
    virtual void draw_rect(int x, int y, int w, int h) = 0;
    /// Rounded rectangles; arc_w and arc_h are the width and height of the corner arcs.
    virtual void fill_round_rect(int x, int y, int w, int h, int arc_w, int arc_h) = 0;
    virtual void draw_round_rect(int x, int y, int w, int h, int arc_w, int arc_h) = 0;
    /// A line swept by the pen: the pen's top-left corner moves from (x1, y1) to (x2, y2).
    virtual void draw_line(int x1, int y1, int x2, int y2) = 0;

    /// Width of the text in the current font.
    virtual int text_width(const std::string& text) = 0;
    /// Draws the text with its left end at x and its baseline at y.
    virtual void draw_text(const std::string& text, int x, int y) = 0;
};

} // namespace orvel
