// The rich text box: lines the program sets, no word wrap, the font stepped down
// until every line shows whole; read-only, it still lets the user select and copy.
#include "ui_fltk/widget_kinds.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ui_fltk/fonts.h"
#include "ui_fltk/scale.h"
#include "ui_fltk/text_fit.h"
#include "ui_fltk/widget_base.h"

namespace toravell {

namespace {

// ---- RichEdit: editable text, no word wrap, its font fitted to the box; nothing
// reads it back.

class TextBox final : public Fl_Text_Editor {
public:
    TextBox(int x, int y, int w, int h) : Fl_Text_Editor(x, y, w, h) {
        // Tab moves on to the next control, as in a box that does not want tabs.
        add_key_binding(FL_Tab, FL_TEXT_EDITOR_ANY_STATE, [](int, Fl_Text_Editor*) { return 0; });
    }
    bool readOnly = false;

    int handle(int event) override {
        if (readOnly && (event == FL_PASTE || event == FL_DND_RELEASE)) return 1;
        if (readOnly && event == FL_KEYBOARD && !isNavigation()) return 0;
        return Fl_Text_Editor::handle(event);
    }

private:
    static bool isNavigation() {
        const int key = Fl::event_key();
        const bool copy = (Fl::event_state() & FL_CTRL) && (key == 'c' || key == 'a');
        return copy || key == FL_Left || key == FL_Right || key == FL_Up || key == FL_Down || key == FL_Home ||
               key == FL_End || key == FL_Page_Up || key == FL_Page_Down;
    }
};

class RichEditWidget final : public WidgetBase {
public:
    RichEditWidget(RichEdit& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new TextBox(p.left, p.top, p.width, p.height), std::move(d)), m_(m) {
        editor().wrap_mode(Fl_Text_Display::WRAP_NONE, 0);
        editor().box(FL_THIN_DOWN_BOX);
        editor().color(FL_WHITE);
        editor().scrollbar_width(px(13));
    }
    void sync() override {
        syncCommon();
        editor().readOnly = m_.readOnly;
        if (m_.lines != shown_) {
            shown_ = m_.lines;
            std::string text;
            for (std::size_t k = 0; k < shown_.size(); ++k) text += (k ? "\n" : "") + shown_[k];
            buffer_.text(text.c_str());
            fitted_ = false;
            if (editor().buffer() != nullptr) showTop();
        }
        layoutText();
    }

private:
    void applyText() override {
        if (!fitted_ || !sameFont(m_.font, fittedFont_)) {
            fitted_ = true;
            fittedFont_ = m_.font;
            const NativeFont f = nativeFont(m_.font);
            const int size = sizeToFit(f);
            if (editor().textfont() != f.face || editor().textsize() != size) {
                editor().textfont(f.face);
                editor().textsize(size);
            }
        }
        // Attaching the buffer measures lines, which opens the font.
        if (editor().buffer() == nullptr) {
            editor().buffer(&buffer_);
            showTop();
        }
    }
    // As the Windows front end does: the font steps down, to two thirds of its
    // size at most, until every line fits across the box and all of them down
    // it, so no line is cut and no scroll bar shows. A substitute face is
    // often wider than the designed one.
    int sizeToFit(const NativeFont& f) {
        const Fl_Boxtype frame = editor().box();
        constexpr int kMarginsAcross = 3 + 3, kMarginsDown = 1 + 1;  // Fl_Text_Display's own
        const int roomAcross = editor().w() - Fl::box_dw(frame) - kMarginsAcross;
        const int roomDown = editor().h() - Fl::box_dh(frame) - kMarginsDown;
        int size = f.size;
        int widest = 0;
        for (const int least = std::max(1, f.size * 2 / 3);; --size) {
            widest = 0;
            for (const std::string& line : shown_) widest = std::max(widest, textWidth(line, f.face, size));
            if (size <= least || (widest < roomAcross && static_cast<int>(shown_.size()) * fl_height() <= roomDown))
                break;
        }
        fit_ = TextFit{widest, roomAcross - 1, size, f.size, static_cast<int>(shown_.size()) * fl_height(), roomDown};
        return size;
    }
    std::optional<TextFit> textFit() const override { return fitted_ ? std::optional<TextFit>(fit_) : std::nullopt; }
    void showTop() {
        editor().insert_position(0);
        editor().scroll(1, 0);
    }
    TextBox& editor() { return static_cast<TextBox&>(*widget_); }
    RichEdit& m_;
    // Outlives the editor: the window deletes its widgets before the front end
    // drops this object.
    Fl_Text_Buffer buffer_;
    std::vector<std::string> shown_;
    bool fitted_ = false;
    Font fittedFont_;
    TextFit fit_;
};

}  // namespace

std::unique_ptr<ControlWidget> makeRichEditWidget(RichEdit& m, const Placement& p, Dispatch d) {
    return std::make_unique<RichEditWidget>(m, p, std::move(d));
}

}  // namespace toravell
