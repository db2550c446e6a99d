#pragma once
// What the PDF helper program adds to orvelctl's commands: `report --format pdf`, drawn by the
// toolkit's PDF writer.
#include <span>

#include "command.h"

namespace orvel::cli {

std::span<const command_runner> pdf_runners();

} // namespace orvel::cli
