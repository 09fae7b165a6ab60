// Starts the program headless in a Cache folder, as the windows would start
// (the settings file read, Cache.ini listed into the map list), and ends. The
// benchmark runs it as a child and reads the child's peak memory.
#include <cstdio>
#include <filesystem>

#include "app/tform1.h"
#include "app/toravell.h"
#include "forms/application.h"

using namespace toravell;

namespace {
class QuietDesktop : public Desktop {
public:
    void realize(Form&) override {}
    void runLoop(Application&) override {}
    void runModal(Form&) override {}
    void messageBox(const MessageBoxArgs& args) override { std::fprintf(stderr, "%s\n", args.text.c_str()); }
    std::optional<std::string> browseForFolder(const FolderBrowserArgs&) override { return std::nullopt; }
    void setBusy(bool) override {}
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: toravell_memory_probe CACHE_FOLDER\n");
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    QuietDesktop desktop;
    Application app(desktop);
    startToravell(app);
    std::printf("%zu\n", app.form<TForm1>().CheckListBox4.items().size());
    return 0;
}
