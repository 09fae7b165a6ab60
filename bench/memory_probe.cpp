// Starts the program headless in a Cache folder, as the windows would start
// (the settings file read, Cache.ini listed into the map list), and prints the
// number of maps listed and its peak memory in KiB. The high-water mark of its
// own address space: a spawned child's rusage also counts its parent's memory
// from before the exec.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tform1.h"
#include "app/toravell.h"
#include "forms/application.h"
#include "quiet_desktop.h"

using namespace toravell;


int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: toravell_memory_probe CACHE_FOLDER\n");
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    bench::QuietDesktop desktop;
    Application app(desktop);
    startToravell(app);
    std::ifstream status("/proc/self/status");
    long peak = -1;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
    std::printf("%zu %ld\n", app.form<TForm1>().CheckListBox4.count(), peak);
    return 0;
}
