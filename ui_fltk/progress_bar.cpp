// The progress bar: how far long work got, drawn as current Windows draws it.
#include "ui_fltk/widget_kinds.h"

#include <FL/Fl_Progress.H>

#include <algorithm>

#include "ui_fltk/widget_base.h"

namespace toravell {

namespace {

// ---- ProgressBar: how far long work got, without text of its own.

class ProgressBarWidget final : public WidgetBase {
public:
    ProgressBarWidget(ProgressBar& m, const Placement& p, Dispatch d)
        : WidgetBase(m, new Fl_Progress(p.left, p.top, p.width, p.height), std::move(d)), m_(m) {
        // A grey trough with a thin sunken edge and a green fill, as on current
        // Windows: the trough shows on the white form while nothing is done yet.
        bar().box(FL_THIN_DOWN_BOX);
        bar().color(fl_rgb_color(230, 230, 230));
        bar().selection_color(fl_rgb_color(6, 176, 37));
        bar().minimum(0);
    }
    void sync() override {
        syncCommon();
        // FLTK takes floats: the fraction drawn is what counts.
        const float maximum = m_.maximum > 0 ? static_cast<float>(m_.maximum) : 1.0f;
        const float value = static_cast<float>(std::min(m_.position, m_.maximum));
        if (bar().maximum() != maximum || bar().value() != value) {
            bar().maximum(maximum);
            bar().value(value);
        }
    }

private:
    Fl_Progress& bar() { return static_cast<Fl_Progress&>(*widget_); }
    ProgressBar& m_;
};

}  // namespace

std::unique_ptr<ControlWidget> makeProgressBarWidget(ProgressBar& m, const Placement& p, Dispatch d) {
    return std::make_unique<ProgressBarWidget>(m, p, std::move(d));
}

}  // namespace toravell
