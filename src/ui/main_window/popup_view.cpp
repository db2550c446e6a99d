#include "main_window/popup_view.h"

#include <QAction>
#include <QMenu>

#include "base/dispatch.h"
#include "app/main_window.h"
#include "app/popupw.h"

namespace orvel {

void install_popup_view(main_window& model, QWidget* main_widget) {
    auto* menu = new QMenu(main_widget);
    menu->setObjectName(QStringLiteral("popupw"));

    model.popup_opened.connect([&model, menu] {
        const auto& p = model.popup_window();
        menu->clear();
        menu->setTitle(QString::fromStdString(p.window.title()));
        menu->addSection(menu->title());
        QAction* selected = nullptr;
        for (int i = 0; i < p.pop.row_count(); ++i) {
            QAction* a = menu->addAction(QString::fromStdString(p.pop.row(i)));
            a->setData(i);
            if (i == p.pop.list_index()) selected = a;
        }
        menu->popup(QPoint(p.left, p.top));
        if (selected) menu->setActiveAction(selected);
    });

    // The menu hides before it reports the chosen item, so a choice arrives after the cancel; the
    // cancelled window stays with the model until "Assign" closes it.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [&model] {
        dispatch(model.plat(), [&] {
            auto& p = model.popup_window();
            if (p.window.visible()) p.kcancel_Action();
        });
    });
    QObject::connect(menu, &QMenu::triggered, menu, [&model](QAction* a) {
        if (!a->data().isValid()) return;
        dispatch(model.plat(), [&] {
            auto& p = model.popup_window();
            p.pop.set_list_index(a->data().toInt());
            p.kassign_Action();
        });
    });
}

} // namespace orvel
