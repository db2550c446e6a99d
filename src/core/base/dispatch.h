#pragma once
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/platform.h"

namespace orvel {

inline constexpr const char* out_of_bounds_text = "An OutOfBounds Exception error has occurred!";
inline constexpr const char* out_of_memory_text =
    "There was not enough memory to finish this action: it stopped part way.";
/// Said before the reason of any other error a handler ends with.
inline constexpr const char* stopped_part_way_text = "This action stopped part way: ";
/// Said when the error gives no reason.
inline constexpr const char* unknown_error_text =
    "This action stopped part way because of an unexpected error.";

/// Runs one handler as the event loop would: an error that ends it is shown in a message box, since
/// the handler stopped half way and the user must know. An index out of range and running out of
/// memory have texts of their own; any other error is shown with its reason when it gives one. The
/// application carries on with whatever the handler had changed.
template <class Handler> void dispatch(platform& plat, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::out_of_range&) {
        plat.message(out_of_bounds_text, message_kind::error);
    } catch (const std::bad_alloc&) {
        plat.message(out_of_memory_text, message_kind::error);
    } catch (const std::exception& e) {
        const std::string reason = e.what();
        plat.message(reason.empty() ? std::string(unknown_error_text) : stopped_part_way_text + reason,
                     message_kind::error);
    } catch (...) {
        plat.message(unknown_error_text, message_kind::error);
    }
}

} // namespace orvel
