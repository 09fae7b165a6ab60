// Installing the ticked maps from the Cache folder into the custom maps folder.
#include "app/tform1.h"
#include "config/settings_file.h"
#include "forms/error.h"
#include "platform/files/files.h"
#include "platform/sound/sound.h"
#include "translation/translation.h"
#include "transfer/install.h"

namespace toravell {

namespace {

// What the message after a good install adds to "Successfully installed".
std::string installedDetails(const InstallReport& report) {
    std::string text;
    if (const std::string packages = packagesText(report); !packages.empty()) text += "\n" + packages;
    if (const std::size_t already = report.count(MapResult::AlreadyInstalled))
        text += "\n" + fill(tr("Already installed with the same bytes, so not copied again: %1."), already);
    const auto replaced = std::count_if(report.outcomes.begin(), report.outcomes.end(),
                                        [](const MapOutcome& o) { return o.replacedToTrash; });
    if (replaced > 0) text += "\n" + fill(tr("Older files of the same name, moved to the trash: %1."), replaced);
    if (const std::size_t older = report.count(MapResult::OlderVersion))
        text += "\n" + fill(tr("Older versions of ticked maps in the Cache folder, passed over: %1."), older);
    if (report.emptying) {
        if (!report.emptying->emptied()) text += "\n" + stayedText(*report.emptying);
        text += "\n" + emptyCountsText(*report.emptying);
    }
    return text;
}
// What a stopped install did: the maps it installed before it stopped, and
// that the Cache folder was kept.
std::string stoppedText(const InstallReport& report) {
    const std::size_t done = report.count(MapResult::Installed) + report.count(MapResult::AlreadyInstalled);
    std::string text =
        fill(trn("Stopped: %1 map was installed before it stopped.",
                 "Stopped: %1 maps were installed before it stopped.", done),
             done);
    if (const std::vector<MapOutcome> failed = report.failed(); !failed.empty())
        text += "\n" + notInstalledText(failed, false);
    if (const std::string packages = packagesText(report); !packages.empty()) text += "\n" + packages;
    if (report.emptying) text += "\n" + stayedText(*report.emptying) + "\n" + emptyCountsText(*report.emptying);
    else text += "\n" + tr("The Cache folder was kept.");
    return text;
}
}  // namespace

void TForm1::BitBtn1Click() {
    std::vector<CachedMap> ticked;
    std::vector<std::size_t> rows;
    for (std::size_t k = 0; k < CheckListBox4.count(); ++k) {
        if (CheckListBox4.item(k).checked) {
            ticked.push_back({std::string(CheckListBox4.item(k).text), std::string(ListBox9.item(k))});
            rows.push_back(k);
        }
    }
    // Before setup, the error says what to do (the settings file is only
    // looked for here: the install reads it).
    if (!ticked.empty() && !holdsFile(".", kSettingsFileName))
        throw Error(fill(tr("Cannot open file %1. The custom maps folder is not set up yet: choose it in "
                            "Configuration > Options, then click Save"),
                         kSettingsFileName));
    InstallReport report;
    try {
        const bool emptyAfter = CheckBox2.checked;
        const InstallOptions options{.emptyAfter = emptyAfter,
                                     .empty = [this](const std::vector<InstalledCopy>& justInstalled,
                                                     const WorkSteps& steps) {
                                         return EmptyCacheFolder(justInstalled, steps);
                                     }};
        runWork([&](const WorkSteps& steps) { report = installMaps(ticked, options, steps); });
    } catch (const Error&) {
        // Not the list's own error for a file without a line: what it means.
        if (SettingsFileIsEmpty())
            throw Error(fill(tr("The settings file %1 is empty. The custom maps folder is not set up yet: choose it in "
                                "Configuration > Options, then click Save"),
                             kSettingsFileName));
        throw;
    }
    if (report.emptying) {
        // Emptying changed the Cache folder: the list is read anew, marks and all.
        ListCachedMaps();
        MarkInstalledMaps();
    } else {
        // What was installed is marked so.
        for (std::size_t i = 0; i < report.outcomes.size() && i < rows.size(); ++i)
            if (report.outcomes[i].ok()) CheckListBox4.setMarked(rows[i], true);
    }
    // The next Space, after the box, ticks a map rather than installing again.
    SetFocus(CheckListBox4);
    if (app().terminated()) return;  // closed meanwhile: no one waits for a word
    if (report.stopped) {
        ShowMessage(stoppedText(report));
        return;
    }
    if (!report.allInstalled()) {
        std::string text = notInstalledText(report.failed(), CheckBox2.checked);
        if (const std::string packages = packagesText(report); !packages.empty()) text += "\n" + packages;
        throw Error(text);
    }
    playSoundAsync("chimes.wav");
    ShowMessage(tr("Successfully installed") + installedDetails(report));
}

}  // namespace toravell
