// The widget of each control kind, made in the file that knows that kind;
// createControlWidget picks among them.
#pragma once

#include <memory>

#include "ui_fltk/widgets.h"

namespace toravell {

// The widget keeps the reference to its control, so the control must outlive it; the FLTK widget
// inside belongs to its window.
std::unique_ptr<ControlWidget> makeGroupBoxWidget(GroupBox& m, const Placement& p, Dispatch d);
std::unique_ptr<ControlWidget> makeLabelWidget(Label& m, const Placement& p, Dispatch d);
std::unique_ptr<ControlWidget> makeEditWidget(Edit& m, const Placement& p, Dispatch d);
std::unique_ptr<ControlWidget> makeButtonWidget(Button& m, const Placement& p, Dispatch d);
// The caption is never drawn, only kept as the label, so it gets no text fitting.
std::unique_ptr<ControlWidget> makeBitBtnWidget(BitBtn& m, const Placement& p, Dispatch d);
std::unique_ptr<ControlWidget> makeCheckBoxWidget(CheckBox& m, const Placement& p, Dispatch d);
std::unique_ptr<ControlWidget> makeListBoxWidget(ListBox& m, const Placement& p, Dispatch d);
std::unique_ptr<ControlWidget> makeCheckListBoxWidget(CheckListBox& m, const Placement& p, Dispatch d);
// Text too large for the box steps down to two thirds at most: 15 pixels to 10.
std::unique_ptr<ControlWidget> makeRichEditWidget(RichEdit& m, const Placement& p, Dispatch d);
// A position of 120 out of 100 draws as full; a maximum of 0 draws as empty.
std::unique_ptr<ControlWidget> makeProgressBarWidget(ProgressBar& m, const Placement& p, Dispatch d);

}  // namespace toravell
