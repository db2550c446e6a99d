// orvelctl-pdf: orvelctl's PDF report, run by orvelctl in its own place with its arguments.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "pdf_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orvel::cli::dispatch(args, std::cout, std::cerr, orvel::cli::pdf_runners());
}
