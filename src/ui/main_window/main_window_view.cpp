#include "main_window/main_window_view.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/dispatch.h"
#include "pages/lbnotes.h"
#include "pages/trim_listbox.h"
#include "files/window_places.h"
#include "blocks/error_check.h"
#include "app/main_window.h"

#include "common/control_binders.h"
#include "common/flow_layout.h"
#include "common/qzkey_widget.h"
#include "common/window_keeper.h"
#include "device_link/orvel_view.h"
#include "main_window/clash_marks_watch.h"
#include "main_window/main_window_menus.h"
#include "main_window/page_table_model.h"
#include "main_window/page_table_view.h"
#include "main_window/popup_view.h"
#include "main_window/trim_view.h"
#include "pallet/pallet_view.h"
#include "port_map/names_view.h"

namespace orvel {

namespace {
constexpr int window_width = 1337;
constexpr int window_height = 618;
constexpr int side_column_width = 290;
constexpr int notes_height = 112;
// Small enough for any screen the editor is used on; below the preferred size the top row wraps onto
// a second line, and the page table and the lists scroll.
constexpr int min_width = 770;
constexpr int min_height = 520;
} // namespace

main_window_view::main_window_view(main_window& model, platform& plat, QWidget* parent)
    : QMainWindow(parent), model_(model), plat_(plat) {
    setObjectName(QStringLiteral("main"));
    // Resizable, with close and minimise buttons but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(min_width, min_height);
    place_window(this, main_window_place_key, QSize(window_width, window_height));

    clash_marks_ = new clash_marks_watch(model_.cfg(), tab_captions, this);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(4);
    outer->addWidget(build_top_row());

    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(build_tabs(), 1);
    auto* notes = new QListWidget(central);
    notes->setObjectName(QStringLiteral("lbnotes1"));
    notes->setFixedHeight(notes_height);
    notes->setSelectionMode(QAbstractItemView::NoSelection);
    notes->setFocusPolicy(Qt::NoFocus);
    bind_list_box(notes, model_.lbnotes1(), plat_);
    notes_ = notes;
    left->addWidget(notes);
    body->addLayout(left, 1);
    body->addWidget(build_error_column());
    outer->addLayout(body, 1);
    setCentralWidget(central);

    build_main_window_menus(*this, model_, plat_);
    bind_window(this, model_.window);

    install_names_view(model_, this);
    install_pallet_view(model_, this);
    install_popup_view(model_, this);
    install_orvel_view(model_, this);
    // File > Quit ends the program without closing the window first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { remember_places(); });

    // The recovery copy is written some seconds after the last change; the model decides when.
    auto* recovery = new QTimer(this);
    recovery->setObjectName(QStringLiteral("recovery_timer"));
    connect(recovery, &QTimer::timeout, this,
            [this] { dispatch(plat_, [this] { model_.recovery.recovery_timer_Action(); }); });
    recovery->start(500);

    // The status line says what the user should know but need not answer (why a typed value was
    // refused, a recovery copy that cannot be written); it takes room only while it says something.
    auto* typed = new QLabel(this);
    typed->setObjectName(QString::fromStdString(model_.statusline.name()));
    typed->setAccessibleName(QStringLiteral("Typed value status"));
    bind_label(typed, model_.statusline);
    statusBar()->addWidget(typed, 1);
    auto* status = new QLabel(this);
    status->setObjectName(QStringLiteral("recovery_status"));
    status->setAccessibleName(QStringLiteral("Status"));
    bind_label(status, model_.recovery.recovery_status);
    statusBar()->addWidget(status, 1);
    statusBar()->setSizeGripEnabled(false);
    const auto show_status = [bar = QPointer<QStatusBar>(statusBar()), status, typed] {
        if (bar) bar->setVisible(!status->text().isEmpty() || !typed->text().isEmpty());
    };
    show_status();
    model_.recovery.recovery_status.changed.connect(show_status);
    model_.statusline.changed.connect(show_status);
}

page_table_view* main_window_view::page_view(int page) const {
    if (page < 0 || page >= page_count) return nullptr;
    page_table_view* view = make_page_view(page);
    view->attach();
    return view;
}

page_table_view* main_window_view::make_page_view(int page) const {
    page_table_view*& view = pages_[static_cast<std::size_t>(page)];
    if (view) return view;
    QWidget* box = page_tabs_[static_cast<std::size_t>(page)];
    view = new page_table_view(model_.zorlb(page), plat_, box);
    view->page_model()->show_clash_marks(clash_marks_);
    fill_tab(box, view);
    return view;
}

void main_window_view::fill_tab(QWidget* box, QWidget* table) const {
    box->layout()->addWidget(table);
    // Tab reaches a table from the tab bar, however late the table was built.
    setTabOrder(tabs_->tabBar(), table);
    // A child added to a widget on screen stays hidden until it is shown itself.
    if (box->isVisible()) table->show();
}

void main_window_view::remember_places() {
    remember_window_place(this, main_window_place_key);
    if (auto* link = findChild<QWidget*>(QStringLiteral("orvel")); link && link->isVisible())
        remember_window_place(link, link_window_place_key);
}

void main_window_view::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (tabs_) fold_top_row();
}

