#include "files/text_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#if __has_include(<unistd.h>)
#include <unistd.h>
#define ORVEL_HAVE_FSYNC 1
#endif

namespace orvel::files {

namespace fs = std::filesystem;

bool read_file(const std::string& path, std::string& content) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string temporary_path_for(const std::string& path) {
    fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + ".part")).string();
}

bool write_file_atomic(const std::string& path, std::string_view content) {
    std::error_code ec;
    // Replace the file a symbolic link points to, not the link itself.
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        auto resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    const std::string tmp = temporary_path_for(target.string());

    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = std::fflush(f) == 0 && ok;
#ifdef ORVEL_HAVE_FSYNC
    ok = ::fsync(::fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;

    if (ok) {
        // Keep the permissions of the file being replaced.
        auto st = fs::status(target, ec);
        if (!ec && fs::exists(st)) fs::permissions(tmp, st.permissions(), ec);
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(tmp, ec);
    return ok;
}

std::vector<std::string> split_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\n' && c != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

} // namespace orvel::files
