// Hand-made setup files against their data blocks worked out by hand: each block is dumped with
// "orvelctl blocks FILE --only NAME --raw" (the names block in both layouts) and compared byte by byte.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "commands.h"
#include "process_support.h"

namespace fs = std::filesystem;

namespace {

using orvel::testing::read_all;

/// Reads an expectation file (syntax in its header comment) into its blocks by name.
class expectation_reader {
public:
    // Reading starts at offset zero of the text. read may be called only once, because pos_ is
    // never reset.
    explicit expectation_reader(std::string text) : text_(std::move(text)) {}

    // The syntax has these forms. "block NAME SIZE FILL" starts a block of SIZE decimal bytes, all
    // set to the hex byte FILL. "@ N" moves the write offset to decimal N. "= OTHER" copies an
    // earlier block. Anything else is an item. Items are written in sequence from the offset.
    std::map<std::string, std::string> read() {
        std::map<std::string, std::string> blocks;
        std::string* block = nullptr;
        std::size_t at = 0;
        // The comma operator skips blanks and comments, then tests for the end of the text.
        while (skip_blank(), pos_ < text_.size()) {
            if (take("block")) {
                std::string name = word();
                std::size_t size = std::stoul(word());
                int fill = std::stoi(word(), nullptr, 16);
                // Pointers into a std::map stay valid as later blocks are inserted, so block keeps
                // pointing at this block. Naming a block twice starts it again from the fill byte.
                block = &blocks[name];
                block->assign(size, static_cast<char>(fill));
                // Each new block writes from its start until an "@" line moves the offset.
                at = 0;
                continue;
            }
            // Every form except "block" needs a current block to write into.
            if (!block) fail("bytes before the first block");
            if (take("@")) {
                // Offsets are decimal, like sizes, while bytes and fill values are hex.
                at = std::stoul(word());
                continue;
            }
            if (take("=")) {
                std::string other = word();
                if (!blocks.count(other)) fail("unknown block " + other);
                // The whole earlier block is written at the current offset and advances it, so it
                // must fit in the remaining space.
                put(*block, at, blocks[other]);
                continue;
            }
            put(*block, at, item());
        }
        return blocks;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        // The offset in the message is pos_, a position in the expectation text, not in any block.
        throw std::runtime_error(what + " at offset " + std::to_string(pos_));
    }

    void skip_blank() {
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (text_[pos_] == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    bool take(const std::string& token) {
        // The token must match exactly at pos_. A word that only begins with the token also
        // matches, leaving the rest of it to be read next.
        if (text_.compare(pos_, token.size(), token) != 0) return false;
        pos_ += token.size();
        return true;
    }

    std::string word() {
        skip_blank();
        std::size_t start = pos_;
        // A word also ends at ")", so in "( 00 ff)" the last byte is read without the bracket.
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != ')')
            ++pos_;
        // An empty word, at the end of the text or right before ")", is an error rather than an
        // empty name or number.
        if (start == pos_) fail("word expected");
        return text_.substr(start, pos_ - start);
    }

    /// One hex byte, one quoted text or one repeated group.
    std::string item() {
        if (take("(")) {
            std::string group;
            // Items up to ")" form the group, and groups may nest. For example, "( 00 ff ) * 3"
            // gives the six bytes 00 ff 00 ff 00 ff. A count of zero or less gives no bytes.
            while (skip_blank(), !take(")"))
                group += item();
            if (!take("*")) fail("'*' expected after a group");
            std::string bytes;
            for (int n = std::stoi(word()); n > 0; --n)
                bytes += group;
            return bytes;
        }
        if (take("\"")) return quoted();
        // A bare item is one byte written in hex, such as "0a" or "41".
        return std::string(1, static_cast<char>(std::stoi(word(), nullptr, 16)));
    }

    std::string quoted() {
        std::string bytes;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c != '\\') {
                bytes += c;
                continue;
            }
            // at throws if the text ends right after a backslash. "\0" gives a zero byte and
            // "\xHH" gives the hex byte HH. Any other escaped character stands for itself, so "\""
            // and "\\" put a quote and a backslash.
            char e = text_.at(pos_++);
            if (e == '0') {
                bytes += '\0';
            } else if (e == 'x') {
                bytes += static_cast<char>(std::stoi(text_.substr(pos_, 2), nullptr, 16));
                pos_ += 2;
            } else {
                bytes += e;
            }
        }
        // Reaching the end of the text without a closing quote is reported, not silently accepted.
        if (!take("\"")) fail("unterminated text");
        return bytes;
    }

    void put(std::string& block, std::size_t& at, const std::string& bytes) {
        // Nothing may run past the declared size. For example, with a 4-byte block, 2 bytes at
        // offset 3 fail, but 1 byte there fits.
        if (at + bytes.size() > block.size()) fail("bytes past the end of the block");
        block.replace(at, bytes.size(), bytes);
        // at is shared with the caller, so the next item follows straight on.
        at += bytes.size();
    }

