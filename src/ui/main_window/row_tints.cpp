#include "main_window/row_tints.h"

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {

// `amount` of `hue` over `base`, channel by channel.
QColor mix(const QColor& base, const QColor& hue, double amount) {
    auto channel = [amount](int b, int h) { return static_cast<int>(std::lround(b + (h - b) * amount)); };
    return QColor(channel(base.red(), hue.red()), channel(base.green(), hue.green()),
                  channel(base.blue(), hue.blue()));
}

// A fifth of the red over a light base gives the soft tint clashes always had (255, 204, 204 over
// white), a third of the amber the findings' (255, 225, 166); a dark base takes 0.3 of either to show
// at all and still stays dark under light text.
double tint_amount(row_tint tint, const QPalette& palette) {
    if (palette.color(QPalette::Base).lightness() < 128) return 0.3;
    return tint == row_tint::finding ? 0.35 : 0.2;
}

double luminance(const QColor& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

} // namespace

QColor row_tint_hue(row_tint tint) {
    switch (tint) {
    case row_tint::finding:
        return QColor(255, 170, 0);
    case row_tint::clash:
        break;
    }
    return QColor(255, 0, 0);
}

QColor row_tint_background(row_tint tint, const QPalette& palette) {
    return mix(palette.color(QPalette::Base), row_tint_hue(tint), tint_amount(tint, palette));
}

QColor row_tint_selected(row_tint tint, const QPalette& palette, QPalette::ColorGroup group) {
    // Half way to a darker shade of the hue, under the palette's selected text; amber is light of itself
    // and takes a deeper shade to stay under light text.
    const int shade = tint == row_tint::finding ? 150 : 128;
    return mix(palette.color(group, QPalette::Highlight), row_tint_hue(tint).darker(shade), 0.5);
}

double contrast_ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace orvel
