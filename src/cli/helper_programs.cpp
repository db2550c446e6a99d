/*
 * Finds a helper program and replaces the running process with it. own_path reads where this
 * executable lives; find_helper turns that into the places to look. exec_helper then hands the
 * argument list on through execv, writing to the error stream only when no helper is found or the
 * exec fails.
 */
#include "helper_programs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "exit_status.h"

#ifndef ORVELCTL_HELPER_DIR
#error "ORVELCTL_HELPER_DIR: the helpers' folder relative to orvelctl's, set by the build"
#endif
#ifndef ORVELCTL_HELPER_INSTALL_PATH
#error "ORVELCTL_HELPER_INSTALL_PATH: the helpers' absolute install folder, set by the build"
#endif

namespace orvel::cli {

namespace fs = std::filesystem;

std::string helper_install_folder() {
    return ORVELCTL_HELPER_INSTALL_PATH;
}

std::string own_path() {
    std::error_code ec;
    // /proc/self/exe links to the running executable; without /proc the read fails and the path
    // comes back empty.
    const auto path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string find_helper(const std::string& program, const char* name) {
    // Only an absolute path tells where orvelctl is. Any other (none at all without /proc) would make the
    // working folder orvelctl's own, and run whatever program was put there.
    std::vector<fs::path> candidates;
    if (fs::path(program).is_absolute()) {
        const fs::path folder = fs::path(program).parent_path();
        candidates = {folder / name, folder / ORVELCTL_HELPER_DIR / name};
    } else {
        candidates = {fs::path(helper_install_folder()) / name};
    }
    for (const fs::path& candidate : candidates) {
        // The first candidate this user may execute wins; normalising drops any '.' and '..' steps
        // the joined folder holds.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal().string();
    }
    return {};
}

int exec_helper(const char* name, const std::vector<std::string>& args, streams& io) {
    const std::string self = own_path();
    const std::string path = find_helper(self, name);
    if (path.empty()) {
        io.err << "orvelctl " << args.front() << ": the helper program " << name;
        if (fs::path(self).is_absolute())
            io.err << " is not installed beside orvelctl\n";
        else
            io.err << " is not in " << helper_install_folder()
                   << " (orvelctl cannot tell its own folder: is /proc mounted?)\n";
        return exit_failure;
    }
    // Whatever was written so far must come out before this process image is gone.
    io.out.flush();
    io.err.flush();
    // execv takes the program path as argv[0] and a null entry last; the pointers point into
    // `all`, which outlives the call.
    std::vector<std::string> all{path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    // Any return from execv is a failure; errno is kept before the stream writes below can change
    // it.
    const int error = errno;
    io.err << "orvelctl " << args.front() << ": cannot run " << path << ": " << std::strerror(error) << '\n';
    return exit_failure;
}

} // namespace orvel::cli
