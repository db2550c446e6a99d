#pragma once
// One next-location group of the main window: "Next Ouput Location" or "Next Input Location". The
// port pop-up, the channel field with its +/- keys and display, the page-name field, and the reference
// of the next location. The main window has one of each side and forwards its named handlers here.
#include <cstdint>
#include <string>

#include "base/controls.h"
#include "pages/zor_lb.h"

namespace orvel {

class main_window;

class location_group {
public:
    /// Names, captions and help texts of one side's controls.
    struct texts {
        const char* box;
        const char* box_caption;
        const char* dest;
        const char* dest_help;
        const char* numb;
        const char* numb_help;
        const char* inc;
        const char* dec;
        const char* numbo;
        const char* lname;
        const char* lname_caption;
        const char* tname;
        const char* tname_help;
        /// Told when a location is taken with no port chosen.
        const char* select_port;
    };
    static const texts output_texts;
    static const texts input_texts;

    location_group(main_window& owner, bool is_output, const texts& t);
    location_group(const location_group&) = delete;
    location_group& operator=(const location_group&) = delete;

    const bool is_output;
    group_box box;
    popup_menu dest;
    text_field numb;
    button inc;
    button dec;
    label numbo;
    label lname;
    text_field tname;
    /// Reference of the next location, as text.
    std::string ref = "1";

    void numb_open();
    void dest_change();
    void numb_text_change();
    void inc_action();
    void dec_action();
    /// The reference follows a typed or stepped channel.
    void update_ref();
    /// Steps on to the next channel after an assignment.
    void next();
    /// What a Location click on a row of this side writes into it.
    location answer();

private:
    main_window& owner_;
    const char* select_port_;
};

} // namespace orvel
