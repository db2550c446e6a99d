/*
 * A drawn key. Its setters store the caption, lit state, colour, cursor, size and visibility, then
 * repaint. Mouse down and up show the press, then raise action and pass on to mousedown1 and
 * mouseup1.
 */
#include "link/widgets/qzkey.h"

#include "app/subr.h"

namespace orvel {

void qzkey::Invalidate(bool) { repaint(); }

void qzkey::setcaption(const std::string& s) {
    // Compared without letter case, so a caption differing only in case is not stored.
    if (subr::iequals(s, caption)) return;
    caption = s;
    Invalidate();
}

void qzkey::setlit(bool b) {
    if (b == lit) return;
    lit = b;
    Invalidate();
}

// Only "red" and "lime" change the colour; any other name keeps it but still repaints.
void qzkey::setcolor(const std::string& s) {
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
    // Text is four sevenths of the height: 70 gives 40.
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
    kdown = false;
    Invalidate();
    action();
    mouseup1(x, y);
}

} // namespace orvel
