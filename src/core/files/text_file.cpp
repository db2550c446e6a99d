#include "files/text_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel::files {

namespace fs = std::filesystem;

namespace {

void set(std::string* why, const char* text) {
    if (why) *why = text;
}

void close_quietly(int fd) {
    // The descriptor is gone whatever close reports; a write error has been caught by fsync before.
    static_cast<void>(::close(fd));
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A file the user may not write is refused rather than replaced behind the user's back. Root may write
// anything, so for root the mode bits alone tell whether the file was meant to be read-only.
bool read_only(const std::string& path, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS);
}

// Temporaries of a target are named ".NAME.PID.RANDOM.part": the process id tells whose they are.
std::string temporary_prefix(const std::string& name) {
    return "." + name + ".";
}

// Creates a new file beside the target that nobody else can have opened or planted: a fresh random name,
// created exclusively and never through a link, with `mode` (less the umask) from the start.
int create_temporary(const fs::path& folder, const std::string& name, std::string& tmp, mode_t mode) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(8, 'x');
        for (char& c : suffix)
            c = letters[random() % (sizeof letters - 1)];
        tmp = (folder / (temporary_prefix(name) + std::to_string(::getpid()) + "." + suffix + ".part"))
                  .string();
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process id in a temporary's name of this target, or 0 when the name is not one.
pid_t temporary_owner(const std::string& file, const std::string& name) {
    const std::string prefix = temporary_prefix(name);
    if (file.size() < prefix.size() + 5 || !file.starts_with(prefix) || !file.ends_with(".part")) return 0;
    const std::string middle = file.substr(prefix.size(), file.size() - prefix.size() - 5);
    const auto dot = middle.find('.');
    if (dot == std::string::npos || dot == 0 || middle.size() - dot - 1 != 8) return 0;
    pid_t pid = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (middle[i] < '0' || middle[i] > '9' || pid > 9999999) return 0;
        pid = pid * 10 + (middle[i] - '0');
    }
    return pid;
}

// A save killed while writing leaves its temporary behind. Those of this target whose writer is gone
// are removed; one whose writer still runs (or whose process id now names another process) is left.
void remove_stale_temporaries(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const pid_t pid = temporary_owner(file, name);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlink(it->path().c_str());
    }
}

// A write past the file-size limit raises SIGXFSZ, which ends the process by default: the save could
// then neither remove its temporary nor report. Ignored, the write fails with EFBIG instead.
void ignore_file_size_signal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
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

void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder (EINVAL); the rename has happened either way.
    static_cast<void>(::fsync(fd));
    close_quietly(fd);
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

bool write_file_atomic(const std::string& path, std::string_view content, std::string* why,
                       unsigned new_mode) {
    set(why, "");
    ignore_file_size_signal();
    // Replace the file a symbolic link points to, not the link itself. A link to nothing is replaced.
    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        auto resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        set(why, "it is not a regular file");
        return false;
    }
    if (exists && read_only(target.string(), old)) {
        set(why, "it is read-only");
        return false;
    }

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string tmp;
    const std::string name = target.filename().string();
    remove_stale_temporaries(folder, name);
    const mode_t mode = exists ? (old.st_mode & 0777) : static_cast<mode_t>(new_mode & 0777);
    const int fd = create_temporary(folder, name, tmp, mode);
    if (fd < 0) {
        set(why, std::strerror(errno));
        return false;
    }
    bool ok = write_all(fd, content);
    if (ok && exists) {
        // Keep the owner where the process may (root may; others only their own groups), then the mode:
        // changing the owner clears the set-id bits.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not permitted: the new file is the saver's own, as a file written afresh would be.
        }
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok) set(why, std::strerror(errno));
    close_quietly(fd);
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        set(why, std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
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

namespace {
// The first `c` in [from, end), or end when there is none.
const char* find_byte(const char* from, const char* end, char c) {
    if (from == end) return end;
    const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return at ? static_cast<const char*>(at) : end;
}
} // namespace

nonempty_lines::nonempty_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    p_ = text.data();
    end_ = p_ + text.size();
    // The next LF and the next CR are each searched for with the byte search of the C library and kept
    // until the lines pass them, so every byte is searched once whichever line ends the text uses.
    lf_ = find_byte(p_, end_, '\n');
    cr_ = find_byte(p_, end_, '\r');
}

bool nonempty_lines::next(std::string_view& line) {
    while (p_ < end_) {
        if (lf_ < p_) lf_ = find_byte(p_, end_, '\n');
        if (cr_ < p_) cr_ = find_byte(p_, end_, '\r');
        const char* const start = p_;
        const char* const stop = std::min(lf_, cr_);
        p_ = stop == end_ ? end_ : stop + 1;
        if (p_ < end_ && *stop == '\r' && *p_ == '\n') ++p_;
        if (stop > start) {
            line = std::string_view(start, static_cast<std::size_t>(stop - start));
            return true;
        }
    }
    return false;
}

std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0; // no overlong forms
        if (c == 0xED) hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

namespace {
// Where the well-formed UTF-8 that starts at text[i] ends: at the first byte that starts no sequence, or
// at the end of the text. Runs of ASCII, nearly all of a setup file, are passed eight bytes at a time.
std::size_t utf8_run_end(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t n = utf8_sequence_length(text, i);
        if (n == 0) return i;
        i += n;
    }
    return i;
}
} // namespace

bool valid_utf8(std::string_view text) {
    return utf8_run_end(text, 0) == text.size();
}

std::string latin1_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string utf8_or_latin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = utf8_run_end(text, i);
        out.append(text.data() + i, end - i);
        if (end == text.size()) break;
        const auto b = static_cast<unsigned char>(text[end]);
        out += static_cast<char>(0xC0 | (b >> 6));
        out += static_cast<char>(0x80 | (b & 0x3F));
        i = end + 1;
    }
    return out;
}

} // namespace orvel::files
