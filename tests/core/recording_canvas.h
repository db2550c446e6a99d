/*
 * Tests draw into this canvas and then read calls in order. set_color and set_pen are not recorded
 * themselves; they change the colour and pen stamped onto every later call. set_font keeps only
 * the last family, size and underline given, not a history.
 */
#pragma once
// A canvas that records every drawing call with the colour and pen in force; text is 6 pixels per
// character wide.
#include <string>
#include <vector>

#include "base/canvas.h"

namespace orvel::testing {

class recording_canvas : public canvas {
public:
    // One recorded drawing call. For text, w and h stay 0 and text holds the string; for the other
    // calls text is empty.
    struct call {
        std::string op;
        int x = 0, y = 0, w = 0, h = 0;
        rgb color;
        std::string text;
        int pen_w = 1, pen_h = 1;
    };
    std::vector<call> calls;
    // Only the last set_font is kept, so a test sees the font of the final set_font only.
    std::string font;
    int font_size = 0;
    bool font_underline = false;

    void set_color(const rgb& c) override { color_ = c; }
    void set_pen(int w, int h) override {
        pen_w_ = w;
        pen_h_ = h;
    }
    void set_font(const std::string& family, int size, bool underline) override {
        font = family;
        font_size = size;
        font_underline = underline;
    }
    void fill_rect(int x, int y, int w, int h) override { add("fill_rect", x, y, w, h); }
    void draw_rect(int x, int y, int w, int h) override { add("draw_rect", x, y, w, h); }
    void fill_round_rect(int x, int y, int w, int h, int, int) override { add("fill_round", x, y, w, h); }
    void draw_round_rect(int x, int y, int w, int h, int, int) override { add("draw_round", x, y, w, h); }
    /// Recorded as x, y = start and w, h = end point.
    void draw_line(int x1, int y1, int x2, int y2) override { add("line", x1, y1, x2, y2); }
    // The fixed width of 6 per byte is what the tests' worked positions rely on; for example,
    // "Clip" is 24 wide.
    int text_width(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    void draw_text(const std::string& text, int x, int y) override {
        add("text", x, y, 0, 0);
        calls.back().text = text;
    }

    // Returns the first call with that op. The pointer is into calls, so any later drawing may
    // invalidate it.
    const call* find(const std::string& op) const {
        for (const auto& c : calls)
            if (c.op == op) return &c;
        return nullptr;
    }
    // Returns copies, in drawing order.
    std::vector<call> all(const std::string& op) const {
        std::vector<call> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

private:
    // Stamps each call with the colour and pen in force at that moment.
    void add(const char* op, int x, int y, int w, int h) {
        calls.push_back({op, x, y, w, h, color_, {}, pen_w_, pen_h_});
    }
    rgb color_;
    int pen_w_ = 1;
    int pen_h_ = 1;
};

} // namespace orvel::testing
