// navmark-scan: scans an HTML page and its frames and prints the items found.
#include "programs/scan/navmark_scan.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    return NavmarkCli::RunNavmarkScan(argc, argv, std::cout, std::cerr,
                                      ::isatty(STDERR_FILENO) != 0);
}
