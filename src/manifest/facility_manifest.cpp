/*
 * Turns a manifest's text into a facility in three stages. shape_scanner first walks the raw text
 * and refuses an oversized text, an overlong line or deep nesting before toml++ allocates
 * anything. toml::parse then builds the tree, and its errors are rethrown as manifest_error with
 * their line. room_reader checks each [[room]] table and turns it into a room, and parse_manifest
 * refuses two rooms with one name or one unit. Every refusal is a manifest_error naming the
 * source, line and key, and the first one found ends the read.
 */
#include "facility_manifest.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <unordered_map>

#include <toml++/toml.h>

#include "base/subr.h"
#include "base/text.h"
#include "base/unit_rules.h"
#include "files/read_file.h"

namespace orvel::manifest {

namespace {

// toml++ counts source lines from 1, so this gives the line a person sees in an editor.
int line_of(const toml::node& n) {
    return static_cast<int>(n.source().begin.line);
}

/// Reads the rooms of one parsed document; every complaint names the line and the key.
class room_reader {
public:
    explicit room_reader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void fail(int line, const std::string& key, const std::string& why) const {
        throw manifest_error(source_, line, key, why);
    }

    /// "room 2, key "unit"": rooms counted from 1, as a person reading the file counts them.
    static std::string key_text(std::size_t index, const char* key) {
        return "room " + std::to_string(index + 1) + ", key \"" + key + "\"";
    }

    // Returns nullopt only when the key is absent and not required. A key that is present but not
    // a string, or is an empty string, always fails. A missing key has no node, so its message
    // names the line of the room's table.
    std::optional<std::string> text(const toml::table& t, std::size_t index, const char* key, bool required) {
        const toml::node* n = t.get(key);
        if (!n) {
            if (required) fail(line_of(t), key_text(index, key), "missing");
            return std::nullopt;
        }
        const auto* s = n->as_string();
        if (!s) fail(line_of(*n), key_text(index, key), "not a string");
        if (s->get().empty()) fail(line_of(*n), key_text(index, key), "empty");
        return s->get();
    }

    room read(const toml::table& t, std::size_t index, const std::filesystem::path& folder) {
        room r;
        r.line = line_of(t);
        // The dereference holds because a required key either yields a value or throws.
        r.name = *text(t, index, "name", true);
        r.unit = *text(t, index, "unit", true);
        r.serial = text::parse_serial(r.unit);
        // A unit that does not parse as a serial is taken as a unit name, unless looks_like_serial
        // shows it has more hex digits than any name can hold.
        if (!r.serial && looks_like_serial(r.unit))
            fail(line_of(*t.get("unit")), key_text(index, "unit"),
                 "\"" + r.unit + "\" is neither 20 hex digits nor a unit name");
        r.file = *text(t, index, "file", true);
        r.file_line = line_of(*t.get("file"));
        // An absolute file stays as written. A relative one is joined to the manifest's folder, so
        // "rooms/room1.qzt" beside /site/m.toml becomes /site/rooms/room1.qzt.
        r.path =
            std::filesystem::path(r.file).is_absolute() ? std::filesystem::path(r.file) : folder / r.file;
        r.send = send_list(t, index);
        r.new_address = text(t, index, "new_address", false);
        r.new_name = text(t, index, "new_name", false);
        if (r.new_address.has_value() != r.new_name.has_value()) {
            // The message names whichever of the pair is absent.
            const char* missing = r.new_address ? "new_name" : "new_address";
            fail(line_of(t), key_text(index, missing), "SetIP+Name needs new_address and new_name together");
        }
        if (r.new_address && !parse_unit_address(*r.new_address))
            fail(line_of(*t.get("new_address")), key_text(index, "new_address"),
                 "\"" + *r.new_address + "\" is not an address A.B.C.D (each part 0 to 255)");
        if (r.new_name) check_new_name(*r.new_name, line_of(*t.get("new_name")), index);
        // A missing send yields default_send, which is non-empty. An empty list here therefore
        // means send = [] was written, so t.get("send") is not null.
        if (r.send.empty() && !r.new_address)
            fail(line_of(*t.get("send")), key_text(index, "send"), "sends nothing");
        return r;
    }

private:
    /// The name a unit is given: what the window's SetIP+Name would send, and no more.
    void check_new_name(const std::string& name, int line, std::size_t index) const {
        if (auto why = unit_name_problem(name)) fail(line, key_text(index, "new_name"), *why);
        // The length is counted in bytes, not characters, and it is checked only after
        // unit_name_problem finds nothing else wrong.
        if (name.size() > unit_name_length)
            fail(line, key_text(index, "new_name"),
                 "is " + std::to_string(name.size()) + " bytes; a unit name holds " +
                     std::to_string(unit_name_length) + " and it would be cut to \"" + unit_name_cut(name) +
                     "\"");
    }

