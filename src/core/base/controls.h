#pragma once
// Control objects: the state of every control the logic reads or writes. Setting a text or a selection
// from code raises the control's change event synchronously, as a toolkit would. Views subscribe to
// `changed` to redraw and forward the user's input to the setters.
#include <string>
#include <vector>

#include "base/signal.h"

namespace orvel {

class control {
public:
    explicit control(std::string name = {}, std::string caption = {}, std::string help = {})
        : name_(std::move(name)), caption_(std::move(caption)), help_(std::move(help)) {}
    virtual ~control() = default;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& c);
    const std::string& help() const { return help_; }
    void set_help(const std::string& h);
    bool visible() const { return visible_; }
    void set_visible(bool v);
    bool enabled() const { return enabled_; }
    void set_enabled(bool e);

    /// Raised after any state change, for the view.
    signal<> changed;

private:
    std::string name_;
    std::string caption_;
    std::string help_;
    bool visible_ = true;
    bool enabled_ = true;
};

/// A label; its caption is its text.
class label : public control {
public:
    using control::control;
    const std::string& text() const { return caption(); }
    void set_text(const std::string& t) { set_caption(t); }
};

/// A push button; `action` is raised by the view on a click.
class button : public control {
public:
    using control::control;
    signal<> action;
    void push() { action(); }
};

/// A group box; its caption is its title.
class group_box : public control {
public:
    using control::control;
};

/// A one-line text field. `text_change` is raised whenever the text changes, by code or by the user.
class text_field : public control {
public:
    using control::control;
    const std::string& text() const { return text_; }
    void set_text(const std::string& t);
    bool password() const { return password_; }
    void set_password(bool p);
    signal<> text_change;

private:
    std::string text_;
    bool password_ = false;
};

/// A check box. `action` is raised whenever the value changes.
class check_box : public control {
public:
    using control::control;
    bool value() const { return value_; }
    void set_value(bool v);
    signal<> action;

private:
    bool value_ = false;
};

/// A pop-up menu: a list of rows and a selected index (-1 for none). `change` is raised whenever the
/// selected index changes.
class popup_menu : public control {
public:
    using control::control;
    const std::vector<std::string>& rows() const { return rows_; }
    int row_count() const { return static_cast<int>(rows_.size()); }
    void add_row(const std::string& row);
    void delete_all_rows();
    const std::string& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    int list_index() const { return index_; }
    void set_list_index(int index);
    /// Text of the selected row, empty when none.
    std::string text() const;
    signal<> change;

private:
    std::vector<std::string> rows_;
    int index_ = -1;
};

/// A simple list of text rows, one selected row. Besides `changed`, each change of the rows is told in
/// detail, so a view can follow a long, busy list row by row instead of reading it all again.
class list_box : public control {
public:
    using control::control;
    /// `count` rows now start at `first`.
    signal<int, int> rows_inserted;
    /// The `count` rows that started at `first` are gone.
    signal<int, int> rows_removed;
    /// The text of row `index` changed.
    signal<int> row_changed;
    /// Every row may have changed (set_rows, delete_all_rows).
    signal<> rows_reset;
    int row_count() const { return static_cast<int>(rows_.size()); }
    const std::vector<std::string>& rows() const { return rows_; }
    const std::string& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    void add_row(const std::string& row);
    /// Replaces every row at once, with one change notice; no row selected.
    void set_rows(std::vector<std::string> rows);
    void insert_row(int index, const std::string& row);
    void set_row(int index, const std::string& row);
    void remove_row(int index);
    void delete_all_rows();
    int list_index() const { return index_; }
    void set_list_index(int index);
    signal<> change;

private:
    std::vector<std::string> rows_;
    int index_ = -1;
};

/// Window-level state a model shares with its view: shown or hidden, and the title.
class window_state {
public:
    bool visible() const { return visible_; }
    void show();
    void hide();
    const std::string& title() const { return title_; }
    void set_title(const std::string& t);
    /// Whether the window's document has unsaved changes; a title holding "[*]" shows it there.
    bool modified() const { return modified_; }
    void set_modified(bool m);
    signal<> changed;

private:
    bool visible_ = false;
    bool modified_ = false;
    std::string title_;
};

} // namespace orvel
