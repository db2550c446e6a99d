#include "helper_programs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "exit_status.h"

#ifndef ORVELCTL_HELPER_DIR
#error "ORVELCTL_HELPER_DIR: the helpers' folder relative to orvelctl's, set by the build"
#endif

namespace orvel::cli {

namespace fs = std::filesystem;

std::string own_path() {
    std::error_code ec;
    const auto path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string find_helper(const std::string& program, const char* name) {
    const fs::path folder = fs::path(program).parent_path();
    for (const fs::path& candidate : {folder / name, folder / ORVELCTL_HELPER_DIR / name}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal().string();
    }
    return {};
}

int exec_helper(const char* name, const std::vector<std::string>& args, streams& io) {
    const std::string path = find_helper(own_path(), name);
    if (path.empty()) {
        io.err << "orvelctl " << args.front() << ": the helper program " << name
               << " is not installed beside "
               << "orvelctl\n";
        return exit_failure;
    }
    // Whatever was written so far must come out before this process image is gone.
    io.out.flush();
    io.err.flush();
    std::vector<std::string> all{path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    const int error = errno;
    io.err << "orvelctl " << args.front() << ": cannot run " << path << ": " << std::strerror(error) << '\n';
    return exit_failure;
}

} // namespace orvel::cli
