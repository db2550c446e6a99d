#pragma once
// The error check of the main window: the "Error List" key, the error list and the place each of its
// lines points at. The main window owns one and the view binds to its controls.
#include <cstddef>
#include <string>
#include <vector>

#include "base/controls.h"
#include "base/qzkey.h"
#include "pages/clash_sweep.h"
#include "document/document.h"

namespace orvel {

class main_window;

class error_group {
public:
    explicit error_group(main_window& owner);
    error_group(const error_group&) = delete;
    error_group& operator=(const error_group&) = delete;

    qzkey kerror{"kerror"};
    list_box errorlist{"errorlist"};
    /// Lines the error list holds at most; one more line then says how many were left out.
    static constexpr std::size_t error_list_limit = document::error_list_limit;
    /// The error check (blocks/error_check.h): the clash lines, then the consistency findings. The
    /// list holds its first error_list_limit lines and, when there are more, a last line "... and N
    /// more"; `each_line`, when given, receives every line of the check, in order, as it is found.
    /// Returns the number of lines found.
    std::size_t Runerrorcheck(const clash_line_sink& each_line = {});
    /// Where a line of the error list points: a page by its tab index (blocks::port_map_page for the
    /// port map) and a row; `page` is no_place for a line that names no row.
    struct error_place {
        static constexpr int no_place = -2;
        int page = no_place;
        int row = -1;
    };
    error_place errorlist_place(int line) const;
    /// A double click or Return on line `line` of the error list: shows the page and row it names,
    /// clash or finding (the port map in its window).
    void errorlist_Open(int line);
    /// Raised by errorlist_Open for the view to bring tab `page` (or, for blocks::port_map_page, the
    /// port map) forward with row `row` selected and in sight.
    signal<int, int> show_row;
    /// Colour and caption of the error key; run by the window's constructor.
    void init_error_key();
    /// A line a page reports: added to the list, naming no place of its own.
    void zorlb_errorout(const std::string& text);
    /// Empties the list (the key keeps the state of the last check).
    void clear();

private:
    main_window& owner_;
    /// The place of each line of `errorlist`, line by line; shorter when a line names none.
    std::vector<error_place> error_places_;
};

} // namespace orvel
