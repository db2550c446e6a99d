#include "app/popupw.h"

#include <cstdlib>

#include "app/main_window.h"
#include "base/subr.h"

namespace orvel {

std::string subr::i2str(int n) {
    int tenths = n * 5 - 70;
    int whole = std::abs(tenths) / 10;
    std::string text = tenths < 0 ? "-" : "";
    if (whole != 0) text += str(whole);
    return text + "." + str(std::abs(tenths) % 10);
}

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
