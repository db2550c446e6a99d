/*
 * Builds the desktop view of the device-link window model: a top-level widget holding, in a scroll
 * area, two tabbed pages (device list, command tabs, link log, network group and help text on the
 * first; the front panel on the second) and a status bar below. install_orvel_view connects the
 * model's window changes to a handler that sets title, width, place and visibility, and builds the
 * contents the first time the window is shown. Each widget is bound to its control; user actions
 * reach the model through dispatch on the platform. Callbacks reach widgets through QPointer, so a
 * signal after a widget is gone does nothing.
 */
#include "device_link/orvel_view.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "base/dispatch.h"
#include "base/text.h"
#include "files/file_dialogs.h"
#include "files/window_places.h"
#include "files/write_file.h"
#include "link/orvel_window.h"
#include "link/reply_parser.h"
#include "app/main_window.h"

#include "common/control_binders.h"
#include "common/qt_platform.h"
#include "common/qt_text.h"
#include "common/window_keeper.h"
#include "device_link/front_panel_view.h"
#include "device_link/lamp_widget.h"
#include "device_link/link_list_models.h"

namespace orvel {

namespace {

// Heights of the parts of the first page; the log and the help text take what is left.
constexpr int device_list_height = 150;
constexpr int command_tabs_height = 205;
constexpr int side_column_width = 300;

/// Writes the link log to a file the user picks, oldest line first, as it happened.
void save_log(const list_box& log, platform& plat) {
    // An empty path means the user cancelled; nothing is written.
    auto path = qzsr::save_file_as(plat, "Save Log", "Link log", "orvel-link.log");
    if (path.empty()) return;
    std::string text;
    // Row 0 is the newest line, so counting down from the last row writes the oldest first: rows
    // 0, 1, 2 are written as 2, 1, 0.
    for (int row = log.row_count(); row-- > 0;)
        text += log.row(row) + "\n";
    std::string why;
    // On failure the message names the path and, when the writer gives one, the reason in
    // parentheses.
    if (!files::write_file_atomic(path, text, &why))
        plat.message("Could not write the file " + path + (why.empty() ? "" : " (" + why + ")"),
                     message_kind::error);
}

/// No maximise button. Closing it from the desktop runs the model's Close handler, which
/// hides it.
class orvel_window_widget : public QWidget {
public:
    // CustomizeWindowHint limits the frame to the hints listed: title, system menu, minimise and
    // close buttons, with no maximise.
    orvel_window_widget(orvel_window& link, platform& plat, QWidget* parent)
        : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
          link_(link), main_plat_(plat) {
        // On the desktop, the window's questions, messages and file dialogs belong to it: parented to
        // it and centred on it, never hidden behind the main window.
        if (dynamic_cast<qt_platform*>(&plat)) {
            // Only a Qt platform gets a window-owned counterpart; with any other the window and
            // model share the main platform.
            own_plat_ = std::make_unique<qt_platform>();
            own_plat_->set_parent(this);
            link_.set_platform(*own_plat_);
        }
    }
    ~orvel_window_widget() override {
        // Hands the model back the main platform, so it keeps no reference to the one destroyed
        // with this widget.
        if (own_plat_) link_.set_platform(main_plat_);
    }

