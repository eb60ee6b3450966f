// navmark-shell: a session over one page that acts on its items by their numbers.
#include "programs/shell/navmark_shell.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    return NavmarkShell::RunNavmarkShell(argc, argv, std::cin, std::cout, std::cerr,
                                         ::isatty(STDIN_FILENO) != 0, ::isatty(STDERR_FILENO) != 0);
}
