/*
 * Tests qzkey through a recording canvas: the order and colours of its fill, caption and ring, and
 * the rounding in caption placement. They also check the signals a press and release emit, the
 * text size set by Event_Open and setheight, and which setters request a repaint. The paint helper
 * redraws a key into a fresh canvas, so each test inspects exactly one redraw.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/qzkey.h"

#include "recording_canvas.h"

using namespace orvel;
using orvel::testing::recording_canvas;

namespace {

// The key is passed by const reference, so redraw has to be callable on a const key.
recording_canvas paint(const qzkey& k) {
    recording_canvas g;
    k.redraw(g);
    return g;
}

// The ring colour of a key that is not pressed, whether lit or not.
const rgb ring_blue{73, 131, 177};

} // namespace

// The fill is inset 2 on every side (60 − 4 = 56). The caption is 3 × 6 = 18 wide, so x = (60 −
// 18) / 2 = 21 and y = (40 + 16) / 2 − 40 / 8 = 28 − 5 = 23. The ring is drawn last, over the full
// bounds.
TEST(Qzkey, PaintsFillCaptionAndRingInOrder) {
    qzkey k("k", 60, 40);
    k.setcaption("5.1"); // 18 pixels wide in the recording canvas
    k.settextsize(16);
    auto g = paint(k);
    ASSERT_EQ(g.calls.size(), 3u);

    const auto& fill = g.calls[0];
    EXPECT_EQ(fill.op, "fill_round");
    EXPECT_EQ((std::vector<int>{fill.x, fill.y, fill.w, fill.h}), (std::vector<int>{2, 2, 56, 36}));
    EXPECT_EQ(fill.color, (rgb{36, 79, 110}));

    const auto& text = g.calls[1];
    EXPECT_EQ(text.op, "text");
    EXPECT_EQ(text.text, "5.1");
    EXPECT_EQ(text.x, (60 - 18) / 2);
    EXPECT_EQ(text.y, (40 + 16) / 2 - 40 / 8);
    EXPECT_EQ(text.color, rgb_white);
    EXPECT_EQ(g.font, "tahoma");
    EXPECT_EQ(g.font_size, 16);
    EXPECT_FALSE(g.font_underline);

    const auto& ring = g.calls[2];
    EXPECT_EQ(ring.op, "draw_round");
    EXPECT_EQ((std::vector<int>{ring.x, ring.y, ring.w, ring.h}), (std::vector<int>{0, 0, 60, 40}));
    EXPECT_EQ(ring.color, ring_blue);
}

// Rounding is downward even for negatives: −3 / 2 gives −2, where C++ integer division would give
// −1. A caption wider than the key gets a negative x.
TEST(Qzkey, CaptionPositionsAreMadeWholeByRoundingDown) {
    struct position_case {
        int w, h, textsize;
        const char* caption;
        int x, y;
    };
    // (W - text width) / 2 and (H + size) / 2 - whole(H / 8), fractions rounded down.
    const position_case cases[] = {
        {45, 45, 19, "L", 19, 27},          // 39 / 2 = 19.5; 64 / 2 - 5
        {40, 40, 17, "LCRS", 8, 23},        // 16 / 2; 57 / 2 = 28.5 -> 28, - 5
        {30, 30, 12, "x", 12, 18},          // 24 / 2; 21 - 3
        {20, 20, 8, "Error List", -20, 12}, // wider than the key: -40 / 2
        {21, 30, 12, "Imax", -2, 18},       // -3 / 2 = -1.5 -> -2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        qzkey k("k", c.w, c.h);
        k.setcaption(c.caption);
        k.settextsize(c.textsize);
        auto g = paint(k);
        const auto* t = g.find("text");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, c.x);
        EXPECT_EQ(t->y, c.y);
    }
}

// Lit changes the fill colour and turns the caption black, and the underline flag reaches
// set_font.
TEST(Qzkey, LitKeyUsesLitColoursAndUnderline) {
    qzkey k("k", 45, 45);
    k.setcaption("7.1");
    k.underline = true;
    k.setlit(true);
    auto g = paint(k);
    EXPECT_EQ(g.calls[0].color, (rgb{0, 255, 64}));
    EXPECT_EQ(g.find("text")->color, rgb_black);
    EXPECT_TRUE(g.font_underline);
}

// With no caption, no text call is made at all.
TEST(Qzkey, EmptyCaptionPaintsOnlyFillAndRing) {
    qzkey k("k", 45, 45);
    auto g = paint(k);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].op, "fill_round");
    EXPECT_EQ(g.calls[1].op, "draw_round");
}

// The expected order is the down event (carrying the context flag), then action, then the up event
// with its coordinates. One repaint comes at press and one at release, and neither changes lit.
TEST(Qzkey, PressTurnsRingWhiteUntilReleaseAndKeepsFill) {
    qzkey k("k", 45, 45);
    std::vector<std::string> events;
    k.mousedown1.connect([&](bool context) { events.push_back(context ? "down(ctx)" : "down"); });
    k.action.connect([&] { events.push_back("action"); });
    k.mouseup1.connect(
        [&](int x, int y) { events.push_back("up " + std::to_string(x) + "," + std::to_string(y)); });
    int repaints = 0;
    k.repaint.connect([&] { ++repaints; });

    k.Event_MouseDown(true);
    auto held = paint(k);
    EXPECT_EQ(held.calls.back().color, rgb_white);
    EXPECT_EQ(held.calls[0].color, (rgb{36, 79, 110}));
    EXPECT_FALSE(k.lit);

    k.Event_MouseUp(3, 4);
    EXPECT_EQ(paint(k).calls.back().color, ring_blue);
    EXPECT_EQ(events, (std::vector<std::string>{"down(ctx)", "action", "up 3,4"}));
    EXPECT_EQ(repaints, 2);
    EXPECT_FALSE(k.lit);
}

// The cases match Event_Open setting textsize to 3 × height / 7 rounded down (45 → 19, 7 → 3) and
// setheight to 4 × height / 7 (70 → 40). colors::textfont is shared state, so each case sets it to
// "other" to see Open put "tahoma" back.
TEST(Qzkey, OpenAndSetheightSizeTheCaption) {
    struct size_case {
        int height, open_size;
    };
    const size_case cases[] = {{45, 19}, {40, 17}, {30, 12}, {7, 3}, {0, 0}};
    for (const auto& c : cases) {
        qzkey k("k", 45, c.height);
        int opened = 0;
        k.open1.connect([&] { ++opened; });
        colors::textfont = "other";
        k.Event_Open();
        EXPECT_EQ(k.textsize, c.open_size) << c.height;
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(colors::textfont, "tahoma");
    }
    qzkey k("k", 45, 45);
    k.Event_Open();
    k.setheight(70);
    EXPECT_EQ(k.height(), 70);
    EXPECT_EQ(k.textsize, 40);
    k.setheight(13);
    EXPECT_EQ(k.textsize, 7); // 52 / 7 = 7.43
}

// setcaption ignores letter case when comparing, so "DIM" neither replaces "Dim" nor repaints.
// Togkey and Togglelit each flip lit and repaint, taking the count from 2 to 4.
TEST(Qzkey, SettersRepaintOnlyOnChange) {
    qzkey k("k");
    int repaints = 0;
    k.repaint.connect([&] { ++repaints; });

    k.setcaption("Dim");
    EXPECT_EQ(repaints, 1);
    k.setcaption("DIM"); // same caption in other letter case: nothing
    EXPECT_EQ(k.caption, "Dim");
    EXPECT_EQ(repaints, 1);

    k.setlit(false); // already unlit
    EXPECT_EQ(repaints, 1);
    k.setlit(true);
    EXPECT_EQ(repaints, 2);
    k.Togkey();
    EXPECT_FALSE(k.lit);
    k.Togglelit();
    EXPECT_TRUE(k.lit);
    EXPECT_EQ(repaints, 4);

    k.setkursor(0);
    EXPECT_EQ(repaints, 4);
    k.setkursor(3);
    EXPECT_EQ(k.kursor, 3);
    EXPECT_EQ(repaints, 5);

    k.settagnum(7);
    EXPECT_EQ(k.Tag, 7);
    EXPECT_EQ(k.caption, "7");
}

// "Red" and "LIME" are matched without regard to case. Any other word, empty included, gives {0,
// 255, 64}, the lit fill seen earlier. Every call repaints once, changed or not.
TEST(Qzkey, SetcolorKnowsRedAndLimeOnly) {
    struct colour_case {
        const char* word;
        rgb lit;
    };
    const colour_case cases[] = {
        {"Red", {255, 0, 0}}, {"LIME", {0, 255, 0}}, {"blue", {0, 255, 64}}, {"", {0, 255, 64}}};
    for (const auto& c : cases) {
        qzkey k("k");
        int repaints = 0;
        k.repaint.connect([&] { ++repaints; });
        k.setcolor(c.word);
        EXPECT_EQ(k.litcolor, c.lit) << c.word;
        EXPECT_EQ(repaints, 1) << c.word;
    }
}

// On a 3 × 3 key the inset fill shrinks to zero size and is still recorded. The ring is drawn even
// with border off.
TEST(Qzkey, RingIsDrawnWithBorderOffAndTinyKeysStayInside) {
    qzkey k("k", 3, 3);
    k.border = false;
    auto g = paint(k);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].w, 0);
    EXPECT_EQ(g.calls[0].h, 0);
    EXPECT_EQ(g.calls[1].op, "draw_round");
}

// A second Setvisible(false) does not repaint; set_bounds does, once.
TEST(Qzkey, VisibilityAndGeometryRequestARepaint) {
    qzkey k("k");
    int repaints = 0;
    k.repaint.connect([&] { ++repaints; });
    k.Setvisible(false);
    EXPECT_FALSE(k.visible());
    k.Setvisible(false);
    EXPECT_EQ(repaints, 1);
    k.set_bounds(10, 20, 50, 30);
    EXPECT_EQ((std::vector<int>{k.left, k.top, k.width(), k.height()}), (std::vector<int>{10, 20, 50, 30}));
    EXPECT_EQ(repaints, 2);
    k.Setwidth(80);
    EXPECT_EQ(k.width(), 80);
}
