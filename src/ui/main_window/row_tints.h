#pragma once
// The tints that mark whole rows of a page (a clash, and any later kind of mark), made from the
// palette in force so that they read in a light and in a dark theme alike: the mark's hue is mixed
// into the palette's own background, and the palette's text colour stays on top.
#include <QColor>
#include <QPalette>

namespace orvel {

enum class row_tint {
    clash,   ///< a router output used by more than one row: red
    finding, ///< a row the check has a finding on (and no clash): amber
};

/// The hue of a mark, before it is mixed into a palette.
QColor row_tint_hue(row_tint tint);
/// Background of a marked row that is not selected: the hue mixed into the palette's base colour.
QColor row_tint_background(row_tint tint, const QPalette& palette);
/// Selection colour of a marked row: the palette's selection colour mixed with the hue, so the mark
/// still reads while the row is selected.
QColor row_tint_selected(row_tint tint, const QPalette& palette, QPalette::ColorGroup group);

/// Contrast ratio of two colours as the accessibility guidelines define it: 1 (none) to 21.
double contrast_ratio(const QColor& a, const QColor& b);

} // namespace orvel
