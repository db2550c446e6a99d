#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/qzkey.h"
#include "link/qzmeters.h"

#include "recording_canvas.h"

using namespace orvel;
using orvel::testing::recording_canvas;

namespace {

const rgb grey{127, 127, 127};
const rgb green{0, 255, 0};
const rgb yellow{255, 255, 0};
const rgb red{255, 0, 0};

recording_canvas paint(int w, int h) {
    qzmeters m("m", w, h);
    m.Event_Open();
    recording_canvas g;
    m.Redraw(g);
    return g;
}

/// The lines drawn with the bar pen whose left end is x.
std::vector<recording_canvas::call> bar_lines(const recording_canvas& g, int x) {
    std::vector<recording_canvas::call> out;
    for (const auto& c : g.all("line"))
        if (c.pen_w == 20 && c.x == x) out.push_back(c);
    return out;
}

} // namespace

TEST(Qzmeters, GeometryFollowsTheSize) {
    struct geometry_case {
        int w, h;
        int margin, len, step, row0, y20, x3, x4, x7;
    };
    // clang-format off
    const geometry_case cases[] = {
        {426, 750,    0, 590, 83, 86, 308,   174, 232, 406}, // margin 0: bar 0 at 0, bar 7 at 406
        { 94, 750, -166, 590, 83, 86, 308,     8,  66, 240}, // the window's instance: Ls and Rs inside
        {427, 300,    1, 140, 19, 86, 134,   175, 233, 407}, // half a point rounds up; 130 / 7 = 18.6
        {100, 160, -163,   0, -1, 86,  80,    11,  69, 243}, // bars of no length all stand at the top
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const meter_geometry m(c.w, c.h);
        EXPECT_EQ(m.margin, c.margin);
        EXPECT_EQ(m.len, c.len);
        EXPECT_EQ(m.step, c.step);
        EXPECT_EQ(m.row(0), c.row0);
        EXPECT_EQ(m.y(20), c.y20);
        EXPECT_EQ(m.y(32), 80);
        EXPECT_EQ(m.y(1), 80 + c.len);
        EXPECT_EQ(m.x(0), c.margin);
        EXPECT_EQ(m.x(3), c.x3);
        EXPECT_EQ(m.x(4), c.x4);
        EXPECT_EQ(m.x(7), c.x7);
        EXPECT_EQ(m.x0, c.margin + 68);
    }
}

TEST(Qzmeters, OpenSetsChannelNamesAndFont) {
    qzmeters m;
    int opened = 0;
    m.open1.connect([&] { ++opened; });
    colors::textfont = "other";
    m.Event_Open();
    EXPECT_EQ(m.meterstr, std::string("L\0R\0C\0Ls\0Rs\0Lb\0Rb\0LFE\0", 22));
    EXPECT_EQ(colors::textfont, "tahoma");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m.value, (std::array<std::int32_t, 9>{}));
}

TEST(Qzmeters, FullBarIsGreenThenYellowWithClipBlock) {
    auto g = paint(94, 750);
    // The window's instance: L is bar 0 at x = -166, level 32.
    const auto l = bar_lines(g, -166);
    ASSERT_EQ(l.size(), 4u);
    struct line_case {
        rgb color;
        int y1, y2;
    };
    const line_case expected[] = {{rgb_black, 80, 670}, {green, 308, 670}, {yellow, 80, 308}, {red, 80, 80}};
    for (std::size_t i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i].color, expected[i].color);
        EXPECT_EQ(l[i].y, expected[i].y1);
        EXPECT_EQ(l[i].h, expected[i].y2);
        EXPECT_EQ(l[i].w, -166); // vertical
        EXPECT_EQ(l[i].pen_h, 5);
    }
}

TEST(Qzmeters, BarsFollowTheDemonstrationLevels) {
    qzmeters m("m", 426, 750);
    m.Event_Open();
    recording_canvas g;
    m.Redraw(g);
    EXPECT_EQ(m.value[7], 1);
    EXPECT_EQ(m.value[8], 0);
    const meter_geometry geo(426, 750);
    // Level 18 (Ls): green only, from its level down.
    const auto ls = bar_lines(g, 174);
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[1].color, green);
    EXPECT_EQ(ls[1].y, geo.y(18));
    // Level 27 (R): yellow from its level to y(20), no clip block.
    const auto r = bar_lines(g, 58);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].color, yellow);
    EXPECT_EQ(r[2].y, geo.y(27));
    // Level 1 (LFE): a green line at the very bottom of its black bar only.
    const auto lfe = bar_lines(g, 406);
    ASSERT_EQ(lfe.size(), 2u);
    EXPECT_EQ(lfe[0].color, rgb_black);
    EXPECT_EQ(lfe[1].color, green);
    EXPECT_EQ(lfe[1].y, 670);
    EXPECT_EQ(lfe[1].h, 670);
}

