#pragma once
// What the models need from the desktop: message boxes, file dialogs, folders, the mouse, quit and the
// version numbers. The editor implements it with the toolkit, orvelctl headlessly, tests with a fake.
#include <functional>
#include <string>

namespace orvel {

struct file_dialog_request {
    std::string title;          ///< dialog title
    std::string suggested_name; ///< file name offered
    std::string initial_folder; ///< absolute folder the dialog opens in
    std::string filter_name;    ///< file-type name, e.g. "qzt"
    std::string extension;      ///< extension without the dot, e.g. "qzt"
};

/// The answer to the question before unsaved changes would be lost.
enum class save_choice { save, discard, cancel };

struct point {
    int x = 0;
    int y = 0;
};

/// What a message box says about itself; the desktop shows it by the box's icon.
enum class message_kind {
    information, ///< a result or a notice
    warning,     ///< a refusal: the request cannot be done as given (nothing chosen, a value out of range)
    error,       ///< a failure: a file, the preferences or the unit could not be read or written
};

struct version_numbers {
    int major = 0;
    int minor = 0;
    int build = 0;
};

class platform {
public:
    virtual ~platform() = default;

    /// A one-line message box with OK, of the given kind.
    virtual void message(const std::string& text, message_kind kind) = 0;
    /// A notice: a message box of the information kind.
    void message(const std::string& text) { message(text, message_kind::information); }
    /// A Yes/No question; true for Yes.
    virtual bool ask(const std::string& text) = 0;
    /// A question with Save, Discard and Cancel ("Save changes to NAME?"); closing it is Cancel.
    virtual save_choice ask_save(const std::string& text) = 0;
    /// A question with Recover and Discard ("Recover unsaved changes to NAME?"); true for Recover.
    virtual bool ask_recover(const std::string& text) = 0;
    /// Modal open dialog; the chosen absolute path, or empty when cancelled.
    virtual std::string open_file(const file_dialog_request& request) = 0;
    /// Modal save dialog; the chosen absolute path, or empty when cancelled. It does not ask about
    /// replacing an existing file: the caller adds the extension first and asks about the file it writes.
    virtual std::string save_file(const file_dialog_request& request) = 0;
    /// The user's configuration folder (where the preferences file lives).
    virtual std::string app_data_folder() = 0;
    /// The user's documents folder.
    virtual std::string documents_folder() = 0;
    /// The user's folder for state kept between runs that is not a setting (recovery copies); empty
    /// when there is none. It need not exist yet: its user makes it.
    virtual std::string state_folder() = 0;
    /// Mouse position in screen coordinates.
    virtual point mouse_position() = 0;
    /// End the application.
    virtual void quit() = 0;
    virtual version_numbers version() = 0;
    /// Runs `f` once the event being handled now is done, from the event loop; where there is no event
    /// loop, at once.
    // By value: the toolkit's platform keeps `f` until the event loop runs it.
    virtual void later(std::function<void()> f) { f(); } // NOLINT(performance-unnecessary-value-param)

    /// Where a menu or dialog opened now appears: the mouse position, or while an anchor is held,
    /// the anchor's point (a key on a grid cell opens its menu at the cell, not at the resting pointer).
    point popup_position() { return anchored_ ? anchor_point_ : mouse_position(); }

    /// Holds popup_position at a point for as long as it lives.
    class anchor {
    public:
        anchor(platform& plat, point at)
            : plat_(plat), was_anchored_(plat.anchored_), was_point_(plat.anchor_point_) {
            plat_.anchored_ = true;
            plat_.anchor_point_ = at;
        }
        ~anchor() {
            plat_.anchored_ = was_anchored_;
            plat_.anchor_point_ = was_point_;
        }
        anchor(const anchor&) = delete;
        anchor& operator=(const anchor&) = delete;

    private:
        platform& plat_;
        bool was_anchored_;
        point was_point_;
    };

private:
    bool anchored_ = false;
    point anchor_point_;
};

/// A platform that shows nothing and answers nothing: every question is "no", every dialog is
/// cancelled and no folder is known. For work with no user in front of it (a second, invisible
/// window; benchmarks).
class null_platform : public platform {
public:
    using platform::message;
    void message(const std::string&, message_kind) override {}
    bool ask(const std::string&) override { return false; }
    save_choice ask_save(const std::string&) override { return save_choice::cancel; }
    bool ask_recover(const std::string&) override { return false; }
    std::string open_file(const file_dialog_request&) override { return {}; }
    std::string save_file(const file_dialog_request&) override { return {}; }
    std::string app_data_folder() override { return {}; }
    std::string documents_folder() override { return {}; }
    std::string state_folder() override { return {}; }
    point mouse_position() override { return {}; }
    void quit() override {}
    version_numbers version() override { return {1, 0, 1}; }
};

} // namespace orvel