    /// Only hex digits and spaces, longer than any unit name: a serial mistyped, not a name.
    static bool looks_like_serial(const std::string& unit) {
        std::size_t digits = 0;
        for (char c : unit) {
            // Spaces are skipped, so a serial written in groups still counts all its digits. A
            // text of spaces only counts 0 digits and is not taken for a serial.
            if (c == ' ') continue;
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            ++digits;
        }
        return digits > unit_name_length;
    }

    std::vector<std::string> send_list(const toml::table& t, std::size_t index) {
        const toml::node* n = t.get("send");
        if (!n) return default_send;
        const auto* list = n->as_array();
        if (!list) fail(line_of(*n), key_text(index, "send"), "not a list of block names");
        std::vector<std::string> asked;
        for (const auto& item : *list) {
            const auto* s = item.as_string();
            const auto known = std::begin(block_names), end = std::end(block_names);
            // Short-circuiting keeps s from being dereferenced when the item is not a string.
            // Non-strings and unknown names share one message.
            if (!s || std::find_if(known, end, [&](const char* b) { return s->get() == b; }) == end)
                fail(line_of(item), key_text(index, "send"), "lists iomap, names, pallet and trims only");
            if (std::find(asked.begin(), asked.end(), s->get()) != asked.end())
                fail(line_of(item), key_text(index, "send"), "names \"" + s->get() + "\" twice");
            asked.push_back(s->get());
        }
        // The result follows block_names rather than the order written, so ["trims", "iomap"]
        // becomes ["iomap", "trims"].
        std::vector<std::string> ordered;
        for (const char* b : block_names)
            if (std::find(asked.begin(), asked.end(), b) != asked.end()) ordered.emplace_back(b);
        return ordered;
    }

