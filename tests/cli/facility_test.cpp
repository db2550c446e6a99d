// orvelctl status, backup and restore end to end: the real orvelctl against orvel-sim playing a
// facility on 127.0.0.1 (a port the simulator picks).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process_support.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using namespace orvel::testing;

const fs::path examples = fs::path(ORVEL_TEST_DATA).parent_path().parent_path() / "examples" / "facility";

/// 20 hex digits of the n-th serial of these tests. Its bytes stay below 0x40: serials compare
/// ignoring the case of ASCII letters, so 0x41 and 0x61 would be one unit.
std::string serial(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "002C3A0D0A0D20%02X%02X00", (n >> 6) & 63, n & 63);
    return text;
}

/// Rooms 1 to n, each naming its unit by serial.
std::string rooms_text(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "[[room]]\nname = \"Room " + std::to_string(i) + "\"\nunit = \"" + serial(i) +
                "\"\nfile = \"x\"\n";
    return text;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class Facility : public scratch_folder_test {
protected:
    result orvelctl(const std::string& command, std::vector<std::string> args, int port,
                    const std::string& wait = "1000") {
        args.insert(args.begin(), command);
        for (std::string a : {"--target", "127.0.0.1", "--local-port", "0", "--port"})
            args.push_back(a);
        args.push_back(std::to_string(port));
        args.push_back("--wait");
        args.push_back(wait);
        return run_program(ORVELCTL_PATH, args, dir);
    }

    /// What get-cal fetches from the unit now.
    std::string get_cal(const std::string& unit, int port) {
        const auto out = (dir / "got.qzc").string();
        auto r = orvelctl("get-cal", {"--unit", unit, "-o", out}, port);
        EXPECT_EQ(r.status, 0) << r.err;
        return read_all(out);
    }

    std::string sha256(const fs::path& file) {
        auto r = run_program("/usr/bin/sha256sum", {file.string()}, dir);
        return r.out.substr(0, 64);
    }
};

} // namespace

