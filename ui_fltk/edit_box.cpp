// The one-line edit box: what the user types goes back into the control, and a
// folder too long for the box shows its end.
#include "ui_fltk/widget_kinds.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <cmath>

#include "ui_fltk/fonts.h"
#include "ui_fltk/widget_base.h"

namespace toravell {

namespace {

// ---- Edit: a one-line input; what the user types goes back into the control.

class EditWidget final : public WidgetBase {
public:
    EditWidget(Edit& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new Fl_Input(p.left, p.top, p.width, p.height), std::move(d)), m_(m) {
        input().when(FL_WHEN_CHANGED);
        bindCallback(this);
    }
    void onNativeEvent() {
        m_.text = input().value();
        shown_ = m_.text;
    }
    void sync() override {
        syncCommon();
        layoutText();
        input().readonly(m_.readOnly ? 1 : 0);
        // Only a change in the model is copied, so the caret stays where the user left it.
        if (m_.text != shown_) {
            shown_ = m_.text;
            showText();
        }
    }

private:
    void applyText() override {
        const NativeFont f = nativeFont(m_.font);
        if (input().textfont() == f.face && input().textsize() == f.size && laidOut_) return;
        laidOut_ = true;
        input().textfont(f.face);
        input().textsize(f.size);
        showText();
    }
    // A text only the program sets, too wide for the box, shows its end: the
    // start gives way to an ellipsis. Measured once fonts are open.
    void showText() {
        std::string text = shown_;
        if (m_.showEnd && m_.readOnly && laidOut_) {
            fl_font(input().textfont(), input().textsize());
            const double room = input().w() - Fl::box_dw(input().box()) - 6;  // Fl_Input's own margins
            fit_ = TextFit{static_cast<int>(std::ceil(fl_width(text.c_str()))), static_cast<int>(room),
                           input().textsize(), input().textsize()};
            if (fl_width(text.c_str()) > room) {
                const std::string ellipsis = "\u2026";
                std::size_t from = 0;
                while (from < text.size() && fl_width((ellipsis + text.substr(from)).c_str()) > room) {
                    ++from;
                    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
                }
                text = ellipsis + text.substr(from);
            }
        }
        input().value(text.data(), static_cast<int>(text.size()));
    }
    // What a folder field shows, which the program sets: fitted, or its start cut.
    std::optional<TextFit> textFit() const override {
        return m_.showEnd && m_.readOnly && laidOut_ ? std::optional<TextFit>(fit_) : std::nullopt;
    }
    Fl_Input& input() { return static_cast<Fl_Input&>(*widget_); }
    Edit& m_;
    std::string shown_;
    bool laidOut_ = false;
    TextFit fit_;
};

}  // namespace

std::unique_ptr<ControlWidget> makeEditWidget(Edit& m, const Placement& p, Dispatch d) {
    return std::make_unique<EditWidget>(m, p, std::move(d));
}

}  // namespace toravell
