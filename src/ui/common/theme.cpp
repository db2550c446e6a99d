/*
 * Builds the editor's palettes and style and switches between them. apply_theme installs the
 * outline style first and then sets the light, dark or captured desktop palette on the whole
 * application. add_theme_menu offers the three themes, with the stored one checked, and on a
 * choice applies the theme and stores its name through the preferences. stored_theme reads that
 * name back, case-insensitively. The desktop palette is captured on first use, so it must be read
 * before any palette of the editor's is set.
 */
#include "common/theme.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "files/config.h"
#include "files/window_places.h"

namespace orvel {

namespace {

struct role_colour {
    QPalette::ColorRole role;
    QColor colour;
};

// setColor(role, colour) sets every colour group. Only the three text roles then get a separate
// disabled colour.
QPalette make_palette(std::initializer_list<role_colour> colours, const QColor& disabled_text) {
    QPalette p;
    for (const auto& [role, colour] : colours)
        p.setColor(role, colour);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled_text);
    return p;
}

/// The desktop's style, with check boxes and radio buttons outlined so that an unticked one stands
/// out from what is round it (3 to 1) in any palette; the style's own outline is a shade of the
/// window colour, which all but vanishes on a dark one.
class component_style : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // The style's own indicator is drawn first, and the outline goes on top for check boxes and
    // radio buttons only.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) return;
        painter->save();
        painter->setPen(QPen(component_outline(option->palette), 1));
        painter->setBrush(Qt::NoBrush);
        if (element == PE_IndicatorRadioButton) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            // The half-pixel inset puts the 1-pixel antialiased circle on pixel centres, inside
            // the rectangle.
            painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            painter->setRenderHint(QPainter::Antialiasing, false);
            // Without antialiasing, a 1-pixel rectangle extends one pixel right and down, hence
            // the -1 adjustment.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

const QPalette& desktop_palette() {
    // Taken before the editor sets a palette of its own.
    static const QPalette palette = QApplication::palette();
    return palette;
}

} // namespace

// Example with integer halves: black text on white gives (127, 127, 127), and in the dark palette
// 232 and 35 give 133 in each channel.
QColor component_outline(const QPalette& p) {
    // Halfway between the text and the field: far enough from both the field and the window round it.
    const QColor text = p.color(QPalette::Text);
    const QColor base = p.color(QPalette::Base);
    return QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                  (text.blue() + base.blue()) / 2);
}

void use_component_style() {
    // Returns early when the style is already wrapped, so repeated calls never stack proxies.
    if (dynamic_cast<component_style*>(QApplication::style())) return;
    // Wraps a new instance of the current style, created by its name.
    QApplication::setStyle(new component_style(QStyleFactory::create(QApplication::style()->name())));
}

QPalette light_palette() {
    return make_palette({{QPalette::Window, QColor(239, 239, 239)},
                         {QPalette::WindowText, QColor(0, 0, 0)},
                         {QPalette::Base, QColor(255, 255, 255)},
                         {QPalette::AlternateBase, QColor(246, 246, 246)},
                         {QPalette::ToolTipBase, QColor(255, 255, 220)},
                         {QPalette::ToolTipText, QColor(0, 0, 0)},
                         {QPalette::PlaceholderText, QColor(110, 110, 110)},
                         {QPalette::Text, QColor(0, 0, 0)},
                         {QPalette::Button, QColor(239, 239, 239)},
                         {QPalette::ButtonText, QColor(0, 0, 0)},
                         {QPalette::BrightText, QColor(255, 255, 255)},
                         {QPalette::Light, QColor(255, 255, 255)},
                         {QPalette::Midlight, QColor(227, 227, 227)},
                         {QPalette::Mid, QColor(160, 160, 160)},
                         {QPalette::Dark, QColor(160, 160, 160)},
                         {QPalette::Shadow, QColor(105, 105, 105)},
                         {QPalette::Highlight, QColor(38, 110, 170)},
                         {QPalette::HighlightedText, QColor(255, 255, 255)},
                         {QPalette::Link, QColor(0, 80, 160)},
                         {QPalette::LinkVisited, QColor(110, 40, 140)}},
                        QColor(120, 120, 120));
}

QPalette dark_palette() {
    return make_palette({{QPalette::Window, QColor(50, 50, 52)},
                         {QPalette::WindowText, QColor(232, 232, 232)},
                         {QPalette::Base, QColor(35, 35, 37)},
                         {QPalette::AlternateBase, QColor(45, 45, 48)},
                         {QPalette::ToolTipBase, QColor(60, 60, 64)},
                         {QPalette::ToolTipText, QColor(232, 232, 232)},
                         {QPalette::PlaceholderText, QColor(150, 150, 150)},
                         {QPalette::Text, QColor(232, 232, 232)},
                         {QPalette::Button, QColor(60, 60, 64)},
                         {QPalette::ButtonText, QColor(232, 232, 232)},
                         {QPalette::BrightText, QColor(255, 255, 255)},
                         {QPalette::Light, QColor(90, 90, 94)},
                         {QPalette::Midlight, QColor(75, 75, 78)},
                         {QPalette::Mid, QColor(100, 100, 104)},
                         {QPalette::Dark, QColor(28, 28, 30)},
                         {QPalette::Shadow, QColor(15, 15, 15)},
                         {QPalette::Highlight, QColor(38, 102, 170)},
                         {QPalette::HighlightedText, QColor(255, 255, 255)},
                         {QPalette::Link, QColor(110, 170, 240)},
                         {QPalette::LinkVisited, QColor(190, 140, 230)}},
                        QColor(140, 140, 140));
}

// Both theme::system and any value outside the listed cases fall through to "System".
QString theme_name(theme t) {
    switch (t) {
    case theme::light:
        return QStringLiteral("Light");
    case theme::dark:
        return QStringLiteral("Dark");
    case theme::system:
        break;
    }
    return QStringLiteral("System");
}

// Only "light" or "dark", in any letter case, select those themes; any other stored text means the
// system theme.
theme stored_theme() {
    const QString stored = QString::fromStdString(config::getstring(theme_key));
    for (theme t : {theme::light, theme::dark})
        if (stored.compare(theme_name(t), Qt::CaseInsensitive) == 0) return t;
    return theme::system;
}

void apply_theme(theme t) {
    // Called before any setPalette below, so the first apply_theme captures the desktop's palette.
    const QPalette& desktop = desktop_palette();
    use_component_style();
    switch (t) {
    case theme::light:
        QApplication::setPalette(light_palette());
        break;
    case theme::dark:
        QApplication::setPalette(dark_palette());
        break;
    case theme::system:
        QApplication::setPalette(desktop);
        break;
    }
}

void add_theme_menu(QMenu* menu) {
    QMenu* sub = menu->addMenu(QStringLiteral("&Theme"));
    sub->setObjectName(QStringLiteral("theme_menu"));
    // Owned by the submenu. The exclusive group keeps one entry checked.
    auto* group = new QActionGroup(sub);
    group->setExclusive(true);
    // Read once when the menu is built; later changes show through the group's checking.
    const theme now = stored_theme();
    for (theme t : {theme::system, theme::light, theme::dark}) {
        QAction* a = sub->addAction(theme_name(t));
        a->setObjectName(QStringLiteral("theme_") + theme_name(t).toLower());
        a->setCheckable(true);
        a->setChecked(t == now);
        group->addAction(a);
        // The submenu is the context, so the connection ends when the submenu is destroyed.
        QObject::connect(a, &QAction::triggered, sub, [t] {
            apply_theme(t);
            remember_setting(theme_key, theme_name(t).toStdString());
        });
    }
}

} // namespace orvel