TEST(Qzmeters, BackgroundScaleAndNames) {
    auto g = paint(426, 750);
    ASSERT_FALSE(g.calls.empty());
    const auto& bg = g.calls[0];
    EXPECT_EQ(bg.op, "fill_rect");
    EXPECT_EQ((std::vector<int>{bg.x, bg.y, bg.w, bg.h}), (std::vector<int>{0, 0, 426, 750}));
    EXPECT_EQ(bg.color, grey);

    // Three white ticks per row, between bars 1-2, 3-4, 5-6; in the surface's default font.
    std::vector<recording_canvas::call> ticks;
    for (const auto& c : g.all("line"))
        if (c.pen_w == 2) ticks.push_back(c);
    ASSERT_EQ(ticks.size(), 24u);
    EXPECT_EQ((std::vector<int>{ticks[0].x, ticks[0].y, ticks[0].w, ticks[0].h}),
              (std::vector<int>{73, 86, 131, 86}));
    EXPECT_EQ(ticks[2].x, 73 + 232);
    EXPECT_EQ(ticks[23].y, 86 + 7 * 83);
    EXPECT_EQ(ticks[0].color, rgb_white);
    EXPECT_EQ(g.font, "");
    EXPECT_EQ(g.font_size, 0);

    const auto texts = g.all("text");
    ASSERT_EQ(texts.size(), 8u * 4u + 8u);
    // "Clip" (24 wide) centred in the 78 points of bar 0 and its gap, baseline 5 below the row.
    EXPECT_EQ(texts[0].text, "Clip");
    EXPECT_EQ((std::vector<int>{texts[0].x, texts[0].y}), (std::vector<int>{27, 91}));
    EXPECT_EQ(texts[3].x, 27 + 348);
    EXPECT_EQ(texts[4].text, "-2.5dB");
    EXPECT_EQ(texts[31].text, "-60dB");
    EXPECT_EQ(texts[31].y, 86 + 7 * 83 + 5);

    // Channel names, green, centred on each bar, baseline 10 above the bars.
    const char* names[] = {"L", "R", "C", "Ls", "Rs", "Lb", "Rb", "LFE"};
    for (int i = 0; i < 8; ++i) {
        const auto& t = texts[32 + static_cast<std::size_t>(i)];
        EXPECT_EQ(t.text, names[i]);
        EXPECT_EQ(t.color, green);
        EXPECT_EQ(t.y, 70);
        EXPECT_EQ(t.x, 58 * i + 10 - static_cast<int>(t.text.size()) * 3);
    }
}

TEST(Qzmeters, EveryRepaintDrawsTheSamePicture) {
    qzmeters m("m", 94, 750);
    m.Event_Open();
    recording_canvas a, b;
    m.Redraw(a);
    m.value.fill(5);
    m.Redraw(b);
    ASSERT_EQ(a.calls.size(), b.calls.size());
    for (std::size_t i = 0; i < a.calls.size(); ++i) {
        EXPECT_EQ(a.calls[i].op, b.calls[i].op);
        EXPECT_EQ(a.calls[i].y, b.calls[i].y);
        EXPECT_EQ(a.calls[i].color, b.calls[i].color);
    }
}

// Wherever the bridge is drawn, each scale label lies wholly inside it and every row keeps its label:
// the 94-point bridge of the device-link window (whose picture columns all fall outside), sizes in
// between, the full picture and wider.
TEST(Qzmeters, ScaleLabelsAreWholeInsideTheBridgeAtEverySize) {
    const char* labels[] = {"Clip", "-2.5dB", "-5dB", "-10dB", "-16dB", "-22dB", "-32dB", "-60dB"};
    struct size {
        int w, h;
    };
    for (const size s : {size{94, 750}, size{94, 400}, size{120, 750}, size{200, 750}, size{300, 750},
                         size{426, 750}, size{590, 750}, size{900, 500}}) {
        SCOPED_TRACE(::testing::Message() << s.w << " x " << s.h);
        const auto g = paint(s.w, s.h);
        std::vector<int> per_row(8, 0);
        for (const auto& t : g.all("text")) {
            if (t.color != rgb_white) continue;
            EXPECT_GE(t.x, 0) << t.text;
            EXPECT_LE(t.x + 6 * static_cast<int>(t.text.size()), s.w) << t.text;
            EXPECT_GT(t.y, 0) << t.text;
            EXPECT_LT(t.y, s.h) << t.text;
            for (int i = 0; i < 8; ++i)
                if (t.text == labels[i]) ++per_row[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_GE(per_row[static_cast<std::size_t>(i)], 1) << labels[i];
        // The channel names keep the surface's own font.
        EXPECT_EQ(g.font_size, 0);
    }
    // The 94-point bridge: the labels sit between the Ls and Rs bars (8 to 28 and 66 to 86), above
    // each tick.
    const auto narrow = paint(94, 750);
    for (const auto& t : narrow.all("text"))
        if (t.color == rgb_white) {
            EXPECT_GE(t.x, 28) << t.text;
            EXPECT_LE(t.x + 6 * static_cast<int>(t.text.size()), 66) << t.text;
        }
}
