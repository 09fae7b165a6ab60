// The standard boxes of the FLTK desktop: message box, error box, folder browser.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "forms/design_texts.h"
#include "ui_fltk/desktop.h"
#include "ui_fltk/form_window.h"
#include "ui_fltk/scale.h"
#include "ui_fltk/widgets.h"

// After our headers: the chooser's header brings in X11's None macro.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Multiline_Output.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

namespace toravell {

namespace {

// Windows' signs, drawn smooth once for each size asked: for an error a red
// disc with a white cross, for information a blue disc with a white "i".
Fl_RGB_Image* boxIcon(int size, BoxIcon kind) {
    struct Drawn {
        std::vector<std::uint8_t> pixels;  // kept for the image, which does not copy them
        std::unique_ptr<Fl_RGB_Image> image;
    };
    static auto& drawn = *new std::map<std::pair<int, BoxIcon>, Drawn>;  // drawn until the very end of the program
    if (auto found = drawn.find({size, kind}); found != drawn.end()) return found->second.image.get();
    Drawn& icon = drawn[{size, kind}];
    const bool error = kind == BoxIcon::Error;
    icon.pixels.resize(static_cast<std::size_t>(size) * size * 4);
    const double c = size / 2.0;
    const double unit = size / 32.0;  // the cross was designed on 32 pixels
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double fx = x + 0.5 - c, fy = y + 0.5 - c;
            const double disc = std::clamp(c - 0.5 - std::hypot(fx, fy), 0.0, 1.0);
            const double arm = std::min(std::abs(fx - fy), std::abs(fx + fy)) / std::sqrt(2.0);
            const double reach = std::max(std::abs(fx), std::abs(fy));
            double cross = std::clamp(2.0 * unit - arm, 0.0, 1.0) * std::clamp(7.5 * unit - reach, 0.0, 1.0);
            if (!error) {  // the "i": a dot above a stem
                const double dot = std::clamp(2.2 * unit - std::hypot(fx, fy + 7 * unit), 0.0, 1.0);
                const double stem = std::clamp(2.0 * unit - std::abs(fx), 0.0, 1.0) *
                                    std::clamp(std::min(fy + 2.5 * unit, 9 * unit - fy), 0.0, 1.0);
                cross = std::max(dot, stem);
            }
            const double shade = 1.0 - 0.25 * (y / static_cast<double>(size));  // lighter at the top
            const double red = error ? 235 : 40, green = error ? 60 : 110, blue = error ? 50 : 215;
            std::uint8_t* p = &icon.pixels[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround((red * shade) * (1 - cross) + 255 * cross));
            p[1] = static_cast<std::uint8_t>(std::lround((green * shade) * (1 - cross) + 255 * cross));
            p[2] = static_cast<std::uint8_t>(std::lround((blue * shade) * (1 - cross) + 255 * cross));
            p[3] = static_cast<std::uint8_t>(std::lround(255 * disc));
        }
    }
    icon.image = std::make_unique<Fl_RGB_Image>(icon.pixels.data(), size, size, 4);
    return icon.image.get();
}

// The box's text: plain text on the box's white that the user can select
// and copy (Ctrl+C), since an error's text is often what they need to pass on.
class BoxText final : public Fl_Multiline_Output {
public:
    BoxText(int x, int y, int w, int h, const std::string& text, int size, bool wrap) : Fl_Multiline_Output(x, y, w, h) {
        type(wrap ? FL_MULTILINE_OUTPUT_WRAP : FL_MULTILINE_OUTPUT);
        box(FL_FLAT_BOX);
        color(FL_WHITE);
        textfont(FL_HELVETICA);
        textsize(size);
        value(text.data(), static_cast<int>(text.size()));
    }
};

