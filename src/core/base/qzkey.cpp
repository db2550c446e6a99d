/*
 * A drawn key whose setters store its caption, lit state, colours, cursor and size, each followed
 * by a repaint through Invalidate. Redraw paints an inset rounded body in the lit or off colour
 * and the centred caption, then an outline ring. The ring is white while the mouse is down. Mouse
 * events set that state and repaint, then go on to `action` and the mousedown1/mouseup1 hooks.
 */
#include "base/qzkey.h"

#include <algorithm>

#include "base/subr.h"

namespace orvel {

namespace {
constexpr rgb ring_color{73, 131, 177};
constexpr int arc = 8;

// Positions are made whole by rounding down, so a key narrower than its caption still centres it.
int floor_div2(int n) {
    // Rounds toward minus infinity, unlike `/`: -5 gives -3 where -5/2 gives -2.
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}
} // namespace

void qzkey::Invalidate(bool) {
    repaint();
}

void qzkey::setcaption(const std::string& s) {
    // Case-insensitive, so going from "Mute" to "MUTE" keeps the old caption and does not repaint.
    if (subr::iequals(s, caption)) return;
    caption = s;
    Invalidate();
}

void qzkey::setlit(bool b) {
    if (b == lit) return;
    lit = b;
    Invalidate();
}

void qzkey::setcolor(const std::string& s) {
    // Only these two names change litcolor, but every call repaints.
    if (subr::iequals(s, "red"))
        litcolor = {255, 0, 0};
    else if (subr::iequals(s, "lime"))
        litcolor = {0, 255, 0};
    Invalidate();
}

void qzkey::setkursor(int n) {
    if (n == kursor) return;
    kursor = n;
    Invalidate();
}

void qzkey::setheight(int h) {
    height_ = h;
    // Text size is four sevenths of the height, so height 35 gives 20.
    settextsize(height_ * 4 / 7);
}

void qzkey::settagnum(int n) {
    Tag = n;
    setcaption(subr::str(n));
}

void qzkey::settextsize(int n) {
    textsize = n;
    Invalidate();
}

void qzkey::set_size(int w, int h) {
    width_ = w;
    height_ = h;
    Invalidate();
}

void qzkey::set_bounds(int l, int t, int w, int h) {
    left = l;
    top = t;
    set_size(w, h);
}

void qzkey::redraw(canvas& g) const {
    const int w = width_;
    const int h = height_;
    g.set_pen(1, 1);
    g.set_color(lit ? litcolor : offcolor);
    // Inset by 2 pixels on every side, and clamped to zero for keys smaller than 4 pixels.
    g.fill_round_rect(2, 2, std::max(0, w - 4), std::max(0, h - 4), arc, arc);

    if (!caption.empty()) {
        g.set_color(lit ? TextLitcolor : TextOffColor);
        g.set_font(colors::textfont, textsize, underline);
        // Width 60 with a caption 25 wide gives x 17; height 35 with text size 20 gives y 27 - 4 =
        // 23.
        const int x = floor_div2(w - g.text_width(caption));
        const int y = floor_div2(h + textsize) - h / 8;
        g.draw_text(caption, x, y);
    }
    drawring(g);
}

void qzkey::drawring(canvas& g) const {
    g.set_pen(1, 1);
    g.set_color(kdown ? rgb_white : ring_color);
    g.draw_round_rect(0, 0, width_, height_, arc, arc);
}

void qzkey::Togkey() {
    lit = !lit;
    Invalidate();
}

void qzkey::Setvisible(bool b) {
    if (b == visible_) return;
    visible_ = b;
    Invalidate();
}

void qzkey::Setwidth(int w) {
    width_ = w;
    Invalidate();
}

void qzkey::Event_Open() {
    // Sets the shared font name, then text size at three sevenths of the height: height 35 gives
    // 15.
    colors::textfont = "tahoma";
    textsize = height_ * 3 / 7;
    open1();
}

void qzkey::Event_MouseDown(bool context_click) {
    kdown = true;
    Invalidate();
    mousedown1(context_click);
}

void qzkey::Event_MouseUp(int x, int y) {
    // The ring is repainted in its normal colour before action and the hook run.
    kdown = false;
    Invalidate();
    action();
    mouseup1(x, y);
}

} // namespace orvel
