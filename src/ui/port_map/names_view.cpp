#include "port_map/names_view.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>

#include "base/dispatch.h"
#include "files/window_places.h"
#include "app/main_window.h"
#include "app/wm_names.h"

#include "common/control_binders.h"
#include "common/grid_table_model.h"
#include "common/qt_text.h"
#include "common/window_keeper.h"

namespace orvel {

namespace {

/// How the port map reads as a table: the module boxes show their marks and no text; edited texts go
/// straight into the map, check marks change only through the window's click rule.
class names_access final : public grid_access {
public:
    explicit names_access(WM_names& names) : names_(names), map_(names.lb_names) {}
    int rows() const override { return map_.row_count(); }
    int columns() const override { return port_map::column_count; }
    std::string heading(int col) const override { return port_map::headings[static_cast<std::size_t>(col)]; }
    std::string text(int row, int col) const override {
        return is_check(row, col) ? std::string() : map_.cell(row, col);
    }
    alignment align(int col) const override { return port_map::column_alignment(col); }
    bool is_check(int row, int col) const override {
        return map_.cell_type_at(row, col) == cell_type::check_box;
    }
    bool checked(int row, int col) const override { return map_.cell_check(row, col); }
    bool editable(int, int col) const override { return port_map::column_editable(col); }
    bool store(int row, int col, const std::string& text) override {
        names_.lb_names_Edit(row, col, text);
        return true;
    }

private:
    WM_names& names_;
    port_map& map_;
};

/// The table of the window: widths in per cent of the width (the last column takes the rest), a click
/// runs the window's click rule, an editable cell starts editing on a click, headings never sort.
class names_table_view : public QTableView {
public:
    names_table_view(WM_names& names, platform& plat, QWidget* parent)
        : QTableView(parent), names_(names), plat_(plat) {
        setObjectName(QStringLiteral("lb_names"));
        setModel(new grid_table_model(std::make_unique<names_access>(names), names.lb_names.structure_changed,
                                      names.lb_names.cell_changed, &plat, this));
        setSortingEnabled(false);
        setShowGrid(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWordWrap(false);
        verticalHeader()->setVisible(false);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        horizontalHeader()->setSortIndicatorShown(false);
        horizontalHeader()->setHighlightSections(false);
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int col) { dispatch(plat_, [&] { names_.lb_names_SortColumn(col); }); });
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        fit_columns();
    }

    void mousePressEvent(QMouseEvent* event) override {
        QTableView::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) cell_click(event);
    }

    // The second press of a double click is one more click on the cell.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            cell_click(event);
        else
            QTableView::mouseDoubleClickEvent(event);
    }

private:
    void cell_click(QMouseEvent* event) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (!at.isValid()) return;
        dispatch(plat_, [&] { names_.lb_names_Click(at.row(), at.column()); });
        if (port_map::column_editable(at.column()) && at.row() < names_.lb_names.row_count())
            edit(at, QAbstractItemView::AllEditTriggers, nullptr);
    }

    void fit_columns() {
        const QStringList widths = QString::fromLatin1(port_map::column_widths).split(QLatin1Char(','));
        const int total = viewport()->width();
        int used = 0;
        for (int col = 0; col < port_map::column_count - 1; ++col) {
            QString w = col < widths.size() ? widths[col].trimmed() : QString();
            w.chop(w.endsWith(QLatin1Char('%')) ? 1 : 0);
            int px = total * w.toInt() / 100;
            // The port labels are fixed texts ("Madi 2/Hotlink"): their column shows them whole.
            if (col == port_map::col_port) px = std::max(px, sizeHintForColumn(col));
            horizontalHeader()->resizeSection(col, px);
            used += px;
        }
        horizontalHeader()->resizeSection(port_map::column_count - 1, std::max(total - used, 20));
    }

    WM_names& names_;
    platform& plat_;
};

