#pragma once
// A test with a folder of its own under the temporary folder, empty at the start and removed at the
// end, named after the test so that tests running at once never share one.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace orvel::testing {

class scratch_folder_test : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir =
            std::filesystem::temp_directory_path() / ("orvelctl-" + std::string(info->test_suite_name()) +
                                                      "-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// A file of the folder with these bytes.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

} // namespace orvel::testing
