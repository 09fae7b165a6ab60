#include "ui_fltk/widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <strings.h>
#include <tuple>

#include "ui_fltk/pictures.h"
#include "ui_fltk/row_list.h"
#include "ui_fltk/scale.h"

namespace toravell {

namespace {

constexpr Fl_Color kFormColour = FL_WHITE;
constexpr const char* kFallbackFaces = "DejaVu Sans Condensed,DejaVu Sans";
// Capital height over the em, from the faces' own metrics.
constexpr double kFallbackCapHeight = 0.729;  // DejaVu Sans
struct KnownFace {
    const char* family;
    double capHeight;
};
constexpr KnownFace kKnownFaces[] = {{"Myriad Pro", 0.674}};

// Whether fontconfig has the family itself rather than a substitute for it.
bool familyInstalled(const std::string& family) {
    static std::map<std::string, bool> known;
    if (auto found = known.find(family); found != known.end()) return found->second;
    bool installed = false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        for (int i = 0; !installed && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            installed = strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    known.emplace(family, installed);
    return installed;
}

double fallbackSize(const std::string& family, double size) {
    for (const KnownFace& face : kKnownFaces)
        if (strcasecmp(face.family, family.c_str()) == 0) return size * face.capHeight / kFallbackCapHeight;
    return size;
}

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

bool textLayoutOn = false;

// State every kind shares: shown, enabled, tooltip; and the text layout step.
class WidgetBase : public ControlWidget {
public:
    Fl_Widget& widget() override { return *widget_; }
    void layoutText() override {
        if (textLayoutOn) applyText();
    }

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
            fit_.reset();
        }
        layoutText();
    }
    std::optional<TextFit> textFit() const override { return fit_; }

private:
    // A caption wider than the button steps down a size at a time, as a
    // label's does, rather than spill over the button's edges; the room is
    // the button's less its frame, as on Windows.
    void applyText() override {
        if (fit_ && fitWidth_ == widget_->w() && sameFont(m_.font, fitFont_)) return;
        applyLabelFont(*widget_, m_.font);
        const NativeFont f = nativeFont(m_.font);
        const int room = widget_->w() - px(8);
        const int size = sizeThatFits(shown_, f.face, f.size, 0, room);
        widget_->labelsize(size);
        fit_ = TextFit{textWidth(shown_, f.face, size), room, size, f.size};
        fitWidth_ = widget_->w();
        fitFont_ = m_.font;
    }
    Button& m_;
    std::string shown_{"\n"};
    std::optional<TextFit> fit_;
    int fitWidth_ = 0;
    Font fitFont_;
};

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
          place_(p) {
        widget_->box(FL_NO_BOX);  // as a label's
        bindCallback(this);
    }
    void onNativeEvent() {
        m_.checked = button().value() != 0;
        click();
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
        if (button().value() != (m_.checked ? 1 : 0)) button().value(m_.checked ? 1 : 0);
    }

private:
    void applyText() override {
        if (laidOut_ && sameFont(m_.font, laidFont_)) return;
        laidOut_ = true;
        laidFont_ = m_.font;
        applyLabelFont(*widget_, m_.font);
        // The box takes the label's size plus a gap on either side (Fl_Light_Button's layout).
        fit_ = fitText(*widget_, shown_, place_.width, nativeFont(m_.font).size + 8, place_.rightLimit, m_.font);
        redrawArea(*widget_);
    }
    std::optional<TextFit> textFit() const override { return laidOut_ ? std::optional<TextFit>(fit_) : std::nullopt; }

    Fl_Check_Button& button() { return static_cast<Fl_Check_Button&>(*widget_); }
    CheckBox& m_;
    Placement place_;
    std::string shown_{"\n"};
    bool laidOut_ = false;
    Font laidFont_;
    TextFit fit_;
};

// ---- ListBox and CheckListBox: rows drawn from the model. A list compares the
// model's revisions and redraws when they moved; it copies no item, so a list
// hidden or shown, of ten or of a hundred thousand items, costs the same.

class ListWidgetBase : public WidgetBase, public RowSource {
protected:
    ListWidgetBase(Control& m, const Placement& p, int itemHeight, RowList::Look look, Dispatch d)
        : WidgetBase(m, new RowList(p.left, p.top, p.width, p.height, px(itemHeight), look, *this), std::move(d)) {}

    RowList& list() { return static_cast<RowList&>(*widget_); }

    void applyText() override {
        const NativeFont f = nativeFont(control_.font);
        list().textFont(f.face, f.size);
    }
    // The context menu a control's design gives it; its keys are the window's.
    void contextMenu(int x, int y) override {
        if (control_.contextMenu.empty()) return;
        std::deque<std::string> labels;
        std::vector<Fl_Menu_Item> items;
        for (MenuItem& m : control_.contextMenu) {
            if (!m.items.empty()) continue;  // no design nests them
            labels.push_back(labelText(m.caption));
            Fl_Menu_Item item{};
            item.text = labels.back().c_str();
            item.shortcut_ = shortcutKey(m.shortcut);
            item.labelfont_ = FL_HELVETICA;
            item.labelsize_ = px(12);
            item.user_data_ = &m;
            items.push_back(item);
        }
        items.push_back(Fl_Menu_Item{});
        if (const Fl_Menu_Item* picked = items.front().popup(x, y))
            dispatch_(static_cast<MenuItem*>(picked->user_data())->onClick);
    }
    // "Ctrl+A" as FLTK's shortcut, which a menu shows beside the caption.
    static int shortcutKey(const std::string& keys) {
        const std::string ctrl = "Ctrl+";
        if (keys.size() != ctrl.size() + 1 || keys.compare(0, ctrl.size(), ctrl) != 0) return 0;
        return FL_CTRL | std::tolower(static_cast<unsigned char>(keys.back()));
    }
    void syncRows(std::uint64_t revision, std::uint64_t tickRevision) {
        if (revision != revision_) {
            revision_ = revision;
            tickRevision_ = tickRevision;
            list().rowsReplaced();
        } else if (tickRevision != tickRevision_) {
            tickRevision_ = tickRevision;
            list().ticksChanged();
        }
    }

private:
    std::uint64_t revision_ = 0;
    std::uint64_t tickRevision_ = 0;
};

