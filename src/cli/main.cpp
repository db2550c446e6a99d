// orvelctl: checks, dumps and re-saves setup files without the editor, and talks to units over UDP.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orvel::cli::run(args, std::cout, std::cerr);
}
