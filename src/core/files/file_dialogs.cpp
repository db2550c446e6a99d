// The open and save dialogs of setup and calibration files, and the memory of the last setup file.
#include "files/file_dialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/qzsr.h"
#include "base/subr.h"
#include "files/config.h"
#include "files/recent_files.h"

namespace orvel::qzsr {

namespace {

// A suggested name split at its first ".": "usercal.qzc" gives base "usercal" and extension "qzc".
struct file_type {
    std::string base;      // text before the first "."
    std::string extension; // text after it
};

file_type type_of(const std::string& suggested) {
    std::string rest = suggested;
    file_type t;
    t.base = splitstop(rest);
    t.extension = rest;
    return t;
}

// Open and save share this; the filter name is always "qztxt" here, and callers may set their own
// title or filter afterwards.
file_dialog_request request_for(platform& plat, const std::string& title, const std::string& name,
                                const std::string& extension) {
    file_dialog_request r;
    r.title = title;
    r.suggested_name = name;
    // Without a documents folder the dialog opens wherever the platform puts it.
    std::error_code ec;
    auto docs = plat.documents_folder();
    if (!docs.empty() && std::filesystem::is_directory(docs, ec)) r.initial_folder = docs;
    r.filter_name = "qztxt";
    r.extension = extension;
    return r;
}

// Compares byte by byte with letters folded. Each char goes through unsigned char first, since
// tolower is undefined for negative values other than EOF. A match may lie anywhere in the text.
bool contains_nocase(const std::string& text, const std::string& part) {
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// When the path cannot be made absolute it is returned as given. Otherwise "." and ".." steps are
// folded away: run from /home/u, "a/../b.qzt" becomes "/home/u/b.qzt".
std::string absolute_path(const std::string& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

} // namespace

// Stored absolute, so start-up finds the same file whatever its working folder is then.
void remember_setup_file(const std::string& path) {
    const auto absolute = absolute_path(path);
    config::putstring(last_file_key, absolute);
    recent::add(absolute);
}

file_dialog_request open_request(platform& plat, const std::string& suggested) {
    return request_for(plat, "Select a Format file", suggested, type_of(suggested).extension);
}

file_dialog_request save_request(platform& plat, const std::string& suggested) {
    auto t = type_of(suggested);
    return request_for(plat, "Select a file name ", t.base + "." + t.extension, t.extension);
}

std::string openqztfile(platform& plat, const std::string& suggested) {
    auto chosen = plat.open_file(open_request(plat, suggested));
    if (chosen.empty()) return {};
    return absolute_path(chosen);
}

namespace {

std::string chosen_save_path(platform& plat, const file_dialog_request& request,
                             const std::string& extension) {
    auto chosen = plat.save_file(request);
    if (chosen.empty()) return {};
    // Only the file name is searched, so a folder named "x.qzt" above it does not count.
    // "/d/report" with extension "qzt" becomes "/d/report.qzt", while "/d/report.QZT" stays as
    // chosen.
    auto name = std::filesystem::path(chosen).filename().string();
    if (!contains_nocase(name, "." + extension)) chosen += "." + extension;
    chosen = absolute_path(chosen);
    // The dialog does not ask about replacing a file: only here is the name known that will be written.
    std::error_code ec;
    // When existence cannot be checked, the error counts as no file and no question is asked.
    if (std::filesystem::exists(chosen, ec) &&
        !plat.ask(replace_text(std::filesystem::path(chosen).filename().string())))
        return {};
    return chosen;
}

} // namespace

std::string saveasqztfile(platform& plat, const std::string& suggested) {
    return chosen_save_path(plat, save_request(plat, suggested), type_of(suggested).extension);
}

std::string save_file_as(platform& plat, const std::string& title, const std::string& filter_name,
                         const std::string& suggested) {
    // Starts from the save request, so the suggested name, folder and extension match
    // saveasqztfile; only the title and type name differ.
    auto request = save_request(plat, suggested);
    request.title = title;
    request.filter_name = filter_name;
    return chosen_save_path(plat, request, type_of(suggested).extension);
}

std::string replace_text(const std::string& file_name) {
    return "\"" + file_name + "\" already exists. Do you want to replace it?";
}

std::string getlastqztfile() {
    return config::getstring(last_file_key);
}

} // namespace orvel::qzsr
