// orvelctl: checks, dumps and re-saves setup files without the editor, and talks to units over UDP.
// This program links no toolkit: the network commands and the PDF report run in its helper programs.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orvel::cli::dispatch(args, std::cout, std::cerr, {});
}
