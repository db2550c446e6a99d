/*
 * Cancel only hides the pop-up; Assign hands the selected index and text to the main window's
 * popclose, whose close marks it closed so a new one is built next time.
 */
#include "app/popupw.h"

#include "base/subr.h"
#include "app/main_window.h"

namespace orvel {

popupw::popupw(main_window& owner) : owner_(owner) {
    window.set_title("Copy port");
    kcancel.action.connect([this] { kcancel_Action(); });
    kassign.action.connect([this] { kassign_Action(); });
}

void popupw::kcancel_Action() {
    window.hide();
}

void popupw::kassign_Action() {
    owner_.popclose(pop.list_index(), pop.text());
}

void popupw::close() {
    window.hide();
    closed_ = true;
}

} // namespace orvel
