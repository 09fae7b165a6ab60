// The whole install on a fuzzed Cache.ini, every map ticked, the option to empty
// the Cache folder ticked: nothing is written outside the custom maps folder,
// each installed map holds its own cache file, the Cache folder is emptied
// only after every map was installed, and every cache file is then installed or
// in the trash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "app/toravell.h"
#include "catalogue/cache_index.h"
#include "fuzz_folder.h"
#include "platform/files/wildcard.h"
#include "reference_lines.h"
#include "transfer/file_names.h"

using namespace toravell;
using fuzz::check;
namespace fs = std::filesystem;

namespace {

// A desktop that shows nothing and remembers the boxes.
class QuietDesktop : public Desktop {
public:
    std::vector<MessageBoxArgs> boxes;
    void realize(Form&) override {}
    void runLoop(Application&) override {}
    void runModal(Form& form) override { form.modalResult = ModalResult::Cancel; }
    void messageBox(const MessageBoxArgs& args) override { boxes.push_back(args); }
    std::optional<std::string> browseForFolder(const FolderBrowserArgs&) override { return std::nullopt; }
    void setBusy(bool) override {}
    void serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) override {
        while (working()) tick();
    }
};

fs::path base;

// A tree of UTGame without its Cache folder, which the program may change.
std::map<std::string, std::string> withoutCache(std::map<std::string, std::string> tree) {
    for (auto it = tree.begin(); it != tree.end();) it = it->first.rfind("Cache", 0) == 0 ? tree.erase(it) : std::next(it);
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base = fuzz::makeScratchFolder("toravell-fuzz-install");
    // A trash of its own, never the user's.
    fs::create_directories(base / "data");
    ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view index(reinterpret_cast<const char*>(data), size);
    const fs::path cache = base / "UTGame" / "Cache", maps = base / "Maps";
    fs::current_path(base);
    fs::remove_all(base / "UTGame");
    fs::remove_all(maps);
    for (const char* folder : {"files", "info"}) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(base / "data" / "Trash" / folder, ignored))
            fs::remove_all(entry.path(), ignored);
    }
    fs::create_directories(cache);
    fuzz::writeFile(base / "outside.ini", "not the game's");
    fuzz::writeFile(base / "UTGame" / "UTGame.ini", "not the cache's");
    fuzz::writeFile(cache / "Cache.ini", index);
    fuzz::writeFile(cache / "quillane.zq", maps.string() + "\r\n");

    // The maps the list must show, and a cache file for each key that can be one.
    struct Entry {
        std::string map, key;
        bool hasFile;
    };
    std::vector<Entry> listed;
    for (const std::string& line : fuzz::referenceLines(index)) {
        const IndexLine l = examineIndexLine(line);
        if (!l.listed) continue;
        // Names are read as UTF-8, or as Windows-1252 where they are not.
        std::string keyBuffer, nameBuffer;
        const IndexNames names = decodedNames(l, keyBuffer, nameBuffer);
        Entry e{std::string(names.mapName), std::string(names.key), false};
        if (isPlainFileName(e.key)) {
            fuzz::writeFile(cache / (e.key + ".uxx"), "cache:" + e.key);
            // A name the file system refuses (longer than it allows) is no file.
            std::error_code refused;
            e.hasFile = fs::exists(cache / (e.key + ".uxx"), refused);
        }
        listed.push_back(std::move(e));
    }
    const auto outsideBefore = withoutCache(fuzz::treeOf(base / "UTGame"));

    fs::current_path(cache);
    QuietDesktop desktop;
    {
        Application app(desktop);
        startToravell(app);
        TForm1& form = app.form<TForm1>();
        check(form.CheckListBox4.count() == listed.size());
        for (std::size_t k = 0; k < listed.size(); ++k) check(form.CheckListBox4.item(k).text == listed[k].map);
        form.CheckBox2.checked = true;
        for (std::size_t k = 0; k < listed.size(); ++k) form.CheckListBox4.setChecked(k, true);
        app.handleEvent(form.CheckListBox4.onClick);
        if (form.BitBtn1.visible) app.handleEvent(form.BitBtn1.onClick);
    }
    fs::current_path(base);

    // Each installed map holds the cache file of the first entry of its name that
    // had one to copy; nothing else is in the folder.
    std::set<std::string> taken;
    std::map<std::string, std::string> expected;
    bool everyMapInstallable = true;
    for (const Entry& e : listed) {
        const bool installable = e.hasFile && isPlainFileName(e.map) && (e.map + ".ut3").size() <= 255;
        if (!installable || !taken.insert(e.map).second) {
            everyMapInstallable = false;
            continue;
        }
        expected[e.map + ".ut3"] = "cache:" + e.key;
    }
    const auto installed = fs::exists(maps) ? fuzz::treeOf(maps) : std::map<std::string, std::string>{};
    // Several lines naming one map (in any letter case) are its versions: the
    // newest cache file is the map, which the files' times decide, so for them
    // only what some version of that name may hold is checked.
    std::map<std::string, std::set<std::string>> versions;
    bool severalVersions = false;
    for (const Entry& e : listed) {
        std::set<std::string>& contents = versions[foldedName(e.map + ".ut3")];
        severalVersions = severalVersions || !contents.empty();
        contents.insert("cache:" + e.key);
    }
    for (const auto& [name, content] : installed) {
        if (severalVersions) check(versions.count(foldedName(name)) == 1 && versions[foldedName(name)].count(content) == 1);
        else check(expected.count(name) == 1 && expected[name] == content);
    }

    const bool failed = !desktop.boxes.empty() && desktop.boxes.back().icon == BoxIcon::Error;
    const bool emptied = !fs::exists(cache / "Cache.ini");
    check(!(failed && emptied));
    if (!listed.empty() && !severalVersions) check(failed == !everyMapInstallable);
    if (emptied && !severalVersions) check(installed == expected);
    // Whatever happened, no cache file's bytes are lost.
    std::set<std::string> kept;
    for (const auto& [name, content] : installed) kept.insert(content);
    if (fs::exists(base / "data" / "Trash" / "files"))
        for (const auto& [name, content] : fuzz::treeOf(base / "data" / "Trash" / "files")) kept.insert(content);
    if (fs::exists(cache))
        for (const auto& [name, content] : fuzz::treeOf(cache)) kept.insert(content);
    for (const Entry& e : listed)
        if (e.hasFile) check(kept.count("cache:" + e.key) == 1);

    // Outside the two folders, nothing changed.
    check(withoutCache(fuzz::treeOf(base / "UTGame")) == outsideBefore);
    check(fuzz::readFile(base / "outside.ini") == "not the game's");
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(base)) top.insert(entry.path().filename().string());
    top.erase("Maps");
    top.erase("data");
    check(top == std::set<std::string>{"UTGame", "outside.ini"});
    return 0;
}
