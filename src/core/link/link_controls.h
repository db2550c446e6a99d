#pragma once
// Controls of the device-link window that the ground's control set lacks: a lamp, a list of several
// columns (one of them hidden) and a tab panel. Like the others, they raise `changed` for the view.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/controls.h"

namespace orvel::link {

struct colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const colour&, const colour&) = default;
};

inline constexpr colour white{255, 255, 255};
inline constexpr colour green{0, 255, 0};
inline constexpr colour red{255, 0, 0};
inline constexpr colour black{0, 0, 0};

/// A small round indicator.
class lamp : public control {
public:
    using control::control;
    colour fill() const { return fill_; }
    void set_fill(colour c);

private:
    colour fill_ = white;
};

/// A filled rectangle or circle drawn on a window, with an outline.
class shape : public control {
public:
    shape(std::string name, bool oval, colour fill, colour border, int border_width)
        : control(std::move(name)), oval_(oval), fill_(fill), border_(border), border_width_(border_width) {}
    bool oval() const { return oval_; }
    colour fill() const { return fill_; }
    void set_fill(colour c);
    colour border() const { return border_; }
    /// 0 for no outline.
    int border_width() const { return border_width_; }

private:
    bool oval_;
    colour fill_;
    colour border_;
    int border_width_;
};

/// A list of rows of cells. Only the first `column_count` columns are shown; rows may hold further
/// cells as data (the device list keeps the raw serial there). Rows are only appended or all removed.
class column_list : public control {
public:
    using control::control;

    int column_count() const { return column_count_; }
    const std::vector<std::string>& headings() const { return headings_; }
    const std::string& widths() const { return widths_; }
    /// Columns shown, their headings and the widths text ("100,80,...").
    void set_columns(int count, std::vector<std::string> headings, std::string widths);

    int row_count() const { return static_cast<int>(rows_.size()); }
    /// A cell; empty text for a cell the row does not hold. Throws std::out_of_range for a missing row.
    const std::string& cell(int row, int column) const;
    void add_row(std::vector<std::string> cells);
    void delete_all_rows();
    /// The row whose cell in the key column equals `value` byte for byte, or -1; found by a hash, so
    /// a list of thousands of units stays cheap to ask. The key column is 0 unless set.
    int find_row(const std::string& value) const;
    void set_key_column(int column);

    /// `count` rows were appended at `first`; the list was emptied. Told besides `changed`, so a view
    /// can follow a long list row by row.
    signal<int, int> rows_appended;
    signal<> rows_reset;

    /// Selected row, -1 for none. `change` is raised when it changes.
    int list_index() const { return index_; }
    void set_list_index(int index);
    signal<> change;

private:
    int column_count_ = 1;
    std::vector<std::string> headings_;
    std::string widths_;
    std::vector<std::vector<std::string>> rows_;
    int index_ = -1;
    int key_column_ = 0;
    /// Key cell -> first row holding it.
    std::unordered_map<std::string, int> keys_;
};

/// A tab panel: its tab captions and the chosen tab.
class tab_panel : public control {
public:
    tab_panel(std::string name, std::vector<std::string> captions)
        : control(std::move(name)), captions_(std::move(captions)) {}
    const std::vector<std::string>& captions() const { return captions_; }
    int value() const { return value_; }
    void set_value(int v);

private:
    std::vector<std::string> captions_;
    int value_ = 0;
};

} // namespace orvel::link
