#include "device_link/front_panel_view.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "base/dispatch.h"
#include "link/front_panel_group.h"
#include "link/panel_layout.h"

#include "common/control_binders.h"
#include "common/qt_text.h"
#include "common/qzkey_widget.h"
#include "device_link/qzmeters_widget.h"
#include "device_link/shape_widget.h"

namespace orvel {

namespace {

// The panel's grey rectangle starts here; the page keeps at least this much room above and left of it.
constexpr int panel_left = 19;
constexpr int panel_top = 27;
constexpr int min_inset = 2;

class front_panel_page : public QWidget {
public:
    front_panel_page() {
        setObjectName(QStringLiteral("key_panel_page"));
        setAccessibleName(QStringLiteral("Front panel"));
    }

    /// Adds an element placed by the panel's layout entry `name`.
    template <class W> W* place(W* w, std::string_view name) {
        placed_.emplace_back(w, panel_place_of(name));
        w->setFixedSize(placed_.back().second.width, placed_.back().second.height);
        return w;
    }

    /// Window point (x, y) of the panel in this page's coordinates.
    QPoint from_window(int x, int y) const { return {x - offset_.x(), y - offset_.y()}; }

    /// The element that takes the page's width right of its place (the meter bridge): never narrower
    /// than its layout entry, so the page shows no empty band beside it.
    void stretch_to_right(QWidget* w) { stretched_ = w; }

    QSize minimumSizeHint() const override {
        int right = 0;
        int bottom = 0;
        for (const auto& [w, p] : placed_) {
            right = std::max(right, p.left + p.width);
            bottom = std::max(bottom, p.top + p.height);
        }
        return {right - (panel_left - min_inset) + min_inset, bottom - (panel_top - min_inset) + min_inset};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void showEvent(QShowEvent* e) override {
        relayout();
        QWidget::showEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        relayout();
        QWidget::resizeEvent(e);
    }
    void moveEvent(QMoveEvent* e) override {
        relayout();
        QWidget::moveEvent(e);
    }

private:
    void relayout() {
        // Measured from the window's contents: inside a scroll area, not from where it has scrolled to.
        QWidget* root = window();
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("orvel_content")) {
                root = w;
                break;
            }
        const QPoint origin = root ? mapTo(root, QPoint(0, 0)) : QPoint(0, 0);
        offset_ = {std::min(origin.x(), panel_left - min_inset), std::min(origin.y(), panel_top - min_inset)};
        for (auto& [w, p] : placed_) {
            w->move(from_window(p.left, p.top));
            if (w == stretched_) w->setFixedWidth(std::max(p.width, width() - w->x() - min_inset));
        }
    }

    QPoint offset_;
    std::vector<std::pair<QWidget*, panel_place>> placed_;
    QWidget* stretched_ = nullptr;
};

QLabel* spl_label(QWidget* parent, label& control, int pixel_size) {
    auto* w = new QLabel(parent);
    w->setObjectName(q(control.name()));
    bind_label(w, control);
    QFont f = w->font();
    f.setPixelSize(pixel_size);
    f.setBold(true);
    w->setFont(f);
    w->setAlignment(Qt::AlignCenter);
    w->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background: transparent;"));
    return w;
}

/// The function pop-up: refilled from the model each time the model shows it; a choice goes to the
/// model, and a pop-up closed without one tells the model so.
void make_popup(front_panel_page* page, front_panel_group& panel, platform& plat) {
    auto* menu = new QMenu(page);
    menu->setObjectName(q(panel.pu.name()));
    menu->setAccessibleName(QStringLiteral("Key function"));
    menu->setMinimumWidth(pu_width);
    QPointer<QMenu> guard(menu);
    panel.pu_open.connect([guard, page, &panel, &plat] {
        if (!guard) return;
        guard->clear();
        QAction* selected = nullptr;
        for (int i = 0; i < panel.pu.row_count(); ++i) {
            auto* a = guard->addAction(q(panel.pu.row(i)));
            a->setCheckable(true);
            a->setChecked(i == panel.pu.list_index());
            if (a->isChecked()) selected = a;
            QObject::connect(a, &QAction::triggered, guard.data(),
                             [&panel, &plat, i] { dispatch(plat, [&] { panel.pu_choose(i); }); });
        }
        guard->popup(page->mapToGlobal(page->from_window(panel.pu_left(), panel.pu_top())));
        if (selected) guard->setActiveAction(selected);
    });
    panel.pu.changed.connect([guard, &panel] {
        if (guard && !panel.pu.visible() && guard->isVisible()) guard->hide();
    });
    // A chosen entry is reported after the menu hides; look once the event has run its course.
    QObject::connect(
        menu, &QMenu::aboutToHide, menu,
        [guard, &panel, &plat] {
            if (guard && !guard->isVisible() && panel.pu.visible())
                dispatch(plat, [&] { panel.pu_dismiss(); });
        },
        Qt::QueuedConnection);
}

} // namespace

QWidget* make_front_panel(front_panel_group& panel, platform& plat) {
    auto* page = new front_panel_page;
    auto key = [&](qzkey& k) {
        // The model opened its keys when it built the panel.
        page->place(new qzkey_widget(k, plat, page, false, false), k.name());
    };
    page->place(new shape_widget(panel.Rectangle1, page), "Rectangle1")
        ->setAccessibleName(QStringLiteral("Panel"));
    for (int i = 0; i < 6; ++i)
        key(panel.ind1(i));
    for (int i = 0; i < 6; ++i)
        key(panel.kin(i));
    page->place(new shape_widget(panel.Rectangle2, page), "Rectangle2")
        ->setAccessibleName(QStringLiteral("SPL read-out"));
    page->place(spl_label(page, panel.lspl_value, 72), "lspl_value");
    page->place(spl_label(page, panel.lspl_unit, 22), "lspl_unit");
    for (int i = 0; i < ukey_count; ++i)
        if (i != 13) key(panel.ukey(i));
    page->place(new shape_widget(panel.Oval1, page), "Oval1")->setAccessibleName(QStringLiteral("Knob"));
    page->place(new shape_widget(panel.Oval2, page), "Oval2")
        ->setAccessibleName(QStringLiteral("Knob centre"));
    key(panel.ukey(13));
    key(panel.kdim);
    key(panel.kmute);

    auto* bank = page->place(new QPushButton(page), "kbank");
    bank->setObjectName(q(panel.kbank.name()));
    bank->setAutoDefault(false);
    bank->setFocusPolicy(Qt::NoFocus);
    bind_button(bank, panel.kbank, plat);

    auto* status = page->place(new QLabel(page), "Lkbd");
    status->setObjectName(q(panel.Lkbd.name()));
    status->setAccessibleDescription(QStringLiteral("Last key event"));
    // It sits on the grey panel, not on the window: dark text reads there in any theme.
    status->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0); background: transparent;"));
    bind_label(status, panel.Lkbd);
    // Read by its text, or by what it is for while it has none.
    QPointer<QLabel> status_guard(status);
    auto name_status = [status_guard, &panel] {
        if (status_guard)
            status_guard->setAccessibleName(panel.Lkbd.text().empty() ? QStringLiteral("Last key event")
                                                                      : q(panel.Lkbd.text()));
    };
    panel.Lkbd.changed.connect(name_status);
    name_status();

    page->stretch_to_right(page->place(new qzmeters_widget(panel.qzmeters1, plat, page), "qzmeters1"));
    make_popup(page, panel, plat);
    return page;
}

} // namespace orvel
