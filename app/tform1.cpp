#include "app/tform1.h"

#include "config/settings_file.h"
#include "config/tform2.h"

namespace toravell {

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
      Configuration1(menuItem("Configuration1")),
      Options1(menuItem("Options1")) {
    if (!CanOpenSettingsFile()) ShowMessage("You need to click configuration->Options");
    if (!ListCachedMaps()) CheckBox2.enabled = false;
}

void TForm1::CheckListBox4Click() {
    CheckListBox4.enabled = false;
    BitBtn1.visible = CheckListBox4.checkedCount() > 0;
    CheckListBox4.enabled = true;
}

void TForm1::BitBtn2Click() { Close(); }

void TForm1::Options1Click() { app().form<TForm2>().ShowModal(); }

}  // namespace toravell