void main_window_view::closeEvent(QCloseEvent* event) {
    // With unsaved changes the model asks first; Cancel, or a save that fails, keeps the window (and so
    // does a handler that fails: the edits are still here).
    bool close = false;
    dispatch(plat_, [&] { close = model_.close(); });
    if (close) {
        remember_places();
        event->accept();
    } else {
        event->ignore();
    }
}

QWidget* main_window_view::shared_slot(QWidget* parent, QWidget* first, QWidget* second) {
    auto* slot = new QWidget(parent);
    auto* grid = new QGridLayout(slot);
    grid->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {first, second}) {
        // Keep the slot as wide as its wider group even while both are hidden.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        grid->addWidget(w, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    }
    return slot;
}

QWidget* main_window_view::build_top_row() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("top_row"));
    top_row_ = row;
    // Two fixed slots, so no group moves when the tab changes: the format keys share the first with the
    // input group (never shown together), the output group shares the second with the downmix group.
    // The buttons keep to the right end; on a narrow window they, and then the second slot, move to a
    // line of their own rather than squeeze.
    auto* layout = new flow_layout(row, 6);
    layout->set_last_to_right(true);
    top_slots_[0] = shared_slot(row, build_format_group(), build_input_group());
    top_slots_[1] = shared_slot(row, build_output_group(), build_downmix_group());
    layout->addWidget(top_slots_[0]);
    layout->addWidget(top_slots_[1]);
    layout->addWidget(build_buttons());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    row->setSizePolicy(policy);
    return row;
}

QWidget* main_window_view::build_buttons() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    button* buttons[] = {&model_.BevelButton2, &model_.BevelButton3, &model_.BevelButton4, &model_.kwrite,
                         &model_.kclearall,    &model_.kclearpage,   &model_.kclearentry,  &model_.chkclash};
    buttons_grid_ = grid;
    for (button* b : buttons) {
        auto* w = new QPushButton(box);
        w->setObjectName(QString::fromStdString(b->name()));
        w->setMinimumWidth(104);
        bind_button(w, *b, plat_);
        buttons_.push_back(w);
    }
    lay_buttons(4);
    return box;
}

void main_window_view::lay_buttons(int per_line) {
    if (buttons_per_line_ == per_line) return;
    buttons_per_line_ = per_line;
    for (QWidget* w : buttons_)
        buttons_grid_->removeWidget(w);
    int i = 0;
    for (QWidget* w : buttons_) {
        buttons_grid_->addWidget(w, i / per_line, i % per_line);
        ++i;
    }
}

