// Installing the ticked maps from the Cache folder into the custom maps folder.
#include "app/tform1.h"
#include "config/settings_file.h"
#include "forms/error.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "transfer/install.h"

namespace toravell {

namespace {
constexpr const char* kSetUpFirst =
    ". The custom maps folder is not set up yet: choose it in Configuration > Options, then click Save";
}  // namespace

void TForm1::BitBtn1Click() {
    InstallReport report;
    {
        BusyCursor busy(app());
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
            throw Error(fileOpenError(kSettingsFileName).what() + std::string(kSetUpFirst));
        report = installMaps(ticked, CheckBox2.checked,
                             [this](const std::vector<InstalledCopy>& copies) { return EmptyCacheFolder(copies); });
        // What was installed is marked so; emptying refilled the list, marks and all.
        if (!report.emptying)
            for (std::size_t i = 0; i < report.outcomes.size() && i < rows.size(); ++i)
                if (report.outcomes[i].status.ok) CheckListBox4.setMarked(rows[i], true);
    }
    // The next Space, after the box, ticks a map rather than installing again.
    SetFocus(CheckListBox4);
    if (!report.allInstalled()) throw Error(notInstalledText(report.failed(), CheckBox2.checked));
    playSoundAsync("chimes.wav");
    if (report.emptying && !report.emptying->emptied()) {
        ShowMessage("Successfully installed\n" + stayedText(*report.emptying));
    } else {
        ShowMessage("Successfully installed");
    }
}

}  // namespace toravell
