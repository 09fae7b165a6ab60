// The buttons: a push button with its caption, a picture button and a tick box;
// Enter presses a push button as Space does.
#include "ui_fltk/widget_kinds.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include "ui_fltk/fonts.h"
#include "ui_fltk/pictures.h"
#include "ui_fltk/scale.h"
#include "ui_fltk/text_fit.h"
#include "ui_fltk/widget_base.h"

namespace toravell {

namespace {

// ---- Button: a push button with its caption.

// Enter presses the focused button, as Space does (FLTK's buttons know Space
// only), the way Windows' push buttons take both.
template <class Base>
class PressedByEnter : public Base {
public:
    using Base::Base;
    int handle(int event) override {
        const bool plainKey = (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0;
        const int key = Fl::event_key();
        if (event == FL_KEYBOARD && Fl::focus() == this && plainKey && (key == FL_Enter || key == FL_KP_Enter)) {
            this->do_callback();
            return 1;
        }
        return Base::handle(event);
    }
};

class ButtonWidget final : public WidgetBase {
public:
    ButtonWidget(Button& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new PressedByEnter<Fl_Button>(p.left, p.top, p.width, p.height), std::move(d)), m_(m) {
        bindCallback(this);
    }
    void onNativeEvent() { click(); }
    void sync() override {
        syncCommon();
        if (m_.caption != shown_) {
            shown_ = m_.caption;
            widget_->copy_label(labelText(shown_).c_str());
            caption_.changed();
        }
        layoutText();
    }
    std::optional<TextFit> textFit() const override { return caption_.fit(); }

private:
    // A caption wider than the button steps down a size at a time, as a
    // label's does, rather than spill over the button's edges; the room is
    // the button's less its frame, as on Windows.
    void applyText() override { caption_.layOut(*widget_, shown_, m_.font, px(8)); }
    Button& m_;
    std::string shown_{"\n"};
    ShrinkingCaption caption_;
};

// ---- BitBtn: the picture alone, clipped to the button, its white see-through.

class PictureButton final : public PressedByEnter<Fl_Button> {
public:
    PictureButton(int x, int y, int w, int h) : PressedByEnter<Fl_Button>(x, y, w, h) {
        box(FL_FLAT_BOX);
        down_box(FL_FLAT_BOX);
        color(kFormColour);
    }
    void picture(Fl_RGB_Image* image) {
        picture_ = image;
        greyed_.reset(image ? image->copy() : nullptr);
        if (greyed_) greyed_->inactive();
        redraw();
    }

    void draw() override {
        const bool down = value() != 0;
        fl_push_clip(x(), y(), w(), h());
        fl_color(color());
        fl_rectf(x(), y(), w(), h());
        if (Fl_Image* image = active_r() ? picture_ : greyed_.get()) {
            // Pressed, the picture sinks a pixel, as a Windows bitmap button's does.
            const int shift = down ? 1 : 0;
            image->draw(x() + (w() - image->w()) / 2 + shift, y() + (h() - image->h()) / 2 + shift);
        }
        if (down) draw_box(FL_THIN_DOWN_FRAME, x(), y(), w(), h(), color());
        fl_pop_clip();
        if (Fl::focus() == this) draw_focus(FL_THIN_UP_BOX, x() + px(2), y() + px(2), w() - px(4), h() - px(4));
    }

private:
    Fl_RGB_Image* picture_ = nullptr;
    std::unique_ptr<Fl_Image> greyed_;
};

class BitBtnWidget final : public WidgetBase {
public:
    BitBtnWidget(BitBtn& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new PictureButton(p.left, p.top, p.width, p.height), std::move(d)), m_(m) {
        bindCallback(this);
    }
    void onNativeEvent() { click(); }
    void sync() override {
        syncCommon();
        if (m_.picture != shown_) {
            shown_ = m_.picture;
            static_cast<PictureButton&>(*widget_).picture(picture(shown_));
        }
        // The label is never drawn: it names the button for whatever reads
        // the widgets rather than the screen.
        if (m_.caption != name_) {
            name_ = m_.caption;
            widget_->copy_label(labelText(name_).c_str());
        }
    }

private:
    BitBtn& m_;
    std::string shown_{"\n"};
    std::string name_{"\n"};
};

// ---- CheckBox: a tick box; a click copies the tick into the control first.

class CheckBoxWidget final : public WidgetBase {
public:
    CheckBoxWidget(CheckBox& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new Fl_Check_Button(p.left, p.top, p.width, p.height), std::move(d)),
          m_(m),
          caption_(p) {
        widget_->box(FL_NO_BOX);  // as a label's
        bindCallback(this);
    }
    void onNativeEvent() {
        m_.checked = button().value() != 0;
        click();
    }
    void sync() override {
        syncCommon();
        caption_.show(*widget_, m_.caption);
        layoutText();
        if (button().value() != (m_.checked ? 1 : 0)) button().value(m_.checked ? 1 : 0);
    }

private:
    void applyText() override {
        if (caption_.laidOutIn(m_.font)) return;
        // The box takes the label's size plus a gap on either side (Fl_Light_Button's layout).
        caption_.layOut(*widget_, m_.font, nativeFont(m_.font).size + 8);
    }
    std::optional<TextFit> textFit() const override { return caption_.fit(); }

    Fl_Check_Button& button() { return static_cast<Fl_Check_Button&>(*widget_); }
    CheckBox& m_;
    WideningCaption caption_;
};

}  // namespace

std::unique_ptr<ControlWidget> makeButtonWidget(Button& m, const Placement& p, Dispatch d) {
    return std::make_unique<ButtonWidget>(m, p, std::move(d));
}

std::unique_ptr<ControlWidget> makeBitBtnWidget(BitBtn& m, const Placement& p, Dispatch d) {
    return std::make_unique<BitBtnWidget>(m, p, std::move(d));
}

std::unique_ptr<ControlWidget> makeCheckBoxWidget(CheckBox& m, const Placement& p, Dispatch d) {
    return std::make_unique<CheckBoxWidget>(m, p, std::move(d));
}

}  // namespace toravell
