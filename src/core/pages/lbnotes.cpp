#include "pages/lbnotes.h"

namespace orvel {

void lbnotes::Setpage(int) { delete_all_rows(); }

} // namespace orvel
