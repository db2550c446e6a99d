#pragma once
// The format keys of the main window and what goes with them: the twelve surround-format keys in their
// "Format" box, "Bass M.", the "Down Mix" group of the "Param" page, the "Alt" names switch of the input
// pages, the speaker and meter names the format sets, and the cue pages' repair after a load. The main
// window owns one and the view binds to its controls.
#include <array>
#include <string>
#include <vector>

#include "base/controls.h"
#include "base/qzkey.h"

namespace orvel {

class main_window;

class format_group {
public:
    explicit format_group(main_window& owner);
    format_group(const format_group&) = delete;
    format_group& operator=(const format_group&) = delete;

    group_box fmtbox{"fmtbox", "Format"};
    std::array<qzkey, 12> kformat;
    qzkey kbassm{"kbassm"};
    group_box GDmix{"GDmix", "Down Mix"};
    popup_menu popdmix{"popdmix"};
    check_box cbalt{"cbalt", "Alt", "Select names from Alt output"};

    /// Captions, positions and help texts of the format keys and "Bass M.", the downmix targets, and
    /// the connections of their events; run by the window's constructor, once the configuration is there.
    void init_format_keys();
    /// Start-up: the name slots, empty until a format key fills them.
    void open();

    void kformat_action(int key);
    void SetFmtarray(int format);
    void Set51();
    void Set71();
    void Updformat();
    /// Lights the format key of the current page.
    void light_format_keys();
    void kbassm_action();
    void Updbassm();
    void Updmeter(int t);
    void cbalt_Action();
    void popdmix_Change();
    void Upddownmix();
    void Upddownstereo(int left, int right);
    void Upddown51();
    void Format_init();
    /// Repairs the cue pages after a setup file was read (default unit names, engineer-phones rows).
    void checkextranames();

    /// Speaker names and meter names of the surround slots, as the format keys set them.
    const std::vector<std::string>& sformat() const { return sformat_; }
    const std::vector<std::string>& smformat() const { return smformat_; }

private:
    main_window& owner_;
    std::vector<std::string> sformat_;
    std::vector<std::string> smformat_;
};

} // namespace orvel
