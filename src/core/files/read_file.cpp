#include "files/read_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel::files {

namespace {

void set(std::string* why, const char* text) {
    if (why) *why = text;
}

void close_quietly(int fd) {
    // The descriptor is gone whatever close reports; nothing was written through it.
    static_cast<void>(::close(fd));
}

std::atomic<int> good_reads{-1};

// The test seam of fail_reads_after.
bool read_fault() {
    int n = good_reads.load();
    while (n > 0 && !good_reads.compare_exchange_weak(n, n - 1)) {
    }
    return n == 0;
}

constexpr const char* unknown_size = "its size cannot be known";
constexpr const char* larger_than = "it is larger than ";

std::string size_text(std::size_t bytes) {
    if (bytes % (std::size_t{1} << 20) != 0) return std::to_string(bytes) + " bytes";
    return std::to_string(bytes >> 20) + " MB";
}

// Opens a regular file for reading; -1 (and `why` set) otherwise.
int open_input(const std::string& path, struct stat& st, std::string* why) {
    // Opening a FIFO would wait for a writer and a device node may act on being opened: only regular
    // files are opened, and what was opened is checked again in case the name changed in between.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        set(why, std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(named.st_mode)) {
        set(why, "it is not a regular file");
        return -1;
    }
    if (read_fault()) {
        set(why, std::strerror(EIO));
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        set(why, std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        set(why, "it is not a regular file");
        close_quietly(fd);
        return -1;
    }
    return fd;
}

// Reads what is there, a piece at a time, until the end, an error or `more` returns false. A file may
// hold no more than its size says: what does (a file under /proc) has no size that can be trusted.
template <class More> bool read_pieces(int fd, const struct stat& st, std::string* why, More&& more) {
    const auto size = static_cast<std::size_t>(st.st_size);
    std::size_t total = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            set(why, std::strerror(errno));
            close_quietly(fd);
            return false;
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
        if (total > size) {
            set(why, unknown_size);
            close_quietly(fd);
            return false;
        }
        if (!more(std::string_view(buffer, static_cast<std::size_t>(n)))) break;
    }
    close_quietly(fd);
    return true;
}

} // namespace

bool is_regular_input(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool refused_for_size(const std::string& why) {
    return why == unknown_size || why.starts_with(larger_than);
}

void fail_reads_after(int good) {
    good_reads = good;
}

bool read_file(const std::string& path, std::string& content, std::string* why, std::size_t limit) {
    set(why, "");
    content.clear();
    struct stat st {};
    const int fd = open_input(path, st, why);
    if (fd < 0) return false;
    if (static_cast<std::size_t>(st.st_size) > limit) {
        set(why, (larger_than + size_text(limit)).c_str());
        close_quietly(fd);
        return false;
    }
    content.reserve(static_cast<std::size_t>(st.st_size));
    const bool ok = read_pieces(fd, st, why, [&](std::string_view piece) {
        content.append(piece);
        return true;
    });
    if (!ok) content.clear();
    return ok;
}

bool read_lines(const std::string& path, std::size_t max_lines,
                const std::function<void(std::string&&)>& line, std::size_t max_line, std::size_t max_bytes) {
    struct stat st {};
    const int fd = open_input(path, st, nullptr);
    if (fd < 0) return false;
    std::vector<std::string> lines;
    std::string pending;
    bool after_cr = false, too_long = false, cut = false;
    std::size_t taken = 0;
    const auto emit = [&] {
        if (lines.empty() && pending.starts_with("\xEF\xBB\xBF")) pending.erase(0, 3);
        lines.push_back(std::move(pending));
        pending.clear();
        too_long = false;
    };
    const bool ok = read_pieces(fd, st, nullptr, [&](std::string_view piece) {
        if (piece.size() > max_bytes - taken) {
            piece = piece.substr(0, max_bytes - taken);
            cut = true;
        }
        taken += piece.size();
        for (const char c : piece) {
            if (after_cr && c == '\n') {
                after_cr = false;
                continue;
            }
            after_cr = c == '\r';
            if (c == '\n' || c == '\r') {
                emit();
                if (lines.size() >= max_lines) return false;
            } else if (too_long) {
                // The rest of a line too long to keep: only its place counts.
            } else if (pending.size() >= max_line) {
                too_long = true;
                pending.clear();
            } else {
                pending += c;
            }
        }
        return !cut;
    });
    if (!ok) return false;
    if ((!pending.empty() || too_long) && !cut && lines.size() < max_lines) emit();
    for (auto& l : lines)
        line(std::move(l));
    return true;
}

} // namespace orvel::files
