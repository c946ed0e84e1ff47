#include <iostream>

#include "cli/cli_main.h"

int main(int argc, char** argv) { return tavrik::Run_cli(argc, argv, std::cout, std::cerr); }