// A box of our own rather than fl_message: fl_message opens under the mouse
// and centres only under some window managers, and its text cannot be selected.
class MessageWindow final : public Fl_Double_Window {
public:
    explicit MessageWindow(const MessageBoxArgs& args) : Fl_Double_Window(100, 100), text_(args.text) {
        const int margin = px(18), gap = px(12), footer = px(44), buttonW = px(80), buttonH = px(26);
        const int maxTextW = px(460), iconSize = px(32), textSize = px(13);
        // Fl_Input_ sets its text in by 3 pixels on the left and wraps a few
        // before the right edge; measured with room to spare, no line breaks
        // where the measure did not.
        constexpr int kInsetLeft = 3, kSlack = 8;
        const bool withIcon = args.icon == BoxIcon::Error || args.icon == BoxIcon::Information;
        const int iconW = withIcon ? iconSize + gap : 0;
        int sx, sy, sw, sh;
        Fl::screen_work_area(sx, sy, sw, sh);
        fl_font(FL_HELVETICA, textSize);
        int textW = 0, textH = 0;
        fl_measure(text_.c_str(), textW, textH, 0);
        // Lines kept whole make the box as wide as the widest, up to the
        // screen; what is wider still scrolls rather than wraps.
        const int widest = args.keepLines ? sw - 2 * margin - iconW - kInsetLeft - kSlack - px(24) : maxTextW;
        if (textW > widest) {  // long lines wrap, as Windows' boxes do
            textW = widest;
            if (!args.keepLines) fl_measure(text_.c_str(), textW, textH, 0);
        }
        const int bodyH = std::max(textH, withIcon ? iconSize : 0);
        const int W = std::max(margin + iconW + textW + margin, 2 * margin + buttonW + px(100));
        const int H = margin + bodyH + margin + footer;
        size(W, H);

        begin();
        if (withIcon) {
            auto* icon = new Fl_Box(margin, margin + (bodyH - iconSize) / 2, iconSize, iconSize);
            icon->box(FL_NO_BOX);
            icon->image(boxIcon(iconSize, args.icon));
        }
        new BoxText(margin + iconW - kInsetLeft, margin + (bodyH - textH) / 2, textW + kInsetLeft + kSlack, textH,
                    text_, textSize, !args.keepLines);
        auto* bar = new Fl_Box(0, H - footer, W, footer);
        bar->box(FL_FLAT_BOX);
        bar->color(FL_BACKGROUND_COLOR);
        ok_ = new Fl_Return_Button(W - margin + px(6) - buttonW, H - footer + (footer - buttonH) / 2, buttonW,
                                   buttonH);
        ok_->copy_label(labelText(designText("OK")).c_str());
        ok_->labelsize(textSize);
        ok_->callback([](Fl_Widget* w, void*) { w->window()->hide(); });
        end();

        color(FL_WHITE);
        // The icon name carries the text, so a taskbar or a script can tell boxes apart.
        copy_label(args.caption.c_str());
        iconlabel(text_.c_str());
        size_range(W, H, W, H);
        set_modal();
        // Over the window it belongs to, as Windows places a box, and within that
        // window's screen; over the screen's middle when no window is shown.
        Fl_Window* owner = Fl::first_window();
        if (owner != nullptr && owner->shown()) {
            Fl::screen_work_area(sx, sy, sw, sh, owner->x() + owner->w() / 2, owner->y() + owner->h() / 2);
            position(std::clamp(owner->x() + (owner->w() - W) / 2, sx, std::max(sx, sx + sw - W)),
                     std::clamp(owner->y() + (owner->h() - H) / 2, sy, std::max(sy, sy + sh - H)));
        } else {
            position(sx + (sw - W) / 2, sy + (sh - H) / 2);
        }
        callback([](Fl_Widget* w, void*) { w->hide(); });  // the title bar's close and Escape, like OK
    }

    // Shows the box and returns when the user has closed it.
    void run() {
        show();
        setTitleBarButtons(*this, true, false, false, false);
        ok_->take_focus();
        while (shown()) Fl::wait();
    }

private:
    std::string text_;
    Fl_Return_Button* ok_ = nullptr;
};

// Where the folder browser opens: the folder asked for, else the home folder.
std::string startFolder(const std::string& wanted) {
    std::error_code error;
    if (!wanted.empty() && std::filesystem::is_directory(wanted, error)) return wanted;
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? home : "/";
}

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
    // GTK's chooser where GTK is installed, FLTK's own otherwise. Without a
    // folder to open at, GTK's opens on "Recently Used", where a typed path
    // goes astray with warnings on standard error.
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
    chooser.title(args.prompt.c_str());
    const std::string start = startFolder(args.startFolder);
    chooser.directory(start.c_str());
    if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') return std::nullopt;
    return withoutTrailingSlash(chooser.filename());
}

}  // namespace toravell
