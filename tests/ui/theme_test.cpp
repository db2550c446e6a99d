// The light and dark themes: text reads on every surface the editor draws it on (the accessibility
// guidelines' 4.5 to 1), marked rows included; check boxes and radio buttons, ticked or not, stand
// out from what is round them (3 to 1); and View > Theme applies and keeps the choice.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

#include "files/config.h"
#include "files/window_places.h"

#include "common/theme.h"
#include "main_window/row_tints.h"

using namespace orvel;

// QTEST_MAIN runs these slots in order under one application. The last slot changes the
// application palette and the config, and it empties config's parray both before and after it
// runs.
class theme_test : public QObject {
    Q_OBJECT

private slots:
    // Each text colour is checked against the background it is drawn on, in both palettes, against
    // 4.5 to 1. The marked-row backgrounds come from row_tint_background and row_tint_selected, so
    // a change to either tint is caught here as well as a palette change.
    void textReadsInBothPalettes() {
        for (const auto& [name, p] :
             {std::pair{"light", light_palette()}, std::pair{"dark", dark_palette()}}) {
            // Each case holds a label for the failure message and the two colours compared.
            const struct {
                const char* what;
                QColor text, background;
            } pairs[] = {
                {"text on a page", p.color(QPalette::Text), p.color(QPalette::Base)},
                {"text on the window", p.color(QPalette::WindowText), p.color(QPalette::Window)},
                {"a button's caption", p.color(QPalette::ButtonText), p.color(QPalette::Button)},
                {"a selected row", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)},
                {"a tip", p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase)},
                {"a clash row", p.color(QPalette::Text), row_tint_background(row_tint::clash, p)},
                {"a selected clash row", p.color(QPalette::HighlightedText),
                 row_tint_selected(row_tint::clash, p, QPalette::Active)},
                {"a finding row", p.color(QPalette::Text), row_tint_background(row_tint::finding, p)},
                {"a selected finding row", p.color(QPalette::HighlightedText),
                 row_tint_selected(row_tint::finding, p, QPalette::Active)},
                // The last key event sits on the grey panel in black, whatever the theme.
                {"the panel's status", QColor(0, 0, 0), QColor(127, 127, 127)},
            };
            // QVERIFY2 stops the test at the first failing pair. Its message gives the palette
            // name, the pair and the ratio reached, for example "dark: a tip at 3.2".
            for (const auto& pair : pairs)
                QVERIFY2(contrast_ratio(pair.text, pair.background) >= 4.5,
                         qPrintable(QStringLiteral("%1: %2 at %3")
                                        .arg(QLatin1String(name), QLatin1String(pair.what))
                                        .arg(contrast_ratio(pair.text, pair.background))));
            // A marked row still stands out from an unmarked one, and the two marks from each other.
            QVERIFY(row_tint_background(row_tint::clash, p) != p.color(QPalette::Base));
            QVERIFY(row_tint_background(row_tint::finding, p) != p.color(QPalette::Base));
            QVERIFY(row_tint_background(row_tint::finding, p) != row_tint_background(row_tint::clash, p));
        }
        // This pins contrast_ratio to the guidelines' scale: black on white is its top value, 21.
        // QCOMPARE compares doubles with a fuzzy comparison, so rounding does not fail it.
        QCOMPARE(contrast_ratio(Qt::black, Qt::white), 21.0);
    }

    // Each indicator drawn as the application's style draws it, on the colour round it: some pixel of
    // it (its outline) differs from that colour by 3 to 1 at least.
    void componentsStandOutInBothPalettes() {
        // This runs before the style is fetched, so the pointer taken next is the style that
        // use_component_style leaves in place, and the pixels tested are the ones it draws.
        use_component_style();
        QStyle* style = QApplication::style();
        for (const auto& [name, p] :
             {std::pair{"light", light_palette()}, std::pair{"dark", dark_palette()}}) {
            // Each case gives the primitive to draw, the palette role it sits on, and whether it
            // is ticked.
            const struct {
                const char* what;
                QStyle::PrimitiveElement element;
                QPalette::ColorRole around;
                QStyle::State state;
            } components[] = {
                {"a check box", QStyle::PE_IndicatorCheckBox, QPalette::Window, QStyle::State_Off},
                {"a ticked check box", QStyle::PE_IndicatorCheckBox, QPalette::Window, QStyle::State_On},
                {"a check box in a page", QStyle::PE_IndicatorItemViewItemCheck, QPalette::Base,
                 QStyle::State_Off},
                {"a ticked check box in a page", QStyle::PE_IndicatorItemViewItemCheck, QPalette::Base,
                 QStyle::State_On},
                {"a radio button", QStyle::PE_IndicatorRadioButton, QPalette::Window, QStyle::State_Off},
            };
            for (const auto& c : components) {
                const QColor around = p.color(c.around);
                // RGB32 has no alpha. The fill makes every pixel the style leaves untouched score
                // 1 against the surrounding colour, so only drawn pixels can reach 3.
                QImage image(24, 24, QImage::Format_RGB32);
                image.fill(around);
                // Each kind with the option its widget draws it with.
                QStyleOptionButton button;
                QStyleOptionViewItem cell;
                // The reference binds to the view-item option for the item-view check and to the
                // button option for every other element. Both objects live for the whole loop
                // body, so the reference stays valid while drawPrimitive runs.
                QStyleOption& option = c.element == QStyle::PE_IndicatorItemViewItemCheck
                                           ? static_cast<QStyleOption&>(cell)
                                           : static_cast<QStyleOption&>(button);
                option.palette = p;
                // A 14 by 14 square at (4, 4) ends at 18, which leaves a 4 to 6 pixel margin
                // inside the 24 by 24 image, so an outline drawn on the square's edge still lands
                // on the image.
                option.rect = QRect(4, 4, 14, 14);
                option.state = QStyle::State_Enabled | c.state;
                // checkState is set on cell in every case; it has an effect only when option
                // refers to cell.
                cell.checkState = c.state == QStyle::State_On ? Qt::Checked : Qt::Unchecked;
                {
                    // The painter lives in its own block so that it ends, and its painting is
                    // finished, before the pixels are read.
                    QPainter painter(&image);
                    style->drawPrimitive(c.element, &option, &painter);
                }
                // The search starts at 1.0, the ratio of a colour with itself, and keeps the
                // largest ratio of any pixel. One pixel of the outline at 3 to 1 is enough to
                // pass.
                double best = 1.0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        best = std::max(best, contrast_ratio(image.pixelColor(x, y), around));
                QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("%1: %2 at %3")
                                                     .arg(QLatin1String(name), QLatin1String(c.what))
                                                     .arg(best)));
            }
            // The outline colour itself is checked against both backgrounds, whatever the style
            // does with it.
            QVERIFY(contrast_ratio(component_outline(p), p.color(QPalette::Base)) >= 3.0);
            QVERIFY(contrast_ratio(component_outline(p), p.color(QPalette::Window)) >= 3.0);
        }
    }

    // With parray emptied, no theme is stored, so the menu must start with "System" ticked. It is
    // emptied again at the end so that no theme choice is left behind.
    void themeMenuAppliesAndKeepsTheChoice() {
        config::instance().parray.fill({});
        QMenu view;
        add_theme_menu(&view);
        auto* dark = view.findChild<QAction*>(QStringLiteral("theme_dark"));
        auto* system = view.findChild<QAction*>(QStringLiteral("theme_system"));
        QVERIFY(dark && system);
        QVERIFY(system->isChecked());
        // Triggering Dark must do three things: apply the dark palette, store "Dark" under
        // theme_key, and read back as theme::dark.
        dark->trigger();
        QCOMPARE(QApplication::palette().color(QPalette::Base), dark_palette().color(QPalette::Base));
        QCOMPARE(config::getstring(theme_key), std::string("Dark"));
        QCOMPARE(stored_theme(), theme::dark);
        system->trigger();
        QCOMPARE(stored_theme(), theme::system);
        // For System, the test asks only that Base is no longer the dark palette's Base. The
        // system palette itself is not pinned, since it depends on the platform.
        QVERIFY(QApplication::palette().color(QPalette::Base) != dark_palette().color(QPalette::Base));
        config::instance().parray.fill({});
    }
};

QTEST_MAIN(theme_test)
#include "theme_test.moc"