    std::string source_;
};

std::string where(const std::string& source, int line) {
    return line > 0 ? source + ":" + std::to_string(line) : source;
}

} // namespace

manifest_error::manifest_error(std::string source, int line, std::string key, const std::string& why)
    : std::runtime_error(where(source, line) + ": " + (key.empty() ? "" : key + ": ") + why),
      source_(std::move(source)), line_(line), key_(std::move(key)) {}

namespace {

/// Walks a TOML text as far as its shape goes: strings and comments, brackets, and the keys of table
/// headers, key lines and inline tables, counting how deep each key and value nests. It understands
/// no more than that; the parser proper comes after it.
class shape_scanner {
public:
    shape_scanner(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    void run() {
        // The size is checked before any scanning, so an oversized text costs no walk at all.
        if (text_.size() > max_manifest_bytes)
            throw manifest_error(source_, 0, "",
                                 "the manifest is " + std::to_string(text_.size()) + " bytes; at most " +
                                     std::to_string(max_manifest_bytes) + " are read");
        start_line();
        // Helpers advance at_ past the extra characters they consume (comment bodies, triple
        // quotes, escaped characters), and the loop's ++at_ then steps past the last one.
        for (at_ = 0; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            // Newlines are handled before the string state, so lines keep being counted inside
            // multi-line strings.
            if (c == '\n') {
                end_line();
                continue;
            }
            if (string_) {
                in_string(c);
                continue;
            }
            if (c == '#') {
                skip_comment();
                continue;
            }
            if (c == '"' || c == '\'') {
                open_string(c);
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') continue;
            structure(c);
        }
        // This checks the length of a last line that has no newline.
        end_line();
    }

private:
    enum class mode { value, key, header };

    [[noreturn]] void fail(const std::string& why) const { throw manifest_error(source_, line_, "", why); }

    void start_line() {
        line_start_ = at_;
        // A line opens a key (or a table header) unless it continues an array or inline table.
        if (stack_.empty()) {
            mode_ = mode::key;
            key_dots_ = 0;
            first_ = true;
        }
    }

    void end_line() {
        // The count excludes the newline itself: a line of exactly max_line_bytes passes, and one
        // more byte fails.
        if (at_ - line_start_ > max_line_bytes)
            fail("the line is longer than " + std::to_string(max_line_bytes) + " bytes");
        ++line_;
        line_start_ = at_ + 1;
        // A single-line string cannot cross a newline, so it ends here. Only a multi-line string
        // stays open.
        if (!string_ || !multiline_) string_ = 0;
        // Inside brackets or a multi-line string, the next line continues a value, so key mode is
        // not restarted.
        if (stack_.empty() && !string_) {
            mode_ = mode::key;
            key_dots_ = 0;
            first_ = true;
        }
    }

    void skip_comment() {
        // Stops before the newline so that run's loop sees '\n' and calls end_line.
        while (at_ + 1 < text_.size() && text_[at_ + 1] != '\n')
            ++at_;
    }

    void open_string(char quote) {
        first_ = false;
        // An opening """ or ''' is consumed whole: at_ += 2 skips the other two quotes and the
        // loop's ++at_ lands after them.
        multiline_ = text_.substr(at_, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
        if (multiline_) at_ += 2;
        string_ = quote;
    }

    void in_string(char c) {
        // Only double-quoted strings have escapes. The escaped character is skipped so that \"
        // does not close the string, but a newline is never skipped, so line counting stays right.
        if (c == '\\' && string_ == '"') {
            if (at_ + 1 < text_.size() && text_[at_ + 1] != '\n') ++at_;
            return;
        }
        if (c != string_) return;
        if (!multiline_) {
            string_ = 0;
            return;
        }
        // Inside a multi-line string a single quote is text, and only three together close it.
        if (text_.substr(at_, 3) == std::string_view(string_ == '"' ? "\"\"\"" : "'''")) {
            // Up to two more quotes may close a multi-line string as part of its text.
            at_ += 2;
            // With `"""""` the string ends on the last quote, and the two extra quotes are part of
            // its text.
            while (at_ + 1 < text_.size() && text_[at_ + 1] == string_)
                ++at_;
            string_ = 0;
        }
    }

    void structure(char c) {
        // first_ records whether c is the line's first non-blank, non-string character, so that
        // '[' opens a table header only at the start of a line.
        const bool first = first_;
        first_ = false;
        if (mode_ == mode::header) {
            // For [[room]], the inner '[' is ignored here. The first ']' switches to value mode,
            // where the second ']' reaches close() with an empty stack, which then only sets value
            // mode.
            if (c == '.') deeper_key();
            if (c == ']') mode_ = mode::value;
            return;
        }
        if (mode_ == mode::key) {
            if (first && c == '[' && stack_.empty()) {
                mode_ = mode::header;
                key_dots_ = 0;
                return;
            }
            if (c == '.') deeper_key();
            if (c == '=') mode_ = mode::value;
            if (c == '}' && !stack_.empty()) close(); // an empty inline table
            return;
        }
        // The stack holds 32 open brackets, and the 33rd fails.
        if (c == '[' || c == '{') {
            stack_.push_back(c);
            if (stack_.size() > max_nesting)
                fail("nests deeper than " + std::to_string(max_nesting) + " levels");
            if (c == '{') key_in_table();
        } else if (c == ']' || c == '}') {
            close();
        } else if (c == ',' && !stack_.empty() && stack_.back() == '{') {
            key_in_table();
        }
    }

    void key_in_table() {
        mode_ = mode::key;
        key_dots_ = 0;
    }

    void close() {
        if (!stack_.empty()) stack_.pop_back();
        mode_ = mode::value;
    }

    void deeper_key() {
        // A key's depth is the count of open brackets plus its dots. At top level, 31 dots (32
        // parts) pass, and the 32nd dot makes 0 + 32 >= 32 and fails.
        if (stack_.size() + ++key_dots_ >= max_nesting)
            fail("a key nests deeper than " + std::to_string(max_nesting) + " levels");
    }

    std::string_view text_;
    // This is held by reference, so the caller's string must outlive the scanner;
    // check_manifest_shape keeps it alive for the whole run.
    const std::string& source_;
    std::size_t at_ = 0;
    std::size_t line_start_ = 0;
    int line_ = 1;
    // Holds the open '[' and '{' characters, innermost last.
    std::string stack_;
    mode mode_ = mode::key;
    std::size_t key_dots_ = 0;
    bool first_ = true;
    // Holds the quote character that opened the current string, or 0 outside a string.
    char string_ = 0;
    bool multiline_ = false;
};

/// Serials compare as the editor compares them, ignoring the case of ASCII letters; so do unit names.
std::string folded(std::string_view text) {
    // Only A to Z are lowered. Bytes of 0x80 and above are left unchanged, so non-ASCII letters
    // still differ by case.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

void check_manifest_shape(std::string_view text, const std::string& source) {
    shape_scanner(text, source).run();
}

facility parse_manifest(std::string_view text, const std::filesystem::path& source) {
    const std::string name = source.string();
    // The shape check runs first so that the size and depth limits hold before the parser
    // allocates anything.
    check_manifest_shape(text, name);
    toml::table doc;
    try {
        doc = toml::parse(text, name);
    } catch (const toml::parse_error& e) {
        throw manifest_error(name, static_cast<int>(e.source().begin.line), "", std::string(e.description()));
    }
    room_reader reader(name);
    const toml::node* rooms = doc.get("room");
    if (!rooms) reader.fail(0, "key \"room\"", "no [[room]] in the manifest");
    const auto* list = rooms->as_array();
    // Both `room = {...}` and `room = [1]` are refused here; only an array of tables passes.
    if (!list || !list->is_array_of_tables())
        reader.fail(line_of(*rooms), "key \"room\"", "rooms are written [[room]], one table each");
    // The message points at the first room past the limit, the one at index max_rooms.
    if (list->size() > max_rooms)
        reader.fail(line_of(*list->get(max_rooms)), "key \"room\"",
                    "more than " + std::to_string(max_rooms) + " rooms");

    facility f;
    f.rooms.reserve(list->size());
    // Each room's name and unit, with the room (from 1) that has it first.
    std::unordered_map<std::string, std::size_t> names, units;
    const auto folder = source.parent_path();
    for (std::size_t i = 0; i < list->size(); ++i) {
        // as_table cannot be null here because is_array_of_tables was checked above.
        const auto& t = *list->get(i)->as_table();
        room r = reader.read(t, i, folder);
        // Two rooms of one name make the results table ambiguous; two rooms of one unit would send it two
        // files at once and could not tell whose acknowledgement came back.
        if (auto [at, fresh] = names.emplace(r.name, i + 1); !fresh)
            reader.fail(line_of(*t.get("name")), room_reader::key_text(i, "name"),
                        "\"" + r.name + "\" names room " + std::to_string(at->second) + " too");
        // A serial and a unit name never stand for one another here: only discovery can tell.
        const std::string unit_key = (r.serial ? "s" : "n") + folded(r.serial ? *r.serial : r.unit);
        if (auto [at, fresh] = units.emplace(unit_key, i + 1); !fresh)
            reader.fail(line_of(*t.get("unit")), room_reader::key_text(i, "unit"),
                        "room " + std::to_string(at->second) + " has this unit too");
        f.rooms.push_back(std::move(r));
    }
    return f;
}

facility read_manifest(const std::filesystem::path& path) {
    std::string text;
    // A directory or device is refused before it is read. Both failures give the same message.
    if (!files::is_regular_input(path.string()) || !files::read_file(path.string(), text))
        throw manifest_error(path.string(), 0, "", "cannot read the manifest (not a readable regular file)");
    return parse_manifest(text, path);
}

} // namespace orvel::manifest
