/*
 * Passes the command line to runProgram() and returns its exit code.
 */
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) { return tw::runProgram(std::vector<std::string>(argv + 1, argv + argc)); }
