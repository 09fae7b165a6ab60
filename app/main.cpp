#include "app/toravell.h"

int main() { return toravell::runToravell(toravell::nativeDesktop()); }