class ListBoxWidget final : public ListWidgetBase {
public:
    ListBoxWidget(ListBox& m, const Placement& p, Dispatch d)
        : ListWidgetBase(m, p, m.itemHeight, RowList::Look::Plain, std::move(d)), m_(m) {}
    void sync() override {
        syncCommon();
        layoutText();
        syncRows(m_.revision(), 0);
    }

    std::size_t rowCount() const override { return m_.items().size(); }
    std::string_view rowText(std::size_t row) const override { return m_.item(row); }
    bool rowTicked(std::size_t) const override { return false; }
    void pressed(std::optional<std::size_t>) override { click(); }
    void spacePressed(std::size_t) override {}

private:
    ListBox& m_;
};

class CheckListBoxWidget final : public ListWidgetBase {
public:
    CheckListBoxWidget(CheckListBox& m, const Placement& p, Dispatch d)
        : ListWidgetBase(m, p, m.itemHeight, RowList::Look::TickBoxes, std::move(d)), m_(m) {}
    void sync() override {
        syncCommon();
        layoutText();
        syncRows(m_.revision(), m_.tickRevision());
    }

    std::size_t rowCount() const override { return m_.count(); }
    std::string_view rowText(std::size_t row) const override { return m_.item(row).text; }
    bool rowTicked(std::size_t row) const override { return m_.item(row).checked; }
    bool rowMarked(std::size_t row) const override { return m_.item(row).marked; }
    std::string rowHint(std::size_t row) const override { return m_.itemHint ? m_.itemHint(row) : std::string(); }
    // A press on a row ticks or unticks it; any press is the list's click.
    void pressed(std::optional<std::size_t> row) override {
        if (row) toggle(*row);
        click();
    }
    void spacePressed(std::size_t row) override {
        toggle(row);
        click();
    }

private:
    void toggle(std::size_t row) { m_.setChecked(row, !m_.item(row).checked); }
    CheckListBox& m_;
};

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

NativeFont nativeFont(const Font& font) {
    static std::map<std::tuple<std::string, bool, bool>, Fl_Font> faces;
    static std::deque<std::string> names;  // Fl::set_font keeps the pointer
    static Fl_Font next = FL_FREE_FONT;
    const auto key = std::make_tuple(font.name, font.bold, font.italic);
    auto found = faces.find(key);
    if (found == faces.end()) {
        // Xft's prefixes: ' ' regular, 'B' bold, 'I' italic, 'P' bold italic.
        const char style = font.bold ? (font.italic ? 'P' : 'B') : (font.italic ? 'I' : ' ');
        names.push_back(style + (font.name.empty() ? "" : font.name + ",") + kFallbackFaces);
        Fl::set_font(next, names.back().c_str());
        found = faces.emplace(key, next).first;
        next = static_cast<Fl_Font>(next + 1);
    }
    double size = font.height > 0 ? font.height : FL_NORMAL_SIZE;
    if (!font.name.empty() && !familyInstalled(font.name)) size = fallbackSize(font.name, size);
    return {found->second, std::max(1, static_cast<int>(std::lround(size * screenScale())))};
}

void startTextLayout() { textLayoutOn = true; }

std::string labelText(const std::string& caption) {
    std::string out;
    for (char c : caption) {
        out += c;
        if (c == '@') out += '@';  // "@@" draws one "@"
    }
    return out;
}


std::unique_ptr<ControlWidget> createControlWidget(Control& control, const Placement& place, Dispatch dispatch) {
    std::unique_ptr<ControlWidget> made;
    switch (control.kind) {
        case ControlKind::GroupBox:
            made = std::make_unique<GroupBoxWidget>(static_cast<GroupBox&>(control), place, std::move(dispatch));
            break;
        case ControlKind::Label:
            made = std::make_unique<LabelWidget>(static_cast<Label&>(control), place, std::move(dispatch));
            break;
        case ControlKind::Edit:
            made = std::make_unique<EditWidget>(static_cast<Edit&>(control), place, std::move(dispatch));
            break;
        case ControlKind::Button:
            made = std::make_unique<ButtonWidget>(static_cast<Button&>(control), place, std::move(dispatch));
            break;
        case ControlKind::BitBtn:
            made = std::make_unique<BitBtnWidget>(static_cast<BitBtn&>(control), place, std::move(dispatch));
            break;
        case ControlKind::CheckBox:
            made = std::make_unique<CheckBoxWidget>(static_cast<CheckBox&>(control), place, std::move(dispatch));
            break;
        case ControlKind::ListBox:
            made = std::make_unique<ListBoxWidget>(static_cast<ListBox&>(control), place, std::move(dispatch));
            break;
        case ControlKind::CheckListBox:
            made = std::make_unique<CheckListBoxWidget>(static_cast<CheckListBox&>(control), place,
                                                        std::move(dispatch));
            break;
        case ControlKind::RichEdit:
            made = std::make_unique<RichEditWidget>(static_cast<RichEdit&>(control), place, std::move(dispatch));
            break;
        case ControlKind::ProgressBar:
            made = std::make_unique<ProgressBarWidget>(static_cast<ProgressBar&>(control), place, std::move(dispatch));
            break;
    }
    return made;
}

}  // namespace toravell
