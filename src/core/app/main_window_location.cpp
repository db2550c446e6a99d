// Next-location selection: the "Next Ouput Location" and "Next Input Location" groups.
#include "app/main_window.h"

namespace orvel {

void main_window::Out_Numb_Open() { Out_Numb.set_text("1"); }
void main_window::In_Numb_Open() { In_Numb.set_text("1"); }
void main_window::out_dest_Change() {}
void main_window::in_dest_Change() {}
void main_window::Out_Numb_TextChange() {}
void main_window::In_Numb_TextChange() {}
void main_window::Out_Numb_LostFocus() {}
void main_window::In_Numb_LostFocus() {}
void main_window::outinc_Action() {}
void main_window::outdec_Action() {}
void main_window::ininc_Action() {}
void main_window::indec_Action() {}
void main_window::toutname_TextChange() {}
void main_window::tinname_TextChange() {}
void main_window::Updoutref() {}
void main_window::Updinref() {}
void main_window::next_out_numb() {}
void main_window::next_in_numb() {}
void main_window::Updname() {}

} // namespace orvel

namespace orvel {

std::string main_window::location_module(bool) { return {}; }
std::string main_window::location_chanel(bool) { return {}; }
std::string main_window::location_ref(bool) { return {}; }
void main_window::location_setnext(bool) {}

} // namespace orvel
