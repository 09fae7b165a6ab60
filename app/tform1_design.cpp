// The main window's design. Its size is the one it opens at: a player with
// many maps makes it larger, and the list grows with it while the buttons
// keep to their corners. The tab order follows the layout: the list, the tick
// box, then the buttons from left to right.
#include "app/tform1.h"
#include "translation/translation.h"

namespace toravell {

namespace {
// The form's font, and the only one this design names. It must stay above kForm1Design: objects at
// namespace scope in one source file are initialised in order of definition, and the design reads
// this one.
const Font kMyriadBoldItalic{"Myriad Pro", 13, true, true};
// Keeps a control's distance to all four edges, so it grows both ways. The list sits 8 from the
// left and right (257 - 8 - 241 = 8) and 120 from the bottom (329 - 24 - 185), the strip that
// holds the tick box, the progress and the buttons. GroupBox26 needs the same anchors, since the
// list can only follow the edges of its parent.
constexpr Anchors kAllSides{.left = true, .top = true, .right = true, .bottom = true};
// Holds size and distance to the bottom left corner: BitBtn2 stays 8 from the left and 8 from the
// bottom (329 - 272 - 49).
constexpr Anchors kBottomLeft{.left = true, .top = false, .right = false, .bottom = true};
// The same for the bottom right corner. BitBtn1 ends at 185 and BitBtn53 starts at 192, so the gap
// of 7 survives a resize only while both use these anchors, though their parents differ.
constexpr Anchors kBottomRight{.left = false, .top = false, .right = true, .bottom = true};
// Widens with the window but keeps its height. Label31 and ProgressBar1 end at 185, 72 from the
// right edge, so they stay 7 short of Button3, which moves with that edge.
constexpr Anchors kBottomWide{.left = true, .top = false, .right = true, .bottom = true};
}  // namespace

// The header's extern declaration gives this const external linkage; without it the object would
// be private to this file. Each `.parent` repeats the `.name` of a control listed earlier.
// GroupBox26 starts at 0, 0 and fills the client area, so bounds inside it and those of BitBtn53
// on the window can be compared directly. Tab orders count per parent: BitBtn53 has 1 beside the
// group box's 0, and so follows everything in the box, where 1 to 5 belong to hidden controls.
// Designated initializers must keep the order in which the fields are declared.
const FormDesign kForm1Design{
    .name = "Form1",
    .caption = "Quorbel by Pellam",
    .left = 187,
    .top = 159,
    .clientWidth = 257,
    .clientHeight = 329,
    .sizeable = true,
    .borderIcons = {.systemMenu = true, .minimize = true, .maximize = true},
    .font = kMyriadBoldItalic,
    .menu = {{.name = "Configuration1",
              .caption = N_("Configuration"),
              .items = {{.name = "Options1", .caption = N_("Options"), .onClick = on(&TForm1::Options1Click)},
                        {.name = "CacheFolder1", .caption = N_("Cache folder..."),
                         .onClick = on(&TForm1::CacheFolder1Click)}}}},
    .controls = {
        {.name = "GroupBox26", .kind = ControlKind::GroupBox, .bounds = {0, 0, 257, 329}, .tabOrder = 0,
         .anchors = kAllSides},
        {.name = "Label30", .kind = ControlKind::Label, .parent = "GroupBox26", .bounds = {8, 8, 135, 16},
         .text = N_("Maps in the Cache folder")},
        {.name = "CheckListBox4", .kind = ControlKind::CheckListBox, .parent = "GroupBox26",
         .bounds = {8, 24, 241, 185}, .tabOrder = 0, .itemHeight = 16, .onClick = on(&TForm1::CheckListBox4Click),
         .contextMenu = {{.name = "TickAll1", .caption = N_("Tick all"), .onClick = on(&TForm1::TickAll1Click),
                          .shortcut = "Ctrl+A"},
                         {.name = "TickNone1", .caption = N_("Tick none"), .onClick = on(&TForm1::TickNone1Click)},
                         {.name = "TickNotInstalled1", .caption = N_("Tick the maps not installed"),
                          .onClick = on(&TForm1::TickNotInstalled1Click)}},
         .anchors = kAllSides},
        {.name = "Edit26", .kind = ControlKind::Edit, .parent = "GroupBox26", .bounds = {24, 296, 121, 24},
         .text = "Edit26", .visible = false, .tabOrder = 1},
        {.name = "Edit27", .kind = ControlKind::Edit, .parent = "GroupBox26", .bounds = {24, 296, 121, 24},
         .text = "Edit27", .visible = false, .tabOrder = 2},
        {.name = "ListBox9", .kind = ControlKind::ListBox, .parent = "GroupBox26", .bounds = {120, 40, 121, 97},
         .visible = false, .tabOrder = 3, .itemHeight = 16},
        {.name = "Edit28", .kind = ControlKind::Edit, .parent = "GroupBox26", .bounds = {24, 296, 121, 24},
         .text = "Edit28", .visible = false, .tabOrder = 4},
        {.name = "Edit29", .kind = ControlKind::Edit, .parent = "GroupBox26", .bounds = {24, 296, 121, 24},
         .text = "Edit29", .visible = false, .tabOrder = 5},
        {.name = "BitBtn1", .kind = ControlKind::BitBtn, .parent = "GroupBox26", .bounds = {128, 272, 57, 49},
         .text = N_("Install"), .visible = false, .tabOrder = 8, .hint = N_("Install the ticked maps"),
         .picture = "install", .onClick = on(&TForm1::BitBtn1Click), .anchors = kBottomRight},
        {.name = "CheckBox2", .kind = ControlKind::CheckBox, .parent = "GroupBox26", .bounds = {8, 216, 225, 17},
         .text = N_("Empty Cache folder after installing"), .tabOrder = 6, .anchors = kBottomLeft},
        {.name = "BitBtn2", .kind = ControlKind::BitBtn, .parent = "GroupBox26", .bounds = {8, 272, 57, 49},
         .text = N_("Exit"), .tabOrder = 7, .hint = N_("Close Toravell"), .picture = "exit",
         .onClick = on(&TForm1::BitBtn2Click), .anchors = kBottomLeft},
        // On the window itself, not in the group box.
        {.name = "BitBtn53", .kind = ControlKind::BitBtn, .bounds = {192, 272, 57, 49},
         .text = N_("Empty Cache folder"),
         .tabOrder = 1, .hint = N_("Empties Cache folder"), .picture = "empty_cache",
         .onClick = on(&TForm1::BitBtn53Click), .anchors = kBottomRight},
        // Between the tick box and the buttons: the progress of long work, shown
        // only while it goes on. Made last, so the other controls keep their ids.
        {.name = "Label31", .kind = ControlKind::Label, .parent = "GroupBox26", .bounds = {8, 238, 177, 14},
         .visible = false, .anchors = kBottomWide},
        {.name = "ProgressBar1", .kind = ControlKind::ProgressBar, .parent = "GroupBox26", .bounds = {8, 254, 177, 12},
         .visible = false, .anchors = kBottomWide},
        {.name = "Button3", .kind = ControlKind::Button, .parent = "GroupBox26", .bounds = {192, 238, 57, 28},
         .text = N_("Cancel"), .visible = false, .tabOrder = 9, .onClick = on(&TForm1::Button3Click), .cancel = true,
         .anchors = kBottomRight},
    }};

}  // namespace toravell
