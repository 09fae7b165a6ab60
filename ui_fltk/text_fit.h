// Measuring a control's text and fitting it into its room, for the widget kinds
// that draw text: a size stepped down, or the widget widened.
#pragma once

#include <optional>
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

// A caption that widens its widget to fit it (fitText): copied onto the widget
// only when it changed, laid out again only when it or its font did.
class WideningCaption {
public:
    explicit WideningCaption(const Placement& place) : place_(place) {}
    void show(Fl_Widget& w, const std::string& caption);
    bool laidOutIn(const Font& font) const { return laidOut_ && sameFont(font, laidFont_); }
    // spareWidth: what the widget draws beside the text.
    void layOut(Fl_Widget& w, const Font& font, int spareWidth);
    std::optional<TextFit> fit() const { return laidOut_ ? std::optional<TextFit>(fit_) : std::nullopt; }

private:
    Placement place_;
    std::string shown_{"\n"};
    bool laidOut_ = false;
    Font laidFont_;
    TextFit fit_;
};

// A caption that keeps its widget's width and steps down a size where the
// widget less `margin` is too short for it; worked out again only when the
// caption, the width or the font changed.
class ShrinkingCaption {
public:
    void changed() { fit_.reset(); }
    void layOut(Fl_Widget& w, const std::string& caption, const Font& font, int margin);
    const std::optional<TextFit>& fit() const { return fit_; }

private:
    std::optional<TextFit> fit_;
    int fitWidth_ = 0;
    Font fitFont_;
};

}  // namespace toravell
