// The Configuration window's design, in creation order: BitBtn1 comes after
// RichEdit1 and so lies on top of its lower right corner. The tab order
// follows the layout, top to bottom.
#include "config/tform2.h"
#include "translation/translation.h"

namespace toravell {

namespace {
const Font kMyriadBoldItalic{"Myriad Pro", 13, true, true};
const Font kMyriadItalic{"Myriad Pro", 13, false, true};
}  // namespace

// TRANSLATORS: the help of the Configuration window, its lines broken by hand to
// fit the box: keep each line about as long as the English one. %1 is an
// example path on two lines; "change" and "Save" are the window's buttons.
const char* const kForm2HelpText = N_("To setup the path, click on change and select the custom maps folder.\n"
                                      "This is typically located here:\n"
                                      "\n"
                                      "%1\n"
                                      "\n"
                                      "if there is not a custom maps folder inside the CookedPC folder, create it, \n"
                                      "and then select it.\n"
                                      "\n"
                                      "once done, click Save.");

const FormDesign kForm2Design{
    .name = "Form2",
    .caption = N_("Configuration"),
    .left = 454,
    .top = 158,
    // Over the main window, wherever the player put it and however large the screen's scale.
    .position = FormPosition::MainFormCenter,
    .clientWidth = 393,
    .clientHeight = 392,
    .borderIcons = {.systemMenu = false, .minimize = false, .maximize = false},
    .font = kMyriadBoldItalic,
    .controls = {
        {.name = "Label1", .kind = ControlKind::Label, .bounds = {160, 376, 61, 16}, .text = N_("Version 1.0")},
        // Only the program sets the folder: the user picks it with "Change".
        {.name = "Edit1", .kind = ControlKind::Edit, .bounds = {8, 0, 385, 24}, .text = "Edit1", .enabled = false,
         .readOnly = true, .tabOrder = 0, .showEnd = true},
        {.name = "Button1", .kind = ControlKind::Button, .bounds = {8, 24, 57, 25}, .text = N_("Change"), .tabOrder = 1,
         .onClick = on(&TForm2::Button1Click)},
        // Escape closes the window, as this button does.
        {.name = "BitBtn2", .kind = ControlKind::BitBtn, .bounds = {8, 328, 57, 49}, .text = N_("Close"), .tabOrder = 6,
         .hint = N_("Close without saving"), .picture = "exit", .onClick = on(&TForm2::BitBtn2Click), .cancel = true},
        {.name = "GroupBox1", .kind = ControlKind::GroupBox, .bounds = {0, 232, 393, 89},
         .text = N_("Schedule this tool to run"), .tabOrder = 5},
        {.name = "BitBtn3", .kind = ControlKind::BitBtn, .parent = "GroupBox1", .bounds = {8, 24, 57, 49},
         .text = N_("Schedule"), .tabOrder = 0, .hint = N_("Schedule Toravell to install new maps"),
         .picture = "schedule",
         .onClick = on(&TForm2::BitBtn3Click)},
        {.name = "RichEdit1", .kind = ControlKind::RichEdit, .bounds = {0, 56, 393, 169}, .text = kForm2HelpText,
         .tabOrder = 3, .font = kMyriadItalic},
        {.name = "BitBtn1", .kind = ControlKind::BitBtn, .bounds = {328, 176, 57, 49}, .text = N_("Save"),
         .tabOrder = 4,
         .hint = N_("Save the custom maps folder; Toravell then closes"), .picture = "save",
         .onClick = on(&TForm2::BitBtn1Click)},
        // Shown while the game's Cache folder, where the settings are kept, is
        // not known: saving needs it first.
        {.name = "Button2", .kind = ControlKind::Button, .bounds = {72, 24, 313, 25},
         .text = N_("Choose the game's Cache folder first..."), .visible = false, .tabOrder = 2,
         .hint = N_("The custom maps folder is saved in the game's Cache folder, which is not known yet"),
         .onClick = on(&TForm2::Button2Click)},
    },
    .onCreate = on(&TForm2::FormCreate)};

}  // namespace toravell
