#pragma once
// What the link helper program adds to orvelctl's commands: the network commands, which drive the
// device-link window over the toolkit's socket.
#include <span>

#include "command.h"

namespace orvel::cli {

std::span<const command_runner> link_runners();

} // namespace orvel::cli
