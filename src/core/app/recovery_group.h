#pragma once
// The recovery copies of the main window: while the configuration has unsaved changes, its setup text
// is kept in the user's state folder, written on a timer once the changes settle; the next start offers
// the copies an editor left behind. The status line says when a copy cannot be written. The main
// window owns one and the view binds to its status line and runs its timer.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/controls.h"

namespace orvel {

namespace files {
class recovery_store;
}
class main_window;

class recovery_group {
public:
    explicit recovery_group(main_window& owner);
    ~recovery_group();
    recovery_group(const recovery_group&) = delete;
    recovery_group& operator=(const recovery_group&) = delete;

    /// Seconds the configuration is left alone before its copy is written, the least time between two
    /// writes, and the longest a copy waits while changes go on.
    static constexpr std::chrono::milliseconds recovery_quiet{3000};
    static constexpr std::chrono::milliseconds recovery_interval{2000};
    static constexpr std::chrono::milliseconds recovery_longest{10000};
    /// The clock the copies are timed by; tests move it by hand.
    std::function<std::chrono::steady_clock::time_point()> clock = [] {
        return std::chrono::steady_clock::now();
    };
    /// Run by the view every half second: writes the recovery copy when it is due.
    void recovery_timer_Action();
    /// This editor's recovery copy, empty while it has none.
    std::string recovery_copy() const;
    /// Offers the copies left by editors that ended with unsaved changes, newest first, until one is
    /// recovered; Discard removes a copy, and one that cannot be read is kept. True when one was
    /// recovered: it is then loaded as modified, for the file it belongs to.
    bool offer_recovery();
    /// The status line: says when the recovery copy cannot be written, empty while all is well.
    label recovery_status{"recovery_status"};

    /// The history of the open window changed: the copy is due, or goes once nothing is unsaved.
    void history_changed();
    /// A clean exit: what was not saved was discarded on purpose, so the copy goes and no other is
    /// written.
    void close();

private:
    files::recovery_store& store();
    void drop_recovery_copy();

    main_window& owner_;
    bool closing_ = false;
    std::unique_ptr<files::recovery_store> recovery_;
    /// Changes the recovery copy does not hold yet, since when, the last of them, the last write.
    bool copy_behind_ = false;
    std::chrono::steady_clock::time_point behind_since_{};
    std::chrono::steady_clock::time_point last_change_{};
    std::optional<std::chrono::steady_clock::time_point> last_copy_;
};

/// The question that offers a recovery copy, and the offer of a copy whose file was written after it.
std::string recover_text(const std::string& file_name);
std::string recover_changed_text(const std::string& file_name);
/// The message for a copy that cannot be read on Recover.
std::string recovery_unreadable_text(const std::string& file_name, const std::string& copy);
/// The status line when the recovery copy cannot be written.
std::string recovery_failed_text(const std::string& why);

} // namespace orvel
