#pragma once
// The drawn push key: a rounded key with a light, a caption and a ring, reporting presses to its owner.
#include <cstdint>
#include <string>

#include "base/canvas.h"
#include "base/signal.h"

namespace orvel {

class qzkey {
public:
    explicit qzkey(std::string name = {}, int width = 45, int height = 45)
        : name_(std::move(name)), width_(width), height_(height) {}

    const std::string& name() const { return name_; }

    rgb litcolor{0, 255, 64};
    bool lit = false;
    std::string caption;
    rgb TextLitcolor{0, 0, 0};
    rgb TextOffColor{255, 255, 255};
    std::int32_t textsize = 12;
    bool underline = false;
    std::int32_t kursor = 0;
    std::int32_t Tag = -1;
    bool border = true;
    bool kdown = false;
    rgb offcolor{36, 79, 110};
    std::string help;

    /// Position inside the owner's area (a group box or window), for the view.
    int left = 0;
    int top = 0;

    int width() const { return width_; }
    int height() const { return height_; }
    bool visible() const { return visible_; }

    void setcaption(const std::string& s);
    void setlit(bool b);
    void setcolor(const std::string& s);
    void setkursor(int n);
    void setheight(int h);
    void settagnum(int n);
    void setrad(int) {}
    void settextsize(int n);
    void Togkey();
    void Togglelit() { Togkey(); }
    void Setvisible(bool b);
    void Setwidth(int w);
    /// Size and position for the owner's layout; repaints.
    void set_size(int w, int h);
    void set_bounds(int l, int t, int w, int h);
    /// Repaint request (never erases the background).
    void Invalidate(bool erase = false);

    /// Paints the key: fill, caption, ring.
    void redraw(canvas& g) const;
    /// Paints the ring: white while the mouse is down on the key.
    void drawring(canvas& g) const;

    // Platform events.
    void Event_Paint(canvas& g) const { redraw(g); }
    void Event_Open();
    void Event_MouseDown(bool context_click);
    void Event_MouseUp(int x, int y);

    // Events raised to the owner.
    signal<> action;
    signal<> xopen;
    signal<int, int> mouseup1;
    signal<> open1;
    signal<bool> mousedown1;

    /// Raised on every repaint request, for the view.
    signal<> repaint;

private:
    std::string name_;
    int width_;
    int height_;
    bool visible_ = true;
};

/// Module-level setting shared by every key caption.
namespace colors {
inline std::string textfont = "tahoma";
}

} // namespace orvel
