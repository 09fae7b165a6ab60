#include "app/tform1.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include "catalogue/cache_folder.h"
#include "catalogue/map_needs.h"
#include "config/remembered_cache_folder.h"
#include "config/settings_file.h"
#include "config/tform2.h"
#include "forms/error.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "translation/translation.h"
#include "transfer/installed_maps.h"

namespace toravell {

namespace {

constexpr const char* kMapsHeading = N_("Maps in the Cache folder");
// TRANSLATORS: where to choose the Cache folder: the menu Configuration.
constexpr const char* kNoCacheFolderHeading = N_("No Cache folder: Configuration");
constexpr const char* kNoCacheFolderHint =
    N_("The game's Cache folder was not found. Choose it with Configuration > Cache folder...");

}  // namespace

TForm1::TForm1(Application& app)
    : Form(app, kForm1Design),
      GroupBox26(control<GroupBox>("GroupBox26")),
      Label30(control<Label>("Label30")),
      CheckListBox4(control<CheckListBox>("CheckListBox4")),
      Edit26(control<Edit>("Edit26")),
      Edit27(control<Edit>("Edit27")),
      ListBox9(control<ListBox>("ListBox9")),
      Edit28(control<Edit>("Edit28")),
      Edit29(control<Edit>("Edit29")),
      BitBtn1(control<BitBtn>("BitBtn1")),
      CheckBox2(control<CheckBox>("CheckBox2")),
      BitBtn2(control<BitBtn>("BitBtn2")),
      BitBtn53(control<BitBtn>("BitBtn53")),
      Label31(control<Label>("Label31")),
      ProgressBar1(control<ProgressBar>("ProgressBar1")),
      Button3(control<Button>("Button3")),
      Configuration1(menuItem("Configuration1")),
      Options1(menuItem("Options1")),
      CacheFolder1(menuItem("CacheFolder1")),
      TickAll1(menuItem("TickAll1")),
      TickNone1(menuItem("TickNone1")),
      TickNotInstalled1(menuItem("TickNotInstalled1")) {
    if (!CanOpenSettingsFile() || SettingsFileIsEmpty()) ShowMessage(tr("You need to click configuration->Options"));
    CheckListBox4.itemHint = [this](std::size_t k) { return MapNeedsHint(k); };
    if (!ListCachedMaps()) CheckBox2.enabled = false;
    MarkInstalledMaps();
    ShowWhetherCacheFolderKnown();
}

namespace {

// What takes input in the main window, set aside while long work goes on and
// given back as it was, whatever the work did meanwhile.
class InputHeld {
public:
    InputHeld(std::initializer_list<Control*> controls, MenuItem& menu) : menu_(menu), menuEnabled_(menu.enabled) {
        for (Control* c : controls) {
            held_.emplace_back(c, c->enabled);
            c->enabled = false;
        }
        menu.enabled = false;
    }
    ~InputHeld() {
        for (auto [c, enabled] : held_) c->enabled = enabled;
        menu_.enabled = menuEnabled_;
    }
    InputHeld(const InputHeld&) = delete;
    InputHeld& operator=(const InputHeld&) = delete;

private:
    std::vector<std::pair<Control*, bool>> held_;
    MenuItem& menu_;
    bool menuEnabled_;
};

}  // namespace

void TForm1::runWork(const std::function<void(const WorkSteps& steps)>& work) {
    BusyCursor busy(app());
    cancelAsked_ = false;
    std::mutex progressLock;
    std::size_t done = 0, total = 0;
    const WorkSteps steps{[&](std::size_t d, std::size_t t, std::string_view) {
                              const std::lock_guard lock(progressLock);
                              done = d;
                              total = t;
                          },
                          [&] { return cancelAsked_.load(); }};
    // The list and the ticks stay as they are while the work reads them.
    const InputHeld held({&CheckListBox4, &CheckBox2, &BitBtn1, &BitBtn2, &BitBtn53}, Configuration1);
    struct ProgressShown {
        TForm1& form;
        ~ProgressShown() { form.Label31.visible = form.ProgressBar1.visible = form.Button3.visible = false; }
    } const hideAfterwards{*this};
    const auto started = std::chrono::steady_clock::now();
    app().runInBackground([&] { work(steps); }, [&] {
        // Closed from the title bar: the work stops, and then the program ends.
        if (app().terminated()) cancelAsked_ = true;
        if (!Button3.visible && std::chrono::steady_clock::now() - started < progressDelay) return;
        std::size_t d, t;
        {
            const std::lock_guard lock(progressLock);
            d = done;
            t = total;
        }
        if (!Button3.visible) {
            Label31.visible = ProgressBar1.visible = Button3.visible = true;
            SetFocus(Button3);
        }
        ProgressBar1.maximum = t;
        ProgressBar1.position = d;
        // TRANSLATORS: the map or file at hand is the %1st of %2.
        Label31.caption = t == 0 ? std::string() : fill(tr("%1 of %2"), std::min(d + 1, t), t);
    }, [&] { cancelAsked_ = true; });
}

void TForm1::Button3Click() { cancelAsked_ = true; }

void TForm1::CheckListBox4Click() {
    CheckListBox4.enabled = false;
    BitBtn1.visible = CheckListBox4.checkedCount() > 0;
    CheckListBox4.enabled = true;
}

void TForm1::BitBtn2Click() { Close(); }

void TForm1::Options1Click() {
    TForm2& options = app().form<TForm2>();
    // Saving needs a Cache folder: the window offers this menu's other item
    // while none is known.
    options.chooseCacheFolder = [this] { CacheFolder1Click(); };
    options.ShowModal();
}

void TForm1::MarkInstalledMaps() {
    // Only a list of maps, each with its key: not the line that says there are none.
    if (ListBox9.items().empty() || ListBox9.items().size() != CheckListBox4.count()) return;
    const std::optional<std::string> folder = customMapsFolderIfSet();
    if (!folder) return;
    const InstalledFiles installed(*folder);
    if (installed.empty()) return;
    std::string buffer;
    for (std::size_t k = 0; k < CheckListBox4.count(); ++k)
        if (installed.holdsMap(CheckListBox4.texts()[k], buffer)) CheckListBox4.setMarked(k, true);
}

std::string TForm1::MapNeedsHint(std::size_t k) const {
    // Only a map of the list, with its key: not the line that says there are none.
    if (ListBox9.items().size() != CheckListBox4.count() || k >= CheckListBox4.count()) return {};
    const std::optional<std::string> mapFile = PackageFinder::cacheFile(std::string(ListBox9.item(k)));
    if (!mapFile) return {};  // nothing to read: the row shows what it showed before
    const MapNeeds needs = findMapNeeds(*mapFile, std::string(CheckListBox4.texts()[k]),
                                        PackageFinder(customMapsFolderIfSet().value_or("")));
    // As the install does, a map that is no package the reader can read is
    // taken to need nothing (--needs, asked for it, says why).
    if (!needs.ok) return {};
    // The game's own packages are in neither folder, and not worth a line each.
    std::string lines;
    for (const MapNeed& need : needs.needs) {
        if (need.where == MapNeed::Where::Absent && !need.indexNames) continue;
        lines += "\n";
        if (need.where == MapNeed::Where::Absent)
            // TRANSLATORS: %1 is a package the map needs; a line of a list.
            lines += fill(tr("%1: not in the Cache folder"), need.name);
        else if (!need.readable)
            lines += fill(tr("%1: cannot be read"), need.name);
        else if (need.where == MapNeed::Where::Cache)
            lines += fill(tr("%1: in the Cache folder"), need.name);
        else
            lines += fill(tr("%1: in the custom maps folder"), need.name);
    }
    if (lines.empty()) return tr("It needs no package from the Cache folder or the custom maps folder.");
    return tr("It needs these packages:") + lines;
}

void TForm1::ShowWhetherCacheFolderKnown() {
    const bool known = isCacheFolder(".");
    Label30.caption = tr(known ? kMapsHeading : kNoCacheFolderHeading);
    Label30.hint = known ? "" : tr(kNoCacheFolderHint);
}

void TForm1::tickMaps(bool (*wanted)(const CheckItem&)) {
    // The line "No maps in your Cache" is no map: it has no key and is never ticked.
    if (!CheckListBox4.enabledOnScreen() || ListBox9.items().size() != CheckListBox4.count()) return;
    for (std::size_t k = 0; k < CheckListBox4.count(); ++k)
        CheckListBox4.setChecked(k, wanted(CheckListBox4.item(k)));
    CheckListBox4Click();
}

void TForm1::TickAll1Click() {
    tickMaps([](const CheckItem&) { return true; });
}

void TForm1::TickNone1Click() {
    tickMaps([](const CheckItem&) { return false; });
}

void TForm1::TickNotInstalled1Click() {
    tickMaps([](const CheckItem& item) { return !item.marked; });
}

void TForm1::CacheFolder1Click() {
    const std::optional<std::string> picked =
        app().desktop().browseForFolder({fill(tr("SELECT THE GAME'S CACHE FOLDER (%1)"), "UTGame\\Cache"),
                                         absoluteFolder(".")});
    if (!picked) return;
    if (!isCacheFolder(*picked))
        throw Error(withFullStop(notTheCacheFolderText(*picked)));
    if (!changeFolder(*picked)) throw Error(fill(tr("Cannot open the folder %1"), *picked));
    const Status remembered = rememberCacheFolder(absoluteFolder("."));

    // The list and everything kept in the Cache folder, read from the new one.
    CheckListBox4.enabled = true;
    CheckBox2.enabled = ListCachedMaps();
    BitBtn1.visible = CheckListBox4.checkedCount() > 0;
    MarkInstalledMaps();
    ShowWhetherCacheFolderKnown();
    app().form<TForm2>().CacheFolderChanged();
    if (!remembered.ok)
        // TRANSLATORS: %1 is why the choice could not be kept, a whole sentence.
        throw Error(fill(tr("The Cache folder is in use, but the next start will not know it: %1"), remembered.reason));
}

}  // namespace toravell
