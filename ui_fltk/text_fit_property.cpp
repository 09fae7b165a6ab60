// Where each control of a window is and how its text fits, on an X property of
// the window for other programs (the GUI tests) to read: what Windows' child
// windows tell by themselves.
#include "ui_fltk/form_window.h"

#include <FL/x.H>  // last: it defines None, a name forms/ uses too

#include "ui_fltk/native_window.h"

namespace toravell {

namespace {

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox: return "groupbox";
        case ControlKind::Label: return "label";
        case ControlKind::Edit: return "edit";
        case ControlKind::Button: return "button";
        case ControlKind::BitBtn: return "bitbtn";
        case ControlKind::CheckBox: return "checkbox";
        case ControlKind::ListBox: return "listbox";
        case ControlKind::CheckListBox: return "checklistbox";
        case ControlKind::RichEdit: return "richedit";
        case ControlKind::ProgressBar: return "progressbar";
    }
    return "control";
}

}  // namespace

void FormWindow::publishTextFit() {
    if (!window_->shown()) return;
    std::string report;
    for (std::size_t k = 0; k < controls_.size(); ++k) {
        const Fl_Widget& w = controls_[k]->widget();
        report += form_.controls[k]->name + ' ' + kindName(form_.controls[k]->kind) + ' ' +
                  (w.visible_r() ? '1' : '0');
        for (int n : {w.x(), w.y(), w.w(), w.h()}) report += ' ' + std::to_string(n);
        if (const std::optional<TextFit> fit = controls_[k]->textFit()) {
            for (int n : {fit->needed, fit->room, fit->size, fit->designSize}) report += ' ' + std::to_string(n);
            if (fit->roomHeight > 0)
                report += ' ' + std::to_string(fit->neededHeight) + ' ' + std::to_string(fit->roomHeight);
        }
        report += '\n';
    }
    if (report == publishedFit_) return;
    publishedFit_ = report;
    const Atom atom = XInternAtom(fl_display, "_TORAVELL_TEXT_FIT", False);
    const Atom text = XInternAtom(fl_display, "STRING", False);
    XChangeProperty(fl_display, fl_xid(window_.get()), atom, text, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(report.data()), static_cast<int>(report.size()));
}

}  // namespace toravell
