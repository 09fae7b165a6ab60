#include "config/tform2.h"

#include "config/settings_file.h"
#include "forms/error.h"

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
      BitBtn1(control<BitBtn>("BitBtn1")) {}

void TForm2::FormCreate() {
    if (!CanOpenSettingsFile()) {
        Edit1.text = "Click Change and select the Custom Maps folder";
        return;
    }
    Edit1.text = ReadCustomMapsFolder();
}

void TForm2::Button1Click() {
    if (std::optional<std::string> folder =
            app().desktop().browseForFolder({"SELECT THE CUSTOM MAPS FOLDER", Edit1.text}))
        Edit1.text = *folder;
}

void TForm2::BitBtn1Click() {
    // A failed save keeps the old file and the program, so the user can try again.
    const Status saved = WriteCustomMapsFolder(Edit1.text);
    if (!saved.ok) throw Error("The custom maps folder was not saved: " + saved.reason);
    ShowMessage("The Application needs to be restarted.");
    app().mainForm()->Close();
}

void TForm2::BitBtn2Click() { Close(); }

}  // namespace toravell
