// The one switch over the control kinds: each control's widget made by the file
// of its kind. Also FLTK's label text for a caption.
#include "ui_fltk/widgets.h"

#include "ui_fltk/widget_kinds.h"

namespace toravell {

std::string labelText(const std::string& caption) {
    std::string out;
    for (char c : caption) {
        out += c;
        if (c == '@') out += '@';  // "@@" draws one "@"
    }
    return out;
}

std::unique_ptr<ControlWidget> createControlWidget(Control& control, const Placement& place, Dispatch dispatch) {
    std::unique_ptr<ControlWidget> made;
    switch (control.kind) {
        case ControlKind::GroupBox:
            made = makeGroupBoxWidget(static_cast<GroupBox&>(control), place, std::move(dispatch));
            break;
        case ControlKind::Label:
            made = makeLabelWidget(static_cast<Label&>(control), place, std::move(dispatch));
            break;
        case ControlKind::Edit:
            made = makeEditWidget(static_cast<Edit&>(control), place, std::move(dispatch));
            break;
        case ControlKind::Button:
            made = makeButtonWidget(static_cast<Button&>(control), place, std::move(dispatch));
            break;
        case ControlKind::BitBtn:
            made = makeBitBtnWidget(static_cast<BitBtn&>(control), place, std::move(dispatch));
            break;
        case ControlKind::CheckBox:
            made = makeCheckBoxWidget(static_cast<CheckBox&>(control), place, std::move(dispatch));
            break;
        case ControlKind::ListBox:
            made = makeListBoxWidget(static_cast<ListBox&>(control), place, std::move(dispatch));
            break;
        case ControlKind::CheckListBox:
            made = makeCheckListBoxWidget(static_cast<CheckListBox&>(control), place, std::move(dispatch));
            break;
        case ControlKind::RichEdit:
            made = makeRichEditWidget(static_cast<RichEdit&>(control), place, std::move(dispatch));
            break;
        case ControlKind::ProgressBar:
            made = makeProgressBarWidget(static_cast<ProgressBar&>(control), place, std::move(dispatch));
            break;
    }
    return made;
}

}  // namespace toravell
