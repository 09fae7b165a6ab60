// The main window: the list of cached maps, the install, close and empty-cache
// buttons, and the menu that opens the Configuration window.
#pragma once

#include "forms/application.h"
#include "forms/form.h"
#include <atomic>
#include <chrono>
#include <functional>

#include "transfer/cache_emptier.h"
#include "transfer/work.h"

namespace toravell {

class TForm1 : public Form {
public:
    // Builds the window from its design, then tests the settings file and fills
    // the map list.
    explicit TForm1(Application& app);

    GroupBox& GroupBox26;
    Label& Label30;
    CheckListBox& CheckListBox4;  // the map list
    Edit& Edit26;                 // scratch boxes of the cache index reader
    Edit& Edit27;
    ListBox& ListBox9;  // hidden: the key of each map of CheckListBox4, at the same index
    Edit& Edit28;
    Edit& Edit29;
    BitBtn& BitBtn1;  // install
    CheckBox& CheckBox2;  // empty the Cache folder after installing
    BitBtn& BitBtn2;  // close
    BitBtn& BitBtn53;  // empty the Cache folder
    Label& Label31;              // "n of N" while long work goes on
    ProgressBar& ProgressBar1;   // how far it got
    Button& Button3;             // stops it: Cancel
    MenuItem& Configuration1;
    MenuItem& Options1;
    MenuItem& CacheFolder1;  // Configuration > Cache folder...
    MenuItem& TickAll1;      // the map list's context menu
    MenuItem& TickNone1;
    MenuItem& TickNotInstalled1;

    // Rebuilds the map list and the key list from Cache.ini; false when there is no
    // readable index.
    bool ListCachedMaps();
    // Empties the working folder of its cache files and ini files (see
    // emptyCacheFiles): the one way both buttons empty it, on the worker that
    // runs their work; the handlers refresh the lists after it.
    EmptyReport EmptyCacheFolder(const std::vector<InstalledCopy>& justInstalled, const WorkSteps& steps);
    // Marks each map of the list whose <map name>.ut3 is in the custom maps
    // folder, from one listing of that folder.
    void MarkInstalledMaps();
    // The map list's hint for map k: the packages it needs from the Cache folder
    // and the custom maps folder, and where each is; read when asked for.
    std::string MapNeedsHint(std::size_t k) const;
    // The heading says when the working folder is not the game's Cache folder,
    // and where to choose one.
    void ShowWhetherCacheFolderKnown();

    // Runs long work (installing, emptying) on a thread of its own while the
    // window answers: nothing but Cancel takes input meanwhile, and after
    // `progressDelay` the progress and Cancel show. Raises what the work raised.
    void runWork(const std::function<void(const WorkSteps& steps)>& work);
    std::chrono::milliseconds progressDelay{500};  // short work shows no progress at all

    void CheckListBox4Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn53Click();
    void Options1Click();
    void CacheFolder1Click();
    void TickAll1Click();
    void TickNone1Click();
    void TickNotInstalled1Click();
    void Button3Click();

private:
    std::atomic<bool> cancelAsked_{false};

    // Ticks the maps `wanted` says and unticks the others, then runs the list's
    // click rule for the install button.
    void tickMaps(bool (*wanted)(const CheckItem&));
};

extern const FormDesign kForm1Design;

}  // namespace toravell
