// How a control's text fits its widget: measured in the font it is drawn in,
// stepped down a size or the widget widened until it does, never cut.
#include "ui_fltk/text_fit.h"

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include "ui_fltk/fonts.h"

namespace toravell {

void applyLabelFont(Fl_Widget& w, const Font& font) {
    const NativeFont f = nativeFont(font);
    w.labelfont(f.face);
    w.labelsize(f.size);
}

bool sameFont(const Font& a, const Font& b) {
    return a.name == b.name && a.height == b.height && a.bold == b.bold && a.italic == b.italic;
}

int textWidth(const std::string& text, int face, int size) {
    fl_font(face, size);
    return static_cast<int>(std::ceil(fl_width(text.c_str())));
}

// A widget without a box of its own is drawn over what lies behind it, which
// has to be drawn again first.
void redrawArea(Fl_Widget& w) {
    if (Fl_Window* window = w.window())
        window->damage(FL_DAMAGE_ALL, w.x(), w.y(), w.w(), w.h());
    else
        w.redraw();
}

// The size a text steps down to, from the font's own, until it fits the room;
// never below 8 pixels, where it would no longer be read.
int sizeThatFits(const std::string& text, int face, int size, int spareWidth, int room) {
    while (size > 8 && spareWidth + textWidth(text, face, size) > room) --size;
    return size;
}

// Widens a widget whose text would not fit, as a designer's auto-sized label
// does; where the parent's edge stops it, the text steps down a size instead
// of being cut.
TextFit fitText(Fl_Widget& w, const std::string& text, int designWidth, int spareWidth, int rightLimit,
                const Font& font) {
    const NativeFont f = nativeFont(font);
    const int room = std::max(designWidth, rightLimit - w.x());
    const int size = sizeThatFits(text, f.face, f.size, spareWidth, room);
    const int needed = spareWidth + textWidth(text, f.face, size);
    const int width = std::max(designWidth, needed);
    w.labelsize(size);
    if (width != w.w()) {
        redrawArea(w);  // where it was
        w.size(width, w.h());
    }
    return {needed, room, size, f.size};
}

void WideningCaption::show(Fl_Widget& w, const std::string& caption) {
    if (caption == shown_) return;
    shown_ = caption;
    w.copy_label(labelText(shown_).c_str());
    laidOut_ = false;
    redrawArea(w);
}

void WideningCaption::layOut(Fl_Widget& w, const Font& font, int spareWidth) {
    laidOut_ = true;
    laidFont_ = font;
    applyLabelFont(w, font);
    fit_ = fitText(w, shown_, place_.width, spareWidth, place_.rightLimit, font);
    redrawArea(w);
}

void ShrinkingCaption::layOut(Fl_Widget& w, const std::string& caption, const Font& font, int margin) {
    if (fit_ && fitWidth_ == w.w() && sameFont(font, fitFont_)) return;
    applyLabelFont(w, font);
    const NativeFont f = nativeFont(font);
    const int room = w.w() - margin;
    const int size = sizeThatFits(caption, f.face, f.size, 0, room);
    w.labelsize(size);
    fit_ = TextFit{textWidth(caption, f.face, size), room, size, f.size};
    fitWidth_ = w.w();
    fitFont_ = font;
}

}  // namespace toravell