    /// The platform of the window's own dialogs.
    platform& plat() { return own_plat_ ? *own_plat_ : main_plat_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The desktop close is refused here; the window hides only when the model's handler makes
        // it invisible and the view follows.
        event->ignore();
        dispatch(plat(), [this] { link_.close(); });
    }

private:
    orvel_window& link_;
    platform& main_plat_;
    std::unique_ptr<qt_platform> own_plat_;
};

/// Announces the link window as a window: a plain top-level widget is otherwise a "client" area, which
/// screen readers pass over without naming.
QAccessibleInterface* window_factory(const QString& class_name, QObject* object) {
    // This widget has no Q_OBJECT of its own, so Qt reports it as a plain QWidget; the cast picks
    // it out from every other plain QWidget, which keeps Qt's default interface.
    if (class_name != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
    auto* w = dynamic_cast<orvel_window_widget*>(object);
    return w ? new QAccessibleWidget(w, QAccessible::Window) : nullptr;
}

/// Tabs with the panel's captions, one page each; the chosen tab follows the panel, and a tab the user
/// chooses goes to the panel's Change handler.
QTabWidget* make_tabs(QWidget* parent, link::tab_panel& panel, const std::vector<QWidget*>& pages,
                      std::function<void(int)> change, platform& plat) {
    auto* w = new QTabWidget(parent);
    w->setObjectName(q(panel.name()));
    w->setUsesScrollButtons(false);
    for (std::size_t i = 0; i < pages.size(); ++i)
        w->addTab(pages[i], i < panel.captions().size() ? q(panel.captions()[i]) : QString());
    QPointer<QTabWidget> guard(w);
    auto run = [guard, &panel] {
        if (!guard) return;
        // With signals held, setting the tab from the model does not report back to the Change
        // handler as a user choice.
        QSignalBlocker hold(guard.data());
        guard->setCurrentIndex(panel.value());
        guard->setVisible(panel.visible());
        guard->setEnabled(panel.enabled());
    };
    panel.changed.connect(run);
    run();
    QObject::connect(w, &QTabWidget::currentChanged, w,
                     [change, &plat](int t) { dispatch(plat, [&] { change(t); }); });
    return w;
}

/// Builds the widgets of one window model. It lives only while they are built: what the widgets keep
/// refers to the model and the platform, never to the builder.
class builder {
public:
    builder(orvel_window& link, platform& plat) : link_(link), plat_(plat) {}

    QWidget* first_page(QWidget* parent);

private:
    QPushButton* make_button(QWidget* parent, button& control);
    QLabel* make_label(QWidget* parent, label& control);
    /// A text field named for assistive technology by `name`: the text of its label or group.
    QLineEdit* make_field(QWidget* parent, text_field& control, const std::string& name);
    lamp_widget* make_lamp(QWidget* parent, link::lamp& control, const QString& name);
    QGroupBox* make_group(QWidget* parent, group_box& control);
    QTableView* make_device_list(QWidget* parent);
    QListView* make_log(QWidget* parent);
    QPlainTextEdit* make_help(QWidget* parent);

    QWidget* program_tab();
    QWidget* setup_tab();
    QWidget* address_tab();
    QWidget* device_name_tab();
    QWidget* trims_tab();

    orvel_window& link_;
    platform& plat_;
};

QPushButton* builder::make_button(QWidget* parent, button& control) {
    auto* w = new QPushButton(parent);
    w->setObjectName(q(control.name()));
    w->setAutoDefault(false);
    bind_button(w, control, plat_);
    return w;
}

QLabel* builder::make_label(QWidget* parent, label& control) {
    auto* w = new QLabel(parent);
    w->setObjectName(q(control.name()));
    bind_label(w, control);
    return w;
}

QLineEdit* builder::make_field(QWidget* parent, text_field& control, const std::string& name) {
    auto* w = new QLineEdit(parent);
    w->setObjectName(q(control.name()));
    w->setAccessibleName(q(name));
    bind_text_field(w, control, plat_);
    return w;
}

lamp_widget* builder::make_lamp(QWidget* parent, link::lamp& control, const QString& name) {
    auto* w = new lamp_widget(control, parent);
    w->setObjectName(q(control.name()));
    w->setAccessibleName(name);
    return w;
}

QGroupBox* builder::make_group(QWidget* parent, group_box& control) {
    auto* w = new QGroupBox(parent);
    w->setObjectName(q(control.name()));
    bind_group_box(w, control);
    return w;
}

QTableView* builder::make_device_list(QWidget* parent) {
    // The device list's table: row count and cells come from the control through
    // device_table_model, which batches its changes.
    link::column_list& list = link_.discovery.lb2;
    auto* w = new QTableView(parent);
    w->setObjectName(q(list.name()));
    w->setAccessibleName(QStringLiteral("Devices"));
    auto* model = new device_table_model(list, w);
    w->setModel(model);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setShowGrid(true);
    w->verticalHeader()->hide();
    // Thousands of units: rows of one fixed height, never measured one by one.
    w->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    w->horizontalHeader()->setStretchLastSection(false);
    w->horizontalHeader()->setHighlightSections(false);
    w->setWordWrap(false);

    QPointer<QTableView> guard(w);
    auto widths = [guard, &list] {
        if (!guard) return;
        // Widths come as a comma-separated list, e.g. "120, 80,,60" gives 120, 80 and 60 to
        // columns 0 to 2; empty parts are skipped, parts past the column count are ignored, and a
        // part that is not a number sets width 0.
        const QStringList parts = q(list.widths()).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int c = 0; c < list.column_count() && c < parts.size(); ++c)
            guard->setColumnWidth(c, parts[c].trimmed().toInt());
    };
    // The selection the model holds, once the view knows of its row.
    auto select = [guard, &list, model] {
        if (!guard) return;
        // Held so mirroring the model's selection does not come back as a click that selects a
        // unit.
        QSignalBlocker hold(guard->selectionModel());
        const int row = list.list_index();
        // Compared with the rows the view knows, not the list's: a selected row not yet passed on
        // stays unselected until after_flush runs this again.
        if (row >= 0 && row < model->rowCount()) {
            guard->selectionModel()->setCurrentIndex(
                model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            guard->selectionModel()->clear();
        }
    };
    model->after_flush = select;
    // Widths are applied again after each reset, as a reset may bring new columns.
    QObject::connect(model, &QAbstractItemModel::modelReset, w, widths);
    list.change.connect(select);
    list.changed.connect([guard, &list] {
        if (!guard) return;
        guard->setVisible(list.visible());
        guard->setEnabled(list.enabled());
    });
    widths();
    select();

    // A click, or moving the selection with the keys, selects a unit.
    auto click = [&link = link_, &plat = plat_](int row, int column) {
        // Clearing the selection makes the current index invalid, giving row -1: not a click.
        if (row < 0) return;
        dispatch(plat, [&] { link.discovery.lb2_CellClick(row, column); });
    };
    // Clicking the row already current emits no currentChanged, hence the clicked connection too;
    // a click that moves the current row reaches the model by both.
    QObject::connect(w->selectionModel(), &QItemSelectionModel::currentChanged, w,
                     [click](const QModelIndex& now, const QModelIndex&) { click(now.row(), now.column()); });
    QObject::connect(w, &QTableView::clicked, w,
                     [click](const QModelIndex& i) { click(i.row(), i.column()); });

    // The serial, as the 20 hex digits orvelctl --unit takes.
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w, &QWidget::customContextMenuRequested, w, [guard, &list](const QPoint& at) {
        if (!guard) return;
        const QModelIndex index = guard->indexAt(at);
        // Only a row the list still holds, since the view may lag behind an emptied list.
        if (!index.isValid() || index.row() >= list.row_count()) return;
        QMenu menu(guard);
        QAction* copy = menu.addAction(QStringLiteral("Copy Serial"));
        if (menu.exec(guard->viewport()->mapToGlobal(at)) == copy)
            QGuiApplication::clipboard()->setText(q(text::serial_digits(list.cell(index.row(), 6))));
    });
    return w;
}

QListView* builder::make_log(QWidget* parent) {
    list_box& log = link_.transport.Listbox1;
    auto* w = new QListView(parent);
    w->setObjectName(q(log.name()));
    w->setAccessibleName(QStringLiteral("Link log"));
    w->setUniformItemSizes(true);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* model = new log_list_model(log, w);
    w->setModel(model);

    QPointer<QListView> guard(w);
    // The selected lines, top to bottom as shown, one a line.
    auto selected_text = [guard] {
        // Rows come in the order they were selected; sorting gives the order shown.
        QModelIndexList rows = guard->selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        QStringList lines;
        for (const auto& i : rows)
            lines << i.data().toString();
        return lines.join(QLatin1Char('\n'));
    };
    auto copy = new QAction(QStringLiteral("Copy"), w);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies only while the log has focus, not elsewhere in the window.
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, w, [guard, selected_text] {
        if (guard) QGuiApplication::clipboard()->setText(selected_text());
    });
    w->addAction(copy);
    auto save = new QAction(QStringLiteral("Save Log..."), w);
    QObject::connect(save, &QAction::triggered, w,
                     [&log, &plat = plat_] { dispatch(plat, [&] { save_log(log, plat); }); });
    w->addAction(save);
    // A right-click shows the two actions added above, Copy and Save Log.
    w->setContextMenuPolicy(Qt::ActionsContextMenu);
    return w;
}

QPlainTextEdit* builder::make_help(QWidget* parent) {
    label& help = link_.TextArea1;
    auto* w = new QPlainTextEdit(parent);
    w->setObjectName(q(help.name()));
    w->setAccessibleName(QStringLiteral("Help"));
    w->setReadOnly(true);
    QPointer<QPlainTextEdit> guard(w);
    auto run = [guard, &help] {
        if (!guard) return;
        guard->setVisible(help.visible());
        // The text is set only when it differs, so a change of visibility alone keeps the user's
        // scroll position and selection.
        if (guard->toPlainText() != q(help.text())) guard->setPlainText(q(help.text()));
    };
    help.changed.connect(run);
    run();
    return w;
}

QWidget* builder::program_tab() {
    auto& commands = link_.commands;
    auto& discovery = link_.discovery;
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->addWidget(make_button(tab, discovery.ksend), 0, 0);
    struct row {
        button& b;
        link::lamp& lamp;
    };
    // Command rows start below the send button in row 0.
    int r = 1;
    for (row x : {row{commands.ksetzorio, commands.led1}, row{commands.ksetzorname, commands.led2},
                  row{commands.kpallet, commands.led3}}) {
        grid->addWidget(make_button(tab, x.b), r, 0);
        // The lamp says whether the unit acknowledged what its button sent.
        grid->addWidget(make_lamp(tab, x.lamp, q(x.b.caption()).trimmed() + QStringLiteral(" acknowledged")),
                        r, 1);
        ++r;
    }

    auto* group = make_group(tab, discovery.ip_group);
    auto* box = new QHBoxLayout(group);
    box->addWidget(make_field(group, discovery.ip1, discovery.ip_group.caption()), 1);
    box->addWidget(make_lamp(group, discovery.led_ip, QStringLiteral("Address valid")));
    // The group takes rows 0 and 1 of column 3; column 2 stays empty and stretches, pushing the
    // group to the right.
    grid->addWidget(group, 0, 3, 2, 1, Qt::AlignTop);
    grid->setColumnMinimumWidth(0, 190);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(3, 240);
    // The row after the last button stretches so the rows stay at the top.
    grid->setRowStretch(r, 1);
    return tab;
}

QWidget* builder::setup_tab() {
    auto& commands = link_.commands;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(make_label(tab, commands.Label6));
    auto* row = new QHBoxLayout;
    for (button* b : {&commands.getqzc, &commands.putqzc, &commands.BevelButton3})
        row->addWidget(make_button(tab, *b));
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return tab;
}

QWidget* builder::address_tab() {
    auto& unit = link_.unit;
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    // Saved values on the left, what SetIP+Name sends on the right.
    auto* last_ip = make_label(tab, unit.lastip);
    // The description is the label's text when the tab is built; later changes to the label do not
    // reach it.
    last_ip->setAccessibleDescription(q(unit.Label1.text()));
    auto* last_name = make_label(tab, unit.lastname);
    last_name->setAccessibleDescription(q(unit.Label2.text()));
    grid->addWidget(make_label(tab, unit.Label1), 0, 0);
    grid->addWidget(last_ip, 0, 1);
    grid->addWidget(make_label(tab, unit.Label2), 1, 0);
    grid->addWidget(last_name, 1, 1);
    grid->addWidget(make_button(tab, unit.kcopy), 2, 0, 1, 2, Qt::AlignLeft);

    grid->addWidget(make_label(tab, unit.Label3), 0, 3);
    grid->addWidget(make_field(tab, unit.orvelip, unit.Label3.text()), 0, 4);
    grid->addWidget(make_label(tab, unit.Label4), 1, 3);
    grid->addWidget(make_field(tab, unit.Tunit, unit.Label4.text()), 1, 4);
    grid->addWidget(make_label(tab, unit.Label5), 2, 3);
    grid->addWidget(make_field(tab, unit.tpassword, unit.Label5.text()), 2, 4);
    grid->addWidget(make_button(tab, unit.ksetip), 3, 4, Qt::AlignLeft);
    grid->setColumnMinimumWidth(1, 120);
    // Column 2 holds nothing: a gap between the saved values and the fields.
    grid->setColumnMinimumWidth(2, 40);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4, 1);
    return tab;
}

