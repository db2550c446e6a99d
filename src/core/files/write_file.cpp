#include "files/write_file.h"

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

void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder (EINVAL); the rename has happened either way.
    static_cast<void>(::fsync(fd));
    close_quietly(fd);
}

} // namespace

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

} // namespace orvel::files
