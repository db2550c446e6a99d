#include "files/recovery_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/write_file.h"

namespace orvel::files {

namespace fs = std::filesystem;

namespace {

constexpr const char* copy_extension = ".qzt";
constexpr const char* lock_extension = ".lock";

std::string unique_slot() {
    // The process id alone could be a dead editor's, whose copy must not be overwritten.
    std::random_device rd;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::mt19937_64 gen(rd() ^ static_cast<std::uint64_t>(ticks));
    char tail[17];
    static const char* hex = "0123456789abcdef";
    auto n = gen();
    for (int i = 0; i < 16; ++i, n >>= 4)
        tail[i] = hex[n & 15];
    tail[16] = 0;
    return "editor-" + std::to_string(::getpid()) + "-" + tail;
}

// Makes every missing folder up to and including `folder`, each 0700 whatever the umask: copies of
// unsaved changes are for the user's eyes alone. Folders that exist are left as they are.
bool make_folders(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !make_folders(parent)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(folder, ec));
}

// The recovery folder itself, made the user's alone also when it was made before more open.
bool make_private_folder(const fs::path& folder) {
    if (!make_folders(folder)) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        return ::chmod(folder.c_str(), st.st_mode & 07700) == 0;
    return true;
}

// The setup file a lock names. Only a regular file is read (a FIFO would block, a device may act on being
// read), and no more of it than a path may hold: anything else names no file.
std::string read_lock(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::string source;
    char buf[PATH_MAX + 1];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf - source.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        source.append(buf, static_cast<std::size_t>(n));
        if (source.size() >= PATH_MAX) return {};
    }
    if (source.find('\0') != std::string::npos) return {};
    return source;
}

bool write_whole(int fd, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

recovery_store::recovery_store(std::string folder) : folder_(std::move(folder)), slot_(unique_slot()) {}

recovery_store::~recovery_store() {
    // The lock goes with the descriptor; the files stay when a copy is there, for the next start.
    if (lock_fd_ >= 0) static_cast<void>(::close(lock_fd_));
}

bool recovery_store::take_lock(const std::string& source, std::string* why) {
    if (lock_fd_ >= 0) return true;
    if (!make_private_folder(folder_)) {
        if (why) *why = "the recovery folder cannot be made";
        return false;
    }
    lock_path_ = (fs::path(folder_) / (slot_ + lock_extension)).string();
    const int fd = ::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (why) *why = "the recovery folder cannot be written";
        return false;
    }
    // Blocking: another editor looking for orphans holds it for a moment at most.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        static_cast<void>(::close(fd));
        static_cast<void>(::unlink(lock_path_.c_str()));
        if (why) *why = "the recovery copy cannot be locked";
        return false;
    }
    if (!write_whole(fd, source) || ::fsync(fd) != 0) {
        static_cast<void>(::close(fd));
        static_cast<void>(::unlink(lock_path_.c_str()));
        if (why) *why = "the recovery folder cannot be written";
        return false;
    }
    lock_fd_ = fd;
    return true;
}

void recovery_store::release_lock() {
    if (lock_fd_ < 0) return;
    // Unlinked while still held, so no other editor ever sees it unlocked and empty.
    static_cast<void>(::unlink(lock_path_.c_str()));
    static_cast<void>(::close(lock_fd_));
    lock_fd_ = -1;
}

bool recovery_store::write(std::string_view text, const std::string& source, std::string* why) {
    if (folder_.empty()) {
        if (why) *why = "there is no folder for recovery copies";
        return false;
    }
    // A copy belongs to one file for its whole life: the file changes only where the configuration
    // becomes clean, and the copy is removed there.
    if (!take_lock(source, why)) return false;
    const auto path = (fs::path(folder_) / (slot_ + copy_extension)).string();
    if (!write_file_atomic(path, text, why, 0600)) {
        if (copy_.empty()) release_lock();
        return false;
    }
    copy_ = path;
    return true;
}

void recovery_store::remove() {
    if (!copy_.empty()) {
        std::error_code ec;
        fs::remove(copy_, ec);
        copy_.clear();
    }
    release_lock();
}

std::vector<recovery_store::orphan> recovery_store::orphans() const {
    std::vector<orphan> found;
    if (folder_.empty()) return found;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        if (p.extension() != copy_extension || p.stem().string() == slot_) continue;
        orphan o;
        o.copy = p.string();
        o.lock = (p.parent_path() / (p.stem().string() + lock_extension)).string();
        // Never blocking: whatever is found in a lock's place (a FIFO) must not hold up the start.
        const int fd = ::open(o.lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            // Held: its editor is running and keeps its own copy.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                static_cast<void>(::close(fd));
                continue;
            }
            o.source = read_lock(fd);
            static_cast<void>(::close(fd));
        }
        std::error_code tec;
        o.written = fs::last_write_time(p, tec);
        if (tec) continue;
        // Written since the copy was (saved in another editor, touched, checked out): the copy may still
        // hold edits the file does not, so it is offered all the same, saying so.
        std::error_code sec;
        if (!o.source.empty() && fs::exists(o.source, sec)) {
            const auto saved = fs::last_write_time(o.source, sec);
            o.file_changed = !sec && saved >= o.written;
        }
        found.push_back(std::move(o));
    }
    std::sort(found.begin(), found.end(),
              [](const orphan& a, const orphan& b) { return a.written > b.written; });
    return found;
}

void recovery_store::remove(const orphan& o) {
    std::error_code ec;
    fs::remove(o.copy, ec);
    fs::remove(o.lock, ec);
}

} // namespace orvel::files