QWidget* builder::device_name_tab() {
    auto& commands = link_.commands;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* group = make_group(tab, commands.tavix_group);
    (new QHBoxLayout(group))
        ->addWidget(make_field(group, commands.TextField1, commands.tavix_group.caption()));
    group->setFixedWidth(320);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addWidget(make_button(tab, commands.BevelButton4));
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return tab;
}

QWidget* builder::trims_tab() {
    auto& commands = link_.commands;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    for (button* b : {&commands.krecalltrims, &commands.ksettrims, &commands.kresettrims})
        row->addWidget(make_button(tab, *b));
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return tab;
}

QWidget* builder::first_page(QWidget* parent) {
    auto& transport = link_.transport;
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* devices = make_device_list(page);
    // Device list and command tabs have fixed heights; the row with the log and side column takes
    // the rest.
    devices->setFixedHeight(device_list_height);
    layout->addWidget(devices);

    // Which unit the commands go to.
    auto* selected = make_label(page, link_.discovery.lselected);
    selected->setTextInteractionFlags(Qt::TextSelectableByMouse);
    selected->setAccessibleDescription(QStringLiteral("Selected unit"));
    layout->addWidget(selected);

    // The pages are added in this order; the model's tab index counts in it.
    auto* commands = make_tabs(
        page, link_.commands.TabPanel3,
        {program_tab(), setup_tab(), address_tab(), device_name_tab(), trims_tab()},
        [&link = link_](int t) { link.commands.TabPanel3_Change(t); }, plat_);
    commands->setAccessibleName(QStringLiteral("Commands"));
    commands->setFixedHeight(command_tabs_height);
    layout->addWidget(commands);

    auto* bottom = new QHBoxLayout;
    auto* log_column = new QVBoxLayout;
    log_column->addWidget(make_log(page), 1);
    auto* log_buttons = new QHBoxLayout;
    log_buttons->addWidget(make_button(page, transport.BevelButton1));
    log_buttons->addStretch(1);
    // This button is the window model's own, not the transport's.
    log_buttons->addWidget(make_button(page, link_.BevelButton2));
    log_column->addLayout(log_buttons);
    bottom->addLayout(log_column, 1);

    auto* side = new QVBoxLayout;
    auto* net_group = make_group(page, transport.net_group);
    auto* net_grid = new QGridLayout(net_group);
    auto* net = new QComboBox(net_group);
    net->setObjectName(q(transport.net.name()));
    net->setAccessibleName(q(transport.net_group.caption()));
    bind_popup_menu(net, transport.net, plat_);
    auto* local = make_label(net_group, transport.localaddress);
    local->setAccessibleDescription(QStringLiteral("Computer Address"));
    net_grid->addWidget(net, 0, 0);
    net_grid->addWidget(make_button(net_group, transport.scan), 0, 1);
    net_grid->addWidget(local, 1, 0, 1, 2);
    net_grid->setColumnStretch(0, 1);
    side->addWidget(net_group);
    side->addWidget(make_help(page), 1);
    auto* side_widget = new QWidget(page);
    side->setContentsMargins(0, 0, 0, 0);
    side_widget->setLayout(side);
    side_widget->setFixedWidth(side_column_width);
    bottom->addWidget(side_widget);
    layout->addLayout(bottom, 1);
    return page;
}

} // namespace

