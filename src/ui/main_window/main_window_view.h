#pragma once
// The editor's main window: menus, the format, next-location and downmix groups, the buttons, the
// fifteen page tabs, the notes, the error indicator and list, and the version label, each bound to
// the main window model.
#include <array>
#include <vector>

#include <QMainWindow>

#include "pages/zor_lb.h"

class QGridLayout;
class QGroupBox;
class QListWidget;
class QTabWidget;

namespace orvel {

class clash_marks_watch;
class main_window;
class page_table_view;
class platform;

class main_window_view : public QMainWindow {
    Q_OBJECT
public:
    main_window_view(main_window& model, platform& plat, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    /// The table of page `page` (built now if its tab was never chosen), its cells laid out; nullptr for
    /// a tab without a page grid.
    page_table_view* page_view(int page) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Stores the size and place of this window and of the device-link window, when shown.
    void remember_places();
    void build_menus();
    QWidget* build_top_row();
    QWidget* shared_slot(QWidget* parent, QWidget* first, QWidget* second);
    QWidget* build_buttons();
    QGroupBox* build_format_group();
    QGroupBox* build_output_group();
    QGroupBox* build_input_group();
    QGroupBox* build_downmix_group();
    QWidget* build_tabs();
    /// The table of a page goes into its tab the first time it is wanted.
    page_table_view* make_page_view(int page) const;
    /// Puts a table built late into its tab's box, after the tab bar in the Tab order.
    void fill_tab(QWidget* box, QWidget* table) const;
    QWidget* build_error_column();
    /// Hides the top row's group slots while the tab shows none of their groups, with the buttons on
    /// one line then, and the notes while there are none.
    void fold_top_row();
    /// Puts the buttons in lines of `per_line`.
    void lay_buttons(int per_line);
    /// Brings a page's tab (or the port map's window) forward with one of its rows selected.
    void show_row(int page, int row);

    main_window& model_;
    platform& plat_;
    QTabWidget* tabs_ = nullptr;
    /// The two slots of the top row's groups.
    std::array<QWidget*, 2> top_slots_{};
    QGridLayout* buttons_grid_ = nullptr;
    std::vector<QWidget*> buttons_;
    int buttons_per_line_ = 0;
    QWidget* notes_ = nullptr;
    QWidget* top_row_ = nullptr;
    clash_marks_watch* clash_marks_ = nullptr;
    /// What each page's tab holds: an empty box until the page's table is built into it.
    std::array<QWidget*, page_count> page_tabs_{};
    mutable std::array<page_table_view*, page_count> pages_{};
};

} // namespace orvel
