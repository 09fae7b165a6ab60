#include "config/tform2.h"

#include "catalogue/cache_folder.h"
#include "config/settings_file.h"
#include "forms/design_texts.h"
#include "forms/error.h"
#include "platform/files/files.h"
#include "translation/translation.h"

#include <cctype>
#include <initializer_list>
#include <sstream>

namespace toravell {

TForm2::TForm2(Application& app)
    : Form(app, kForm2Design),
      Label1(control<Label>("Label1")),
      Edit1(control<Edit>("Edit1")),
      Button1(control<Button>("Button1")),
      BitBtn2(control<BitBtn>("BitBtn2")),
      GroupBox1(control<GroupBox>("GroupBox1")),
      BitBtn3(control<BitBtn>("BitBtn3")),
      RichEdit1(control<RichEdit>("RichEdit1")),
      BitBtn1(control<BitBtn>("BitBtn1")),
      Button2(control<Button>("Button2")) {
    // Under Wine or Proton the game's folders lie in the prefix: the example
    // path of the help text is shown as a Linux player finds it.
    const char* const example =
        kFolderSeparator == '/'
            ? "~/.wine/drive_c/users/<you>/Documents/My Games/Unreal \n"
              "Tournament 3/UTGame/Published/CookedPC/CustomMaps"
            : "C:\\Documents and Settings\\Vandor\\My Documents\\My Games\\Unreal \n"
              "Tournament 3\\UTGame\\Published\\CookedPC\\CustomMaps";
    RichEdit1.lines.clear();
    std::istringstream help(fill(designText(kForm2HelpText), example));
    for (std::string line; std::getline(help, line);) RichEdit1.lines.push_back(line);
}

namespace {

// The folder holding this one; empty for a root.
std::string outerFolder(const std::string& folder) {
    std::size_t end = folder.size();
    while (end > 0 && (folder[end - 1] == '/' || folder[end - 1] == kFolderSeparator)) --end;
    while (end > 0 && folder[end - 1] != '/' && folder[end - 1] != kFolderSeparator) --end;
    while (end > 1 && (folder[end - 1] == '/' || folder[end - 1] == kFolderSeparator)) --end;
    return end == 0 ? std::string() : folder.substr(0, end);
}

// Whether the folder's last name is `name`, in any letter case.
bool isNamed(const std::string& folder, const std::string& name) {
    if (folder.size() <= name.size()) return false;
    const char before = folder[folder.size() - name.size() - 1];
    if (before != '/' && before != kFolderSeparator) return false;
    for (std::size_t k = 0; k < name.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(folder[folder.size() - name.size() + k])) !=
            std::tolower(static_cast<unsigned char>(name[k])))
            return false;
    return true;
}

std::string inFolder(std::string folder, std::initializer_list<const char*> names) {
    for (const char* name : names) folder += kFolderSeparator + std::string(name);
    return folder;
}

}  // namespace

void TForm2::FormCreate() {
    showWhetherCacheFolderKnown();
    // An empty file sets nothing up, as a missing one.
    if (!CanOpenSettingsFile() || SettingsFileIsEmpty()) {
        showFolder(tr("Click Change and select the Custom Maps folder"));
        return;
    }
    showFolder("Edit1");  // what stays should the read fail
    showFolder(ReadCustomMapsFolder());
}

void TForm2::CacheFolderChanged() {
    if (CanOpenSettingsFile() || !isAbsolutePath(Edit1.text)) return FormCreate();
    showWhetherCacheFolderKnown();
}

void TForm2::showWhetherCacheFolderKnown() { Button2.visible = !isCacheFolder("."); }

void TForm2::Button2Click() {
    if (chooseCacheFolder) chooseCacheFolder();
}

void TForm2::showFolder(const std::string& text) {
    Edit1.text = text;
    // The field may show only the path's end: the tooltip holds all of it.
    Edit1.hint = text;
}

std::string TForm2::browserStartFolder() const {
    if (isAbsolutePath(Edit1.text) && !absoluteFolder(Edit1.text).empty()) return Edit1.text;
    // None chosen yet: where the game keeps it, beside the Cache folder
    // (UTGame\Cache), or as near to it as the folders exist, so that "New
    // Folder" makes it in the right place.
    const std::string game = outerFolder(absoluteFolder("."));
    if (game.empty() || !isNamed(game, "UTGame")) return Edit1.text;  // not the game's layout
    for (std::string folder = inFolder(game, {"Published", "CookedPC", "CustomMaps"}); folder.size() > game.size();
         folder = outerFolder(folder))
        if (!absoluteFolder(folder).empty()) return folder;
    return game;
}

void TForm2::Button1Click() {
    if (std::optional<std::string> folder =
            app().desktop().browseForFolder({tr("SELECT THE CUSTOM MAPS FOLDER"), browserStartFolder()}))
        showFolder(*folder);
}

void TForm2::BitBtn1Click() {
    // What an install could not use is not written: the window stays open to choose again.
    if (Edit1.text.find_first_of("\r\n") != std::string::npos)
        throw Error(tr("The custom maps folder was not saved: its name holds a line break, which the settings file "
                       "cannot keep. Click Change and select another folder."));
    if (!isAbsolutePath(Edit1.text))
        throw Error(fill(tr("The custom maps folder was not saved: \"%1\" is not a full folder path. Click Change "
                            "and select the Custom Maps folder."),
                         Edit1.text));
    // The settings live in the Cache folder: outside one (started from the menu
    // with no Cache folder found) they would land in any folder and be lost.
    if (!isCacheFolder("."))
        throw Error(tr("The custom maps folder was not saved: the game's Cache folder, where it is kept, is not "
                       "known yet. Choose it with Configuration > Cache folder..., then save again."));
    // A failed save keeps the old file and the program, so the user can try again.
    const Status saved = WriteCustomMapsFolder(Edit1.text);
    // TRANSLATORS: %1 is why, a whole sentence.
    if (!saved.ok) throw Error(fill(tr("The custom maps folder was not saved: %1"), saved.reason));
    ShowMessage(tr("The Application needs to be restarted."));
    app().mainForm()->Close();
}

void TForm2::BitBtn2Click() { Close(); }

}  // namespace toravell
