// orvelctl-link: orvelctl's network commands, run by orvelctl in its own place with its arguments.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "link_runners.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orvel::cli::dispatch(args, std::cout, std::cerr, orvel::cli::link_runners());
}