QWidget* main_window_view::build_tabs() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabPanel1"));
    tabs_->setUsesScrollButtons(true);
    // Each tab holds an empty box at first: a page's table is built the first time its tab is chosen
    // (the first page's at once), before the model hears of the change, so a start pays for one table
    // only. The trim list's table is built the same way.
    QWidget* trims = nullptr;
    for (int t = 0; t < tab_count; ++t) {
        auto* box = new QWidget(tabs_);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        if (t < page_count)
            page_tabs_[static_cast<std::size_t>(t)] = box;
        else
            trims = box;
        tabs_->addTab(box, QString::fromUtf8(tab_captions[static_cast<std::size_t>(t)]));
    }
    make_page_view(0);
    connect(tabs_, &QTabWidget::currentChanged, this, [this, trims](int t) {
        if (t >= 0 && t < page_count) {
            make_page_view(t);
        } else if (tabs_->widget(t) == trims && trims->layout()->isEmpty()) {
            fill_tab(trims, create_trim_view(model_.lb_trim(), plat_, trims));
        }
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int t) {
        dispatch(plat_, [&] { model_.TabPanel1_Change(t); });
        fold_top_row();
    });
    return tabs_;
}

void main_window_view::fold_top_row() {
    // The slots keep their size while the tab changes, so no group moves; only a tab that shows no
    // group at all ("Trims") gives their room to the page: the buttons go on one line, and the notes,
    // when there are none, go too.
    const bool any = model_.formats.fmtbox.visible() || model_.GBin.visible() || model_.GBout.visible() ||
                     model_.formats.GDmix.visible();
    for (QWidget* slot : top_slots_)
        if (slot) slot->setVisible(any);
    // One line of buttons only where the window is wide enough for it.
    int one_line = 0;
    for (QWidget* w : buttons_)
        one_line += std::max(w->sizeHint().width(), w->minimumWidth()) + buttons_grid_->horizontalSpacing();
    const bool wide = top_row_ && top_row_->width() >= one_line;
    lay_buttons(!any && wide ? static_cast<int>(buttons_.size()) : 4);
    if (notes_) notes_->setVisible(any || model_.lbnotes1().row_count() > 0);
}

void main_window_view::show_row(int page, int row) {
    QAbstractItemView* table = nullptr;
    if (page == blocks::port_map_page) {
        // The model has shown the port map's window.
        auto* names = findChild<QWidget*>(QStringLiteral("WM_names"));
        table = names ? names->findChild<QAbstractItemView*>(QStringLiteral("lb_names")) : nullptr;
    } else if (page >= 0 && page < tabs_->count()) {
        tabs_->setCurrentIndex(page);
        table = page < page_count ? static_cast<QAbstractItemView*>(page_view(page))
                                  : tabs_->widget(page)->findChild<QAbstractItemView*>();
    }
    if (!table || !table->model() || row < 0 || row >= table->model()->rowCount()) return;
    // A page's own selection follows its grid, which the model sets next; the others are set here.
    if (page < 0 || page >= page_count) {
        const QModelIndex at = table->model()->index(row, 0);
        table->setCurrentIndex(at);
        table->scrollTo(at);
    }
    table->setFocus(Qt::OtherFocusReason);
}

QWidget* main_window_view::build_error_column() {
    auto* column = new QWidget(this);
    column->setFixedWidth(side_column_width);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 22, 0, 0);
    layout->setSpacing(4);

    // The indicator sits above the list; its size belongs to this layout.
    model_.errors.kerror.set_size(side_column_width, 30);
    layout->addWidget(new qzkey_widget(model_.errors.kerror, plat_, column));

    auto* errors = new QListWidget(column);
    errors->setObjectName(QStringLiteral("errorlist"));
    errors->setAccessibleName(QStringLiteral("Error List"));
    // Each line whole, wrapped at the column's width (its tip holds it too); a double click or Return
    // goes to the page and row it names.
    errors->setWordWrap(true);
    errors->setTextElideMode(Qt::ElideNone);
    errors->setResizeMode(QListView::Adjust);
    errors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bind_list_box(errors, model_.errors.errorlist, plat_);
    connect(errors, &QListWidget::itemActivated, this, [this, errors](QListWidgetItem* item) {
        const int line = errors->row(item);
        dispatch(plat_, [&] { model_.errors.errorlist_Open(line); });
    });
    model_.errors.show_row.connect([guard = QPointer<main_window_view>(this)](int page, int row) {
        if (guard) guard->show_row(page, row);
    });
    layout->addWidget(errors, 1);

    auto* version = new QLabel(column);
    version->setObjectName(QStringLiteral("aversion1"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bind_label(version, model_.aversion1);
    layout->addWidget(version);
    return column;
}

} // namespace orvel