/// The window itself: it has no close button; a close request from the desktop hides it like "Hide".
class names_window_widget : public QWidget {
public:
    names_window_widget(WM_names& names, platform& plat, QWidget* parent)
        : QWidget(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
          names_(names), plat_(plat) {}

    /// Builds what the window shows; run the first time the window is shown, so a start that never
    /// opens the port map does not pay for its table.
    std::function<void()> build_contents;

    void setVisible(bool visible) override {
        if (visible && build_contents) std::exchange(build_contents, nullptr)();
        QWidget::setVisible(visible);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        dispatch(plat_, [this] { names_.BevelButton2_Action(); });
    }

private:
    WM_names& names_;
    platform& plat_;
};

} // namespace

void install_names_view(main_window& model, QWidget* main_widget) {
    WM_names& names = model.names_window();
    platform& plat = model.plat();

    auto* window = new names_window_widget(names, plat, main_widget);
    window->setObjectName(QStringLiteral("WM_names"));
    window->resize(WM_names::width, WM_names::height);

    window->build_contents = [window, &names, &plat] {
        auto* table = new names_table_view(names, plat, window);

        auto* help = new QPlainTextEdit(window);
        help->setObjectName(QStringLiteral("TextArea1"));
        help->setReadOnly(true);
        help->setPlainText(q(names.TextArea1.text()));
        help->setMinimumHeight(help->fontMetrics().lineSpacing() * 6);

        auto* update = new QPushButton(window);
        update->setObjectName(QStringLiteral("BevelButton1"));
        bind_button(update, names.BevelButton1, plat);
        auto* hide = new QPushButton(window);
        hide->setObjectName(QStringLiteral("BevelButton2"));
        bind_button(hide, names.BevelButton2, plat);
        auto* clear = new QPushButton(window);
        clear->setObjectName(QStringLiteral("KClear"));
        bind_button(clear, names.KClear, plat);

        auto* buttons = new QVBoxLayout;
        buttons->addWidget(update);
        buttons->addWidget(hide);
        buttons->addStretch(1);
        buttons->addWidget(clear);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(help, 1);
        bottom->addLayout(buttons);
        // The table keeps the height of its fifteen rows; the help text takes what is left, so that it
        // reads to its end without scrolling at the window's own size.
        table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                              table->verticalHeader()->defaultSectionSize() * port_map::port_count +
                              2 * table->frameWidth());
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(table);
        layout->addLayout(bottom, 1);
    };

    // The window's changes are steps of the main window's history: its keys undo and redo here too (a
    // cell being edited takes Ctrl+Z for its own typing first).
    auto* undo = new QAction(QStringLiteral("Undo"), window);
    undo->setObjectName(QStringLiteral("names_undo"));
    undo->setShortcut(QKeySequence::Undo);
    QObject::connect(undo, &QAction::triggered, window,
                     [&model, &plat] { dispatch(plat, [&model] { model.undo(); }); });
    auto* redo = new QAction(QStringLiteral("Redo"), window);
    redo->setObjectName(QStringLiteral("names_redo"));
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    QObject::connect(redo, &QAction::triggered, window,
                     [&model, &plat] { dispatch(plat, [&model] { model.redo(); }); });
    window->addActions({undo, redo});

    // The window follows the model's shown state once the current handler has finished, so the show
    // and hide of start-up never put it on the screen.
    QPointer<QWidget> guard(window);
    auto apply = [guard, &names] {
        if (!guard) return;
        guard->setWindowTitle(q(names.window.title()));
        if (guard->isVisible() == names.window.visible()) return;
        // Opened where it was left, inside the screen.
        if (names.window.visible())
            place_window(guard, names_window_place_key, QSize(WM_names::width, WM_names::height));
        else
            remember_window_place(guard, names_window_place_key);
        guard->setVisible(names.window.visible());
        if (names.window.visible()) guard->raise();
    };
    names.window.changed.connect([guard, apply] {
        if (guard) QMetaObject::invokeMethod(guard.data(), apply, Qt::QueuedConnection);
    });
    guard->setWindowTitle(q(names.window.title()));
    if (names.window.visible()) QMetaObject::invokeMethod(window, apply, Qt::QueuedConnection);
}

} // namespace orvel
