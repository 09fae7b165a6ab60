// Installing the ticked maps from the Cache folder into the custom maps folder.
#include <algorithm>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "config/settings_file.h"
#include "forms/error.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "transfer/file_names.h"

namespace toravell {

namespace {

struct MapOutcome {
    std::string mapName;
    std::string destination;
    Status status;
};

bool allSucceeded(const std::vector<MapOutcome>& outcomes) {
    return std::all_of(outcomes.begin(), outcomes.end(), [](const MapOutcome& o) { return o.status.ok; });
}

std::string notInstalledText(const std::vector<MapOutcome>& failed, bool cacheKept) {
    std::string text = failed.size() == 1 ? "This map was not installed:" : "These maps were not installed:";
    for (const MapOutcome& f : failed) {
        text += "\n" + f.mapName + ": " + f.status.reason;
        if (text.back() != '.') text += '.';
    }
    if (cacheKept) text += "\nThe Cache folder was kept, so the maps are still in it.";
    return text;
}

}  // namespace

void TForm1::BitBtn1Click() {
    std::vector<MapOutcome> outcomes;
    {
        BusyCursor busy(app());
        const std::size_t count = CheckListBox4.items().size();
        for (std::size_t k = 0; k < count; ++k) {
            if (!CheckListBox4.item(k).checked) continue;
            // Read anew for every map: the file is the only keeper of the setting.
            const std::string folder = ReadCustomMapsFolder();
            if (!isAbsolutePath(folder))
                throw Error("No custom maps folder is set. Choose one in Configuration > Options.");
            const std::string& mapName = CheckListBox4.item(k).text;
            const std::string& key = ListBox9.item(k);
            if (!isPlainFileName(key) || !isPlainFileName(mapName)) {
                outcomes.push_back({mapName, "", Status::failure("Its name in Cache.ini is not a plain file name.")});
                continue;
            }
            const std::string destinationFolder = folder + kFolderSeparator;
            createFolder(destinationFolder);  // usually there already; the copy tells if it is missing
            const std::string destination = destinationFolder + mapName + ".ut3";
            outcomes.push_back({mapName, destination, copyFileReplacing(key + ".uxx", destination)});
        }

        if (allSucceeded(outcomes) && CheckBox2.checked) {
            // The cache file is a map's only other copy: the new one must be on the
            // disk before the cache goes.
            for (MapOutcome& o : outcomes) o.status = flushToDisk(o.destination);
            if (allSucceeded(outcomes)) EmptyCacheFolder();
        }
    }

    std::vector<MapOutcome> failed;
    for (MapOutcome& o : outcomes)
        if (!o.status.ok) failed.push_back(std::move(o));
    if (!failed.empty()) throw Error(notInstalledText(failed, CheckBox2.checked));

    playSoundAsync("chimes.wav");
    ShowMessage("Successfully installed");
}

}  // namespace toravell
