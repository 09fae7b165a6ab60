// The controls that show text the user does not edit: a group box's caption set
// into its frame, and a label's line.
#include "ui_fltk/widget_kinds.h"

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include <cmath>

#include "ui_fltk/fonts.h"
#include "ui_fltk/scale.h"
#include "ui_fltk/text_fit.h"
#include "ui_fltk/widget_base.h"

namespace toravell {

namespace {

// ---- GroupBox: a frame with its caption set into the top line, like Windows'.

class GroupFrame final : public Fl_Box {
public:
    GroupFrame(int x, int y, int w, int h) : Fl_Box(x, y, w, h) { box(FL_NO_BOX); }
    std::string caption;

    void draw() override {
        fl_font(labelfont(), labelsize());
        const int textHeight = caption.empty() ? 0 : fl_height();
        const int lineY = y() + textHeight / 2;
        draw_box(FL_ENGRAVED_FRAME, x(), lineY, w(), h() - (lineY - y()), color());
        if (caption.empty()) return;
        const int textWidth = static_cast<int>(std::ceil(fl_width(caption.c_str())));
        fl_color(kFormColour);
        fl_rectf(x() + px(6), y(), textWidth + px(4), textHeight);
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        fl_draw(caption.c_str(), x() + px(8), y() + fl_height() - fl_descent());
    }
};

class GroupBoxWidget final : public WidgetBase {
public:
    GroupBoxWidget(GroupBox& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new GroupFrame(p.left, p.top, p.width, p.height), std::move(d)), m_(m) {
        frame().color(kFormColour);
    }
    void sync() override {
        syncCommon();
        if (frame().caption != m_.caption) {
            frame().caption = m_.caption;
            frame().redraw();
            fit_.reset();
        }
        layoutText();
    }
    std::optional<TextFit> textFit() const override { return m_.caption.empty() ? std::nullopt : fit_; }

private:
    // The caption steps down a size where the frame's top line is too short
    // for it, as Windows' narrows its face.
    void applyText() override {
        if (fit_ && fitWidth_ == frame().w() && sameFont(m_.font, fitFont_)) return;
        applyLabelFont(frame(), m_.font);
        const NativeFont f = nativeFont(m_.font);
        const int room = frame().w() - px(18);
        const int size = sizeThatFits(m_.caption, f.face, f.size, 0, room);
        frame().labelsize(size);
        fit_ = TextFit{textWidth(m_.caption, f.face, size), room, size, f.size};
        fitWidth_ = frame().w();
        fitFont_ = m_.font;
    }
    GroupFrame& frame() { return static_cast<GroupFrame&>(*widget_); }
    GroupBox& m_;
    std::optional<TextFit> fit_;
    int fitWidth_ = 0;
    Font fitFont_;
};

// ---- Label: left-aligned text on the form's colour, never cut.

class LabelWidget final : public WidgetBase {
public:
    LabelWidget(Label& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new Fl_Box(p.left, p.top, p.width, p.height), std::move(d)), m_(m), place_(p) {
        // No box of its own: a box would turn grey with the label disabled.
        widget_->box(FL_NO_BOX);
        widget_->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
    }
    void sync() override {
        syncCommon();
        if (m_.caption != shown_) {
            shown_ = m_.caption;
            widget_->copy_label(labelText(shown_).c_str());
            laidOut_ = false;
            redrawArea(*widget_);
        }
        layoutText();
    }

private:
    void applyText() override {
        if (laidOut_ && sameFont(m_.font, laidFont_)) return;
        laidOut_ = true;
        laidFont_ = m_.font;
        applyLabelFont(*widget_, m_.font);
        fit_ = fitText(*widget_, shown_, place_.width, 2, place_.rightLimit, m_.font);
        redrawArea(*widget_);
    }
    std::optional<TextFit> textFit() const override {
        return laidOut_ && !m_.caption.empty() ? std::optional<TextFit>(fit_) : std::nullopt;
    }

    Label& m_;
    Placement place_;
    std::string shown_{"\n"};
    bool laidOut_ = false;
    Font laidFont_;
    TextFit fit_;
};

}  // namespace

std::unique_ptr<ControlWidget> makeGroupBoxWidget(GroupBox& m, const Placement& p, Dispatch d) {
    return std::make_unique<GroupBoxWidget>(m, p, std::move(d));
}

std::unique_ptr<ControlWidget> makeLabelWidget(Label& m, const Placement& p, Dispatch d) {
    return std::make_unique<LabelWidget>(m, p, std::move(d));
}

}  // namespace toravell
