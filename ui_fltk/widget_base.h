// What the widget of every control kind shares: shown, enabled and tooltip
// copied from the control, the native callback, and the text layout step.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>
#include <utility>

#include "ui_fltk/widgets.h"

namespace toravell {

constexpr Fl_Color kFormColour = FL_WHITE;

// State every kind shares: shown, enabled, tooltip; and the text layout step.
class WidgetBase : public ControlWidget {
public:
    Fl_Widget& widget() override { return *widget_; }
    void layoutText() override;

protected:
    // Fonts, and whatever needs text measured; cheap when nothing changed.
    virtual void applyText() {}

    WidgetBase(Control& control, Fl_Widget* widget, Dispatch dispatch)
        : control_(control), widget_(widget), dispatch_(std::move(dispatch)) {}

    void syncCommon() {
        const bool show = control_.showing();
        if (show != (widget_->visible() != 0)) show ? widget_->show() : widget_->hide();
        const bool on = control_.enabledOnScreen();
        if (on != (widget_->active() != 0)) on ? widget_->activate() : widget_->deactivate();
        if (control_.hint != tooltip_) {
            tooltip_ = control_.hint;
            if (tooltip_.empty())
                widget_->tooltip(nullptr);
            else
                widget_->copy_tooltip(tooltip_.c_str());
        }
    }

    void click() { dispatch_(control_.onClick); }

    template <class Self>
    void bindCallback(Self* self) {
        widget_->callback([](Fl_Widget*, void* data) { static_cast<Self*>(data)->onNativeEvent(); }, self);
    }

    Control& control_;
    Fl_Widget* widget_;
    Dispatch dispatch_;
    std::string tooltip_;
};

}  // namespace toravell
