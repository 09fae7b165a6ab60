// Measuring a control's text and fitting it into its room, for the widget kinds
// that draw text: a size stepped down, or the widget widened.
#pragma once

#include <string>

#include "forms/controls.h"
#include "ui_fltk/widgets.h"

class Fl_Widget;

namespace toravell {

void applyLabelFont(Fl_Widget& w, const Font& font);
bool sameFont(const Font& a, const Font& b);
int textWidth(const std::string& text, int face, int size);
void redrawArea(Fl_Widget& w);
int sizeThatFits(const std::string& text, int face, int size, int spareWidth, int room);
TextFit fitText(Fl_Widget& w, const std::string& text, int designWidth, int spareWidth, int rightLimit,
                const Font& font);

}  // namespace toravell
