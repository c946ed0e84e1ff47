#include <csignal>
#include <iostream>

#include "cli/cli_main.h"

int main(int argc, char** argv) {
    // A file-size limit then fails the write, which is reported naming the file, instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    return tavrik::Run_cli(argc, argv, std::cout, std::cerr);
}
