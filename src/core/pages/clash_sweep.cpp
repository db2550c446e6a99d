#include "pages/clash_sweep.h"

#include <cctype>
#include <string_view>
#include <unordered_map>
#include <vector>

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

} // namespace

std::size_t clash_sweep(std::span<const zor_lb* const> pages, const clash_line_sink& sink,
                        std::size_t max_lines) {
    std::vector<ref_index> index;
    index.reserve(pages.size());
    for (const zor_lb* page : pages)
        index.emplace_back(*page);

    std::size_t total = 0;
    std::string walked;
    std::string line;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const zor_lb& source = *pages[i];
        // The speaker pages may share an output among themselves, so they are compared with the
        // other output pages only.
        const std::size_t first = source.speaker_page() ? static_cast<std::size_t>(pg_cue_out) : 0;
        for (int r = 0; r < source.row_count(); ++r) {
            const std::string_view name = source.cell_view(r, col_name);
            if (name.empty()) continue;
            const std::string_view ref = source.cell_view(r, col_ref);
            if (ref.empty()) continue;
            walked = source.sname;
            walked += ": ";
            walked += name;
            const std::string key = fold(ref);
            for (std::size_t j = first; j < pages.size(); ++j) {
                const std::vector<int>* group = index[j].find(key);
                if (!group) continue;
                // The walked row is in its own page's group, and is never reported.
                const bool own = j == i;
                if (total >= max_lines) {
                    total += group->size() - (own ? 1 : 0);
                    continue;
                }
                for (int row : *group) {
                    if (own && row == r) continue;
                    if (total++ < max_lines) {
                        index[j].line(line, walked, row);
                        sink(line);
                    }
                }
            }
        }
    }
    return total;
}

} // namespace orvel
