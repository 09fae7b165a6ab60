// One form's native window: an Fl_Double_Window built from the Form's fields and
// controls, the copy of the whole form onto it, and its native events (menu,
// window manager's close, Tab) turned into calls on the model. It knows control
// kinds, never a form's or a control's name.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "ui_fltk/widgets.h"

class Fl_Menu_Bar;
class Fl_Widget;
class Fl_Window;
struct Fl_Menu_Item;

namespace toravell {

// The pointer over a window: the plain arrow; busy, taking no input; or
// working in the background while the window answers (the arrow with a
// watch), the plain arrow over a button that still takes clicks.
enum class Pointer { Normal, Busy, Working };

// How a window stands among the program's others.
enum class Stacking {
    Main,      // the main form: on its own
    Modeless,  // over the main window, which still takes input
    Modal,     // over every other window of the program, which take no input meanwhile
};

class FormWindow {
public:
    FormWindow(Form& form, Dispatch dispatch);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    Form& form() const { return form_; }
    Fl_Window& window();

    // Copies the caption and every control onto the window.
    void sync();
    // Applies every control's fonts and text sizes.
    void layoutText();
    // Tells other programs, on the window's X property _TORAVELL_TEXT_FIT,
    // where each control is and how its text fits it, one line each:
    //   name kind shown x y width height [needed room size designSize [neededHeight roomHeight]]
    // in screen pixels; what Windows' child windows tell by themselves. Only
    // what changed since the last call is written.
    void publishTextFit();
    // Shows the window; one placed over the main form is centred on `mainWindow`.
    void show(Stacking stacking, FormWindow* mainWindow = nullptr);
    void hide();
    bool shown() const;
    // The pointer over the window, as `look` says; Working shows the plain
    // arrow over an enabled button under the pointer.
    void showPointer(Pointer look);

    // Menu bar height at 96 dots per inch: FLTK draws the bar inside the
    // window, above the client area.
    static constexpr int kMenuBarHeight = 22;

private:
    class NativeWindow;
    struct MenuBinding {
        FormWindow* window;
        MenuItem* item;
    };
    // A menu on the bar: its place among the items, its label without and
    // with the mnemonic marked, and the mnemonic's key (0: none).
    struct TopMenu {
        int item = 0;
        std::string plain;
        std::string marked;
        int key = 0;
    };

    void buildMenu(int width, int height);
    void addMenuItem(MenuItem& item, std::vector<Fl_Menu_Item>& out);
    static void onMenuChosen(Fl_Widget*, void* binding);
    // Greys the items, and the whole bar, as the model says.
    void syncMenu();
    // Takes the menu's keys; true when the event was one.
    bool menuKey(int event);
    void showMnemonics(bool show);
    // Opens menu k from the keyboard, at its first item or at none.
    void openMenu(std::size_t k, bool atFirstItem);
    void closeByWindowManager();
    void moveFocus(bool forward);
    bool focusFirst();
    // Ctrl and a letter anywhere in the window: the form's item for them, if any.
    bool formShortcut(int key);
    // Puts every control where its anchors keep it in the window's present size.
    void layout();

    Form& form_;
    Dispatch dispatch_;
    std::vector<std::unique_ptr<ControlWidget>> controls_;  // in the form's order
    std::vector<Fl_Widget*> tabOrder_;                      // the focusable widgets, in tab order
    std::deque<std::string> menuLabels_;
    std::deque<MenuBinding> menuBindings_;
    Fl_Menu_Bar* bar_ = nullptr;  // owned by the window
    std::vector<TopMenu> topMenus_;
    // Each item of the bar's menu with its place in FLTK's array and its flags
    // when enabled, to grey it while the model says so.
    struct ItemPlace {
        const MenuItem* item;
        int index;
        int flags;
    };
    std::vector<ItemPlace> itemPlaces_;
    bool altAlone_ = false;  // Alt is down and no other key came since
    bool mnemonicsShown_ = false;
    std::string caption_;
    std::string publishedFit_;
    std::uint64_t focusRevision_ = 0;
    int cursorShown_ = -1;  // the cursor last set on the shown window; -1: FLTK's own
    int menuHeight_ = 0;
    bool laidOutOnce_ = false;
    // Declared last so it goes first: its widgets die before the objects that sync them.
    std::unique_ptr<NativeWindow> window_;
};

// Opens the connection to the X server and reads the screen's scale; text can
// be measured from then on.
void openDisplay();

// Tells the window manager which title-bar buttons the window has.
void setTitleBarButtons(Fl_Window& window, bool close, bool minimize, bool maximize, bool resizable);

}  // namespace toravell
