#include "pages/clash_sweep.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include "base/subr.h"
#include "pages/zor_lb.h"

namespace orvel {

namespace {

/// The reference with every byte folded as the clash comparison folds it (subr::iequals), so that
/// equal keys mean equal references there.
std::string fold(std::string_view ref) {
    std::string key(ref);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

/// A page's named rows with a reference, grouped by folded reference, each group in row order.
class ref_index {
public:
    explicit ref_index(const zor_lb& page) : page_(page) {
        suffix_ = page.foutput ? " Connected to same Output" : " Connected to same Input";
        for (int r = 0; r < page.row_count(); ++r) {
            if (page.cell_view(r, col_name).empty()) continue;
            const std::string_view ref = page.cell_view(r, col_ref);
            if (ref.empty()) continue;
            groups_[fold(ref)].push_back(r);
        }
    }

    const std::vector<int>* find(const std::string& key) const {
        auto it = groups_.find(key);
        return it == groups_.end() ? nullptr : &it->second;
    }

    /// One line: the walked row's label, and row `row` of this page as getname gives it.
    void line(std::string& out, const std::string& walked, int row) const {
        out = walked;
        out += " and ";
        out += page_.sname;
        out += '-';
        out += page_.cell_view(row, col_name);
        out += suffix_;
    }

private:
    const zor_lb& page_;
    std::string suffix_;
    std::unordered_map<std::string, std::vector<int>> groups_;
};

/// What the walk finds for one walked row on one compared page: the rows there that share its
/// reference, in row order; when the page is the walked row's own (`own`), the walked row is among
/// them and is no clash.
struct clash_group {
    std::size_t page;
    int row;
    std::size_t other_page;
    const std::vector<int>& rows;
    bool own;

    std::size_t size() const { return rows.size() - (own ? 1 : 0); }
    bool is_walked(int other_row) const { return own && other_row == row; }
};

/// The one walk behind the error list and the marks: every named row with a reference, page by page
/// and row by row, against the pages it is compared with, in the order of the check's lines.
template <class Visit> void walk(std::span<const zor_lb* const> pages, Visit&& visit) {
    std::vector<ref_index> index;
    index.reserve(pages.size());
    for (const zor_lb* page : pages)
        index.emplace_back(*page);

    for (std::size_t i = 0; i < pages.size(); ++i) {
        const zor_lb& source = *pages[i];
        // The speaker pages may share an output among themselves, so they are compared with the
        // other output pages only.
        const std::size_t first = source.speaker_page() ? static_cast<std::size_t>(pg_cue_out) : 0;
        for (int r = 0; r < source.row_count(); ++r) {
            if (source.cell_view(r, col_name).empty()) continue;
            const std::string_view ref = source.cell_view(r, col_ref);
            if (ref.empty()) continue;
            const std::string key = fold(ref);
            for (std::size_t j = first; j < pages.size(); ++j) {
                const std::vector<int>* group = index[j].find(key);
                if (group) visit(clash_group{i, r, j, *group, j == i}, index[j]);
            }
        }
    }
}

} // namespace

std::size_t clash_sweep(std::span<const zor_lb* const> pages, const clash_line_sink& sink,
                        std::size_t max_lines) {
    return clash_sweep(pages, clash_place_sink([&sink](const std::string& line, page_row) { sink(line); }),
                       max_lines);
}

std::size_t clash_sweep(std::span<const zor_lb* const> pages, const clash_place_sink& sink,
                        std::size_t max_lines) {
    std::size_t total = 0;
    std::string walked;
    std::string line;
    const zor_lb* walked_page = nullptr;
    int walked_row = -1;
    walk(pages, [&](const clash_group& g, const ref_index& other) {
        if (total >= max_lines) {
            total += g.size();
            return;
        }
        const zor_lb& source = *pages[g.page];
        if (walked_page != &source || walked_row != g.row) {
            walked_page = &source;
            walked_row = g.row;
            walked = source.sname;
            walked += ": ";
            walked += source.cell_view(g.row, col_name);
        }
        for (int row : g.rows) {
            if (g.is_walked(row)) continue;
            if (total++ < max_lines) {
                other.line(line, walked, row);
                sink(line, page_row{static_cast<int>(g.page), g.row});
            }
        }
    });
    return total;
}

clash_marks::clash_marks(std::span<const zor_lb* const> pages) : pages_(pages.size()) {
    walk(pages, [this](const clash_group& g, const ref_index&) {
        auto& rows = pages_[g.page];
        const auto at = static_cast<std::size_t>(g.row);
        if (rows.size() <= at) rows.resize(at + 1);
        row_marks& marks = rows[at];
        marks.count += g.size();
        for (int row : g.rows) {
            if (marks.others.size() >= kept_per_row) break;
            if (!g.is_walked(row)) marks.others.push_back({static_cast<int>(g.other_page), row});
        }
    });
}

const clash_marks::row_marks* clash_marks::find(int page, int row) const {
    if (page < 0 || row < 0 || static_cast<std::size_t>(page) >= pages_.size()) return nullptr;
    const auto& rows = pages_[static_cast<std::size_t>(page)];
    return static_cast<std::size_t>(row) < rows.size() ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

std::size_t clash_marks::count(int page, int row) const {
    const row_marks* m = find(page, row);
    return m ? m->count : 0;
}

std::span<const page_row> clash_marks::others(int page, int row) const {
    const row_marks* m = find(page, row);
    if (!m) return {};
    return m->others;
}

bool clash_marks::same_page(const clash_marks& other, int page) const {
    static const std::vector<row_marks> none;
    auto rows_of = [page](const clash_marks& m) -> const std::vector<row_marks>& {
        return page >= 0 && static_cast<std::size_t>(page) < m.pages_.size()
                   ? m.pages_[static_cast<std::size_t>(page)]
                   : none;
    };
    // Trailing rows without a mark are the same as no entry.
    const auto& a = rows_of(*this);
    const auto& b = rows_of(other);
    const std::size_t common = std::min(a.size(), b.size());
    auto unmarked = [](const row_marks& m) { return m.count == 0; };
    return std::equal(a.begin(), a.begin() + static_cast<long>(common), b.begin()) &&
           std::all_of(a.begin() + static_cast<long>(common), a.end(), unmarked) &&
           std::all_of(b.begin() + static_cast<long>(common), b.end(), unmarked);
}

std::string clash_tip(const clash_marks& marks, std::span<const zor_lb* const> pages,
                      std::span<const char* const> page_names, int page, int row) {
    std::string tip;
    for (const page_row& other : marks.others(page, row)) {
        if (!tip.empty()) tip += '\n';
        tip += "Also used by ";
        const auto p = static_cast<std::size_t>(other.page);
        if (p < page_names.size()) tip += page_names[p];
        tip += " row ";
        tip += subr::str(other.row + 1);
        if (p < pages.size() && other.row < pages[p]->row_count()) {
            tip += " (";
            tip += pages[p]->cell_view(other.row, col_name);
            tip += ')';
        }
    }
    const std::size_t shown = marks.others(page, row).size();
    const std::size_t total = marks.count(page, row);
    if (total > shown) tip += "\nand " + subr::str(static_cast<long long>(total - shown)) + " more";
    return tip;
}

} // namespace orvel
