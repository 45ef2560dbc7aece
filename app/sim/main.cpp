/*
 * Hands the command-line arguments to SimProgram and exits with its status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/sim/SimProgram.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Sim::SimProgram::Run(args, stdout, stderr);
}
