#pragma once
// Recovery copies of configurations with unsaved changes, in a folder of their own. Each running editor
// has one slot, named uniquely for it: "NAME.qzt", the copy (setup text, written by the safe write), and
// "NAME.lock", which holds the path of the setup file the copy belongs to (empty for an unnamed
// configuration) and which the editor keeps locked for as long as it runs. The lock is created before
// the copy and removed after it, so a copy whose lock can be taken belongs to an editor that ended
// without removing it (it crashed or was killed): the system releases the lock of a dead process.
// The folder is the user's alone (made 0700), and so is each copy (0600): a copy holds the user's edits
// whoever may read the setup file itself.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::files {

class recovery_store {
public:
    /// Copies go into `folder`, made when the first is written (with every missing folder above it, each
    /// the user's alone). An empty folder keeps no copies.
    explicit recovery_store(std::string folder);
    /// Lets go of the slot; a copy still there stays for the next start to offer.
    ~recovery_store();
    recovery_store(const recovery_store&) = delete;
    recovery_store& operator=(const recovery_store&) = delete;

    /// Writes this editor's copy; `source` is the setup file it belongs to. False when it could not be
    /// written (`why` says why).
    bool write(std::string_view text, const std::string& source, std::string* why = nullptr);
    /// Removes this editor's copy and its lock.
    void remove();
    /// Whether this editor has a copy on disk.
    bool has_copy() const { return !copy_.empty(); }
    /// This editor's copy, empty while it has none.
    const std::string& copy_path() const { return copy_; }

    /// A copy left by an editor that no longer runs.
    struct orphan {
        std::string copy;
        std::string lock;
        /// The setup file it belongs to, empty for an unnamed configuration.
        std::string source;
        std::filesystem::file_time_type written;
        /// The setup file was written after the copy (saved by another editor, touched, checked out):
        /// the copy may still hold edits the file does not.
        bool file_changed = false;
    };
    /// Copies left by editors that no longer run, newest first. None is removed here: a copy goes only
    /// when the user has been offered it.
    std::vector<orphan> orphans() const;
    static void remove(const orphan& o);

private:
    bool take_lock(const std::string& source, std::string* why);
    void release_lock();

    std::string folder_;
    std::string slot_;
    std::string copy_;
    std::string lock_path_;
    int lock_fd_ = -1;
};

} // namespace orvel::files
