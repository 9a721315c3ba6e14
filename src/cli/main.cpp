/*
 * Hands the words after the program name to RunQuarnctl, noting whether standard error is a
 * terminal.
 */
#include "cli/quarnctl.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quarn::cli::RunQuarnctl(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
