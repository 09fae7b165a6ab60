// The controls that show text the user does not edit: a group box's caption set
// into its frame, and a label's line.
#include "ui_fltk/widget_kinds.h"

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include <cmath>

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
            caption_.changed();
        }
        layoutText();
    }
    std::optional<TextFit> textFit() const override { return m_.caption.empty() ? std::nullopt : caption_.fit(); }

private:
    // The caption steps down a size where the frame's top line is too short
    // for it, as Windows' narrows its face.
    void applyText() override { caption_.layOut(frame(), m_.caption, m_.font, px(18)); }
    GroupFrame& frame() { return static_cast<GroupFrame&>(*widget_); }
    GroupBox& m_;
    ShrinkingCaption caption_;
};

// ---- Label: left-aligned text on the form's colour, never cut.

class LabelWidget final : public WidgetBase {
public:
    LabelWidget(Label& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new Fl_Box(p.left, p.top, p.width, p.height), std::move(d)), m_(m), caption_(p) {
        // No box of its own: a box would turn grey with the label disabled.
        widget_->box(FL_NO_BOX);
        widget_->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
    }
    void sync() override {
        syncCommon();
        caption_.show(*widget_, m_.caption);
        layoutText();
    }

private:
    void applyText() override {
        if (!caption_.laidOutIn(m_.font)) caption_.layOut(*widget_, m_.font, 2);
    }
    std::optional<TextFit> textFit() const override { return m_.caption.empty() ? std::nullopt : caption_.fit(); }

    Label& m_;
    WideningCaption caption_;
};

}  // namespace

std::unique_ptr<ControlWidget> makeGroupBoxWidget(GroupBox& m, const Placement& p, Dispatch d) {
    return std::make_unique<GroupBoxWidget>(m, p, std::move(d));
}

std::unique_ptr<ControlWidget> makeLabelWidget(Label& m, const Placement& p, Dispatch d) {
    return std::make_unique<LabelWidget>(m, p, std::move(d));
}

}  // namespace toravell
