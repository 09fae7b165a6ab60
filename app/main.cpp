#include <string>
#include <vector>

#include "app/toravell.h"

int main(int argc, char** argv) {
    return toravell::runProgram(std::vector<std::string>(argv + 1, argv + argc), toravell::nativeDesktop);
}
