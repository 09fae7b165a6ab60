#include "app/toravell.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    return toravell::runProgram(toravell::programArguments(argc, argv), toravell::nativeDesktop, toravell::writeText,
                                toravell::isTerminal);
}