void install_orvel_view(main_window& model, QWidget* main_widget) {
    orvel_window& link = model.link_window();

    // Installed on the first call only, however often a view is installed.
    static const bool factory_installed = [] {
        QAccessible::installFactory(window_factory);
        return true;
    }();
    (void)factory_installed;
    // Parented to the main widget but a window of its own, so it is deleted with the main widget.
    auto* window = new orvel_window_widget(link, model.plat(), main_widget);
    // The window's own platform on the desktop, so dialogs of every control belong to this window.
    platform& plat = window->plat();
    window->setObjectName(QStringLiteral("orvel"));
    // A size for the window before any placement; place_window sets the real one when it is first
    // shown.
    window->resize(link.width(), orvel_view_height);

    // The window model lives from start-up, hidden; its controls are built the first time it is shown,
    // so a start without the device link never pays for them. They draw the model as it is then.
    auto build_contents = [window, &link, &plat] {
        builder build(link, plat);
        // The pages keep their layout at any window size: below it, the window scrolls.
        auto* scroll = new QScrollArea(window);
        scroll->setObjectName(QStringLiteral("orvel_scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The content fills the viewport but never shrinks below its minimum size; below that,
        // scroll bars appear.
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        // front_panel_page looks for this name to measure its panel from the content, not from the
        // scrolled viewport.
        content->setObjectName(QStringLiteral("orvel_content"));
        auto* keys = make_front_panel(link.panel, plat);
        // The second page is the front panel, made above before the first page.
        auto* pages = make_tabs(
            content, link.TabPanel2, {build.first_page(content), keys},
            [&link](int t) { link.TabPanel2_Change(t); }, plat);
        pages->setAccessibleName(QStringLiteral("Pages"));
        auto* content_layout = new QVBoxLayout(content);
        content_layout->setContentsMargins(4, 4, 4, 4);
        content_layout->addWidget(pages);
        scroll->setWidget(content);

        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(scroll, 1);
        // The status line, below the scrolled pages, always in sight.
        auto* status = new QStatusBar(window);
        status->setObjectName(QStringLiteral("status"));
        // No grip: the window frame resizes the window.
        status->setSizeGripEnabled(false);
        auto* status_text = new QLabel(status);
        status_text->setObjectName(q(link.discovery.lstatus.name()));
        status_text->setAccessibleName(QStringLiteral("Status"));
        bind_label(status_text, link.discovery.lstatus);
        status->addWidget(status_text, 1);
        layout->addWidget(status);
    };

    QPointer<QWidget> guard(window);
    // Shared so every copy of the handler compares with the same last width.
    auto shown_width = std::make_shared<int>(link.width());
    auto apply = [guard, &link, shown_width, build_contents] {
        if (!guard) return;
        guard->setWindowTitle(QString::fromStdString(link.window.title()));
        // The model sets the width for each page; the height stays the user's.
        if (*shown_width != link.width()) {
            *shown_width = link.width();
            // A new width from the model while shown is applied now, with the user's height, kept
            // inside the screen.
            fit_window_to_screen(guard, QSize(link.width(), guard->height()));
        }
        // Nothing more when the widget already matches the model's visibility.
        if (guard->isVisible() == link.window.visible()) return;
        if (link.window.visible()) {
            // The window has no layout until its contents are built, so they are built once, on
            // the first show.
            if (!guard->layout()) build_contents();
            // Opened where it was last, at the page's width, inside the screen.
            place_window(guard, link_window_place_key, QSize(link.width(), orvel_view_height));
            // place_window restores the last run's size; the width is then set again to the
            // current page's.
            fit_window_to_screen(guard, QSize(link.width(), guard->height()));
        } else {
            // The place is stored while the window is still showing, before it hides.
            remember_window_place(guard, link_window_place_key);
        }
        guard->setVisible(link.window.visible());
        if (link.window.visible()) {
            // Each show brings the window to the front and gives it focus, even over the main
            // window.
            guard->raise();
            guard->activateWindow();
        }
    };
    link.window.changed.connect(apply);
    // Applied once now, so a model already visible at start-up opens the window.
    apply();
}

} // namespace orvel
