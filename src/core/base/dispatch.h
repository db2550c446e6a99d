#pragma once
#include <new>
#include <stdexcept>
#include <utility>

#include "base/platform.h"

namespace orvel {

inline constexpr const char* out_of_bounds_text = "An OutOfBounds Exception error has occurred!";
inline constexpr const char* out_of_memory_text =
    "There was not enough memory to finish this action: it stopped part way.";

/// Runs one handler as the event loop would: an index-out-of-range error is shown in a message box,
/// and so is running out of memory (the handler stopped half way, which the user must know); any
/// other error is dropped. The application carries on with whatever the handler had changed.
template <class Handler> void dispatch(platform& plat, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::out_of_range&) {
        plat.message(out_of_bounds_text, message_kind::error);
    } catch (const std::bad_alloc&) {
        plat.message(out_of_memory_text, message_kind::error);
    } catch (...) {
    }
}

} // namespace orvel
