// The preferences reader: any file in the store's place is loaded and looked up without harm. The file
// sits in a folder of this process's own under the temporary folder (the store reads only files).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "files/config.h"

#include "fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orvel::testing::temp_dir dir;
    static orvel::testing::fake_platform plat = [] {
        orvel::testing::fake_platform p;
        p.data_folder = dir.str();
        return p;
    }();
    std::ofstream(dir.path() / "fuzz.ini", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    orvel::config::store store;
    store.initconfig(plat, "fuzz");
    for (int k = 0; k < orvel::config::pair_count; ++k) {
        const std::string key = store.parray[static_cast<std::size_t>(2 * k)];
        if (key.empty()) break;
        const auto found = store.findconfig(key);
        if (!store.cfound || found > k) std::abort();
        store.getstring(key);
    }
    store.findconfig("qzt_absolutepath");
    return 0;
}
