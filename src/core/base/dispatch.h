#pragma once
#include <stdexcept>
#include <utility>

#include "base/platform.h"

namespace orvel {

inline constexpr const char* out_of_bounds_text = "An OutOfBounds Exception error has occurred!";

/// Runs one handler as the event loop would: an index-out-of-range error is shown in a message box,
/// any other error is dropped, and the application carries on with whatever the handler had changed.
template <class Handler> void dispatch(platform& plat, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::out_of_range&) {
        plat.message(out_of_bounds_text, message_kind::error);
    } catch (...) {
    }
}

} // namespace orvel
