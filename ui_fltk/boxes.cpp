// The standard boxes of the FLTK desktop: message box, error box, folder browser.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ui_fltk/desktop.h"
#include "ui_fltk/form_window.h"
#include "ui_fltk/widgets.h"

// After our headers: the chooser's header brings in X11's None macro.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

namespace toravell {

namespace {

constexpr int kIconSize = 32;

// Windows' error sign: a red disc with a white cross, drawn smooth once.
Fl_RGB_Image* errorIcon() {
    static auto& pixels = *new std::vector<std::uint8_t>(kIconSize * kIconSize * 4);  // kept for the image
    static Fl_RGB_Image* image = nullptr;
    if (image != nullptr) return image;
    const double c = kIconSize / 2.0;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const double fx = x + 0.5 - c, fy = y + 0.5 - c;
            const double disc = std::clamp(c - 0.5 - std::hypot(fx, fy), 0.0, 1.0);
            const double arm = std::min(std::abs(fx - fy), std::abs(fx + fy)) / std::sqrt(2.0);
            const double reach = std::max(std::abs(fx), std::abs(fy));
            const double cross = std::clamp(2.0 - arm, 0.0, 1.0) * std::clamp(7.5 - reach, 0.0, 1.0);
            const double shade = 1.0 - 0.25 * (y / static_cast<double>(kIconSize));  // lighter at the top
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * kIconSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround((235 * shade) * (1 - cross) + 255 * cross));
            p[1] = static_cast<std::uint8_t>(std::lround((60 * shade) * (1 - cross) + 255 * cross));
            p[2] = static_cast<std::uint8_t>(std::lround((50 * shade) * (1 - cross) + 255 * cross));
            p[3] = static_cast<std::uint8_t>(std::lround(255 * disc));
        }
    }
    image = new Fl_RGB_Image(pixels.data(), kIconSize, kIconSize, 4);
    return image;
}

// A box of our own rather than fl_message: fl_message opens under the mouse
// and centres only under some window managers.
class MessageWindow final : public Fl_Double_Window {
public:
    explicit MessageWindow(const MessageBoxArgs& args) : Fl_Double_Window(100, 100), text_(labelText(args.text)) {
        constexpr int kMargin = 18, kGap = 12, kFooter = 44, kButtonW = 80, kButtonH = 26, kMaxTextW = 460;
        const bool withIcon = args.icon == BoxIcon::Error;
        fl_font(FL_HELVETICA, kTextSize);
        int textW = 0, textH = 0;
        fl_measure(text_.c_str(), textW, textH, 0);
        if (textW > kMaxTextW) {  // long lines wrap, as Windows' boxes do
            textW = kMaxTextW;
            fl_measure(text_.c_str(), textW, textH, 0);
        }
        const int iconW = withIcon ? kIconSize + kGap : 0;
        const int bodyH = std::max(textH, withIcon ? kIconSize : 0);
        const int W = std::max(kMargin + iconW + textW + kMargin, 2 * kMargin + kButtonW + 100);
        const int H = kMargin + bodyH + kMargin + kFooter;
        size(W, H);

        begin();
        if (withIcon) {
            auto* icon = new Fl_Box(kMargin, kMargin + (bodyH - kIconSize) / 2, kIconSize, kIconSize);
            icon->box(FL_NO_BOX);
            icon->image(errorIcon());
        }
        // FLTK insets a left-aligned label by 3 pixels on either side.
        auto* text = new Fl_Box(kMargin + iconW - 3, kMargin + (bodyH - textH) / 2, textW + 6, textH);
        text->box(FL_NO_BOX);
        text->label(text_.c_str());
        text->labelfont(FL_HELVETICA);
        text->labelsize(kTextSize);
        text->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        auto* footer = new Fl_Box(0, H - kFooter, W, kFooter);
        footer->box(FL_FLAT_BOX);
        footer->color(FL_BACKGROUND_COLOR);
        ok_ = new Fl_Return_Button(W - kMargin + 6 - kButtonW, H - kFooter + (kFooter - kButtonH) / 2, kButtonW,
                                   kButtonH, "OK");
        ok_->labelsize(kTextSize);
        ok_->callback([](Fl_Widget* w, void*) { w->window()->hide(); });
        end();

        color(FL_WHITE);
        // The icon name carries the text, so a taskbar or a script can tell boxes apart.
        copy_label(args.caption.c_str());
        iconlabel(text_.c_str());
        size_range(W, H, W, H);
        set_modal();
        int sx, sy, sw, sh;
        Fl::screen_work_area(sx, sy, sw, sh);
        position(sx + (sw - W) / 2, sy + (sh - H) / 2);
        callback([](Fl_Widget* w, void*) { w->hide(); });  // the title bar's close and Escape, like OK
    }

    // Shows the box and returns when the user has closed it.
    void run() {
        show();
        setTitleBarButtons(*this, true, false, false);
        ok_->take_focus();
        while (shown()) Fl::wait();
    }

private:
    static constexpr int kTextSize = 13;
    std::string text_;
    Fl_Return_Button* ok_ = nullptr;
};

// Windows hands back a folder without its trailing separator, except a root's.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

void FltkDesktop::messageBox(const MessageBoxArgs& args) {
    startToolkit();
    syncAll();  // what the box covers is already current
    MessageWindow box(args);
    box.run();
}

std::optional<std::string> FltkDesktop::browseForFolder(const FolderBrowserArgs& args) {
    startToolkit();
    syncAll();
    // GTK's chooser where GTK is installed, FLTK's own otherwise.
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
    chooser.title(args.prompt.c_str());
    if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') return std::nullopt;
    return withoutTrailingSlash(chooser.filename());
}

}  // namespace toravell
