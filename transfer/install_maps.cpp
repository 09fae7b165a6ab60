// Installing the ticked maps from the Cache folder into the custom maps folder.
#include "app/tform1.h"
#include "forms/error.h"
#include "platform/sound.h"
#include "transfer/install.h"

namespace toravell {

void TForm1::BitBtn1Click() {
    InstallReport report;
    {
        BusyCursor busy(app());
        std::vector<CachedMap> ticked;
        for (std::size_t k = 0; k < CheckListBox4.count(); ++k) {
            if (CheckListBox4.item(k).checked)
                ticked.push_back({std::string(CheckListBox4.item(k).text), std::string(ListBox9.item(k))});
        }
        report = installMaps(ticked, CheckBox2.checked,
                             [this](const std::vector<InstalledCopy>& copies) { return EmptyCacheFolder(copies); });
    }
    if (!report.allInstalled()) throw Error(notInstalledText(report.failed(), CheckBox2.checked));
    playSoundAsync("chimes.wav");
    if (report.emptying && !report.emptying->emptied()) {
        ShowMessage("Successfully installed\n" + stayedText(*report.emptying));
    } else {
        ShowMessage("Successfully installed");
    }
}

}  // namespace toravell