// 40 rooms, of which one has no unit: status, a backup, a restore of one room and a tampered file.
TEST_F(Facility, StatusBackupAndRestoreOfOneRoom) {
    auto units = write("units.toml", rooms_text(39));
    auto manifest = write("facility.toml", rooms_text(40));
    sim_process sim(dir, {"--manifest", units.string()});
    ASSERT_NE(sim.port(), 0);

    auto r = orvelctl("status", {manifest.string(), "--json", "--retries", "0"}, sim.port());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(count(r.out, "\"status\": \"present\""), 39u) << r.out;
    EXPECT_EQ(count(r.out, "\"status\": \"missing\""), 1u);
    EXPECT_NE(r.out.find("{\"room\": \"Room 40\", \"unit\": \"" + serial(40) + "\", \"status\": \"missing\""),
              std::string::npos);
    EXPECT_TRUE(r.out.ends_with("\"unexpected\": []}\n")) << r.out;

    const auto backup = dir / "backup";
    r = orvelctl("backup", {manifest.string(), backup.string(), "--retries", "1"}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(count(r.out, " kept "), 39u) << r.out;
    struct stat folder {};
    ASSERT_EQ(::stat(backup.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const auto index = read_all(backup / "index.json");
    EXPECT_EQ(count(index, "\"status\": \"kept\""), 39u) << index;
    EXPECT_NE(index.find("{\"room\": \"Room 40\", \"unit\": \"" + serial(40) +
                         "\", \"status\": \"missing\", \"file\": null, \"bytes\": 0"),
              std::string::npos)
        << index;
    std::vector<std::string> kept;
    for (int i = 1; i <= 39; ++i) {
        SCOPED_TRACE(i);
        const auto file = backup / ("Room_" + std::to_string(i) + "-" + serial(i) + ".qzc");
        struct stat mode {};
        ASSERT_EQ(::stat(file.c_str(), &mode), 0);
        EXPECT_EQ(mode.st_mode & 0777, 0600u);
        kept.push_back(read_all(file));
        EXPECT_EQ(kept.back(), get_cal(serial(i), sim.port()));
        EXPECT_NE(index.find("\"file\": \"" + file.filename().string() + "\", \"bytes\": " +
                             std::to_string(kept.back().size()) + ", \"sha256\": \"" + sha256(file) + "\""),
                  std::string::npos);
    }
    // Each unit holds a calibration of its own.
    EXPECT_NE(kept[0], kept[1]);
    // A backup is never written over another.
    r = orvelctl("backup", {manifest.string(), backup.string()}, sim.port());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is not empty"), std::string::npos) << r.err;

    // Another calibration on Room 5's unit; the restore gives the kept one back byte for byte.
    auto other = write("other.qzc", std::string("another\0calibration", 19));
    ASSERT_EQ(orvelctl("put-cal", {"--unit", serial(5), other.string()}, sim.port()).status, 0);
    ASSERT_EQ(get_cal(serial(5), sim.port()), read_all(other));
    r = orvelctl("restore", {manifest.string(), backup.string(), "--room", "Room 5"}, sim.port());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(get_cal(serial(5), sim.port()), kept[4]);

    // A file changed since the backup is refused, and the unit keeps what it has.
    ASSERT_EQ(orvelctl("put-cal", {"--unit", serial(6), other.string()}, sim.port()).status, 0);
    const auto six = backup / ("Room_6-" + serial(6) + ".qzc");
    std::string tampered = kept[5];
    tampered[0] ^= 1;
    std::ofstream(six, std::ios::binary | std::ios::trunc) << tampered;
    r = orvelctl("restore", {manifest.string(), backup.string(), "--room", "Room 6", "--json"}, sim.port());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("\"status\": \"refused\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("differs from the index"), std::string::npos) << r.out;
    EXPECT_EQ(get_cal(serial(6), sim.port()), read_all(other));

    // A room the backup does not have is a usage error.
    r = orvelctl("restore", {manifest.string(), backup.string(), "--room", "Room 99"}, sim.port());
    EXPECT_EQ(r.status, 2) << r.out << r.err;
}

// deploy --backup keeps the calibration of every room it sends before it sends them.
TEST_F(Facility, DeployKeepsCalibrationsBeforeSending) {
    const auto manifest = (examples / "facility.toml").string();
    sim_process sim(dir, {"--manifest", manifest});
    ASSERT_NE(sim.port(), 0);
    const auto backup = dir / "before";
    auto r = orvelctl("deploy", {manifest, "--backup", backup.string()}, sim.port());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const auto index = read_all(backup / "index.json");
    EXPECT_EQ(count(index, "\"status\": \"kept\""), 3u) << index;
    // Every fetch came before the first block.
    const auto heard = sim.commands();
    const auto first_block = std::find_if(heard.begin(), heard.end(),
                                          [](const std::string& d) { return !d.starts_with("@QZgetqzc"); });
    ASSERT_NE(first_block, heard.end());
    EXPECT_EQ(std::count_if(heard.begin(), first_block,
                            [](const std::string& d) { return d.starts_with("@QZgetqzc"); }),
              3);
    EXPECT_EQ(std::count_if(first_block, heard.end(),
                            [](const std::string& d) { return d.starts_with("@QZgetqzc"); }),
              0);
    EXPECT_EQ(read_all(backup / "Room_1-002C3A41FF0A0D200910.qzc"),
              get_cal("002C3A41FF0A0D200910", sim.port()));
}

// On a network that loses a fifth of everything, the units that did not answer are asked again until
// every one has.
TEST_F(Facility, StatusFindsEveryUnitOnALossyNetwork) {
    auto manifest = write("facility.toml", rooms_text(100));
    sim_process sim(dir, {"--manifest", manifest.string(), "--drop", "20"});
    ASSERT_NE(sim.port(), 0);
    auto r = orvelctl("status", {manifest.string(), "--json", "--retries", "10"}, sim.port(), "400");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(count(r.out, "\"status\": \"present\""), 100u) << r.out;
}