    std::string text_;
    std::size_t pos_ = 0;
};

struct dump {
    int status;
    std::string out;
    std::string err;
};

dump run_blocks(const std::string& file, const std::string& args) {
    // The folder is named by process id, so test processes running at the same time do not share
    // output files.
    fs::path dir = fs::temp_directory_path() / ("orvelctl-blocks-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto out = dir / "stdout", err = dir / "stderr";
    // The tool path and file are quoted for the shell, while args are inserted unquoted so they
    // split into separate words.
    std::string cmd = std::string("'") + ORVELCTL_PATH + "' blocks '" + file + "' " + args + " >'" +
                      out.string() + "' 2>'" + err.string() + "'";
    int raw = std::system(cmd.c_str());
    // A run that did not exit normally, for example one killed by a signal, reports status -1.
    dump d{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_all(out), read_all(err)};
    // The folder is removed only after both outputs have been read into d.
    fs::remove_all(dir);
    return d;
}

/// Position and bytes of the first difference, for a readable failure.
std::string first_difference(const std::string& got, const std::string& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    // "same" is returned only when both strings have the same length and equal bytes.
    if (i == got.size() && i == want.size()) return "same";
    auto hex = [](const std::string& s, std::size_t from) {
        std::ostringstream o;
        for (std::size_t k = from; k < s.size() && k < from + 8; ++k)
            o << std::hex << (static_cast<unsigned>(static_cast<unsigned char>(s[k])) | 0x100) << ' ';
        return o.str();
    };
    // i is the first offset where the bytes differ or where the shorter string ends.
    return "offset " + std::to_string(i) + ": got " + hex(got, i) + "want " + hex(want, i);
}

struct block_run {
    // args are the arguments after the file, passed as they stand to the shell.
    const char* block; // name in the expectation file
    const char* args;
};

// clang-format off
const block_run block_runs[] = {
    {"iomap",  "--only iomap --raw"},
    {"names5", "--only names --data-format 5 --raw"},
    {"names6", "--only names --data-format 6 --raw"},
    {"pallet", "--only pallet --raw"},
    {"trims",  "--only trims --raw"},
};
// clang-format on

class BlockBytes : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(BlockBytes, OrvelctlGivesTheHandMadeBytes) {
    // Each fixture is a pair of files, NAME.qzt and NAME.expected, in the test data folder.
    const std::string base = std::string(ORVEL_TEST_DATA) + "/" + GetParam();
    auto expected = expectation_reader(read_all(base + ".expected")).read();
    for (const auto& run : block_runs) {
        SCOPED_TRACE(run.block);
        // Every fixture's expectation file must describe all five blocks.
        ASSERT_TRUE(expected.count(run.block));
        const std::string& want = expected[run.block];
        dump d = run_blocks(base + ".qzt", run.args);
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.err, "");
        // The sizes are compared separately so that a length mismatch is reported plainly, before
        // the byte comparison.
        EXPECT_EQ(d.out.size(), want.size());
        // The stream message runs only on failure and shows where the bytes first part.
        EXPECT_TRUE(d.out == want) << first_difference(d.out, want);
    }
}

// Each name runs the whole TEST_P body once with its own file pair.
INSTANTIATE_TEST_SUITE_P(Fixtures, BlockBytes,
                         ::testing::Values("blocks_hand", "blocks_bassm_crlf", "blocks_odd"));

TEST(BlockBytesHalfLoaded, BlocksOfWhatWasReadAndTheFailureReported) {
    // The bad "Module" line stops the load: "Main Out" keeps its one row, "[Meters]" is never read.
    fs::path file = fs::temp_directory_path() / ("orvelctl-half-" + std::to_string(::getpid()) + ".qzt");
    // Binary mode keeps each "\n" as written.
    std::ofstream(file, std::ios::binary) << "[Main Speakers]\n513\tOnly row\t\t\t513\n"
                                             "[Flags]\nModule\t99\tX\n"
                                             "[Meters]\n900\tM1\t\t\t900\n";
    std::ostringstream out, err;
    // This test calls the command in-process through cli::run, not through the built tool.
    int status = orvel::cli::run({"blocks", file.string(), "--only", "iomap", "--raw"}, out, err);
    fs::remove(file);
    // The test expects status 2 together with the stop message on err, and the block still written
    // to out.
    EXPECT_EQ(status, 2);
    std::string block = out.str();
    ASSERT_EQ(block.size(), 906u);
    // Both the bytes before the failing line and the untouched bytes after it are checked at fixed
    // offsets of the 906-byte block.
    EXPECT_EQ(block.substr(280, 4), std::string("\x02\x01\0\0", 4));
    EXPECT_EQ(block.substr(802, 24), std::string(24, '\0'));
    EXPECT_EQ(err.str(), "An OutOfBounds Exception error has occurred!\n"
                         "orvelctl blocks: '" +
                             file.string() + "' stops loading part way\n");
}
