// The Win32 front end in its own process: a form with long lists, built by the
// real desktop, driven by the messages a user's input sends, and every message
// that reaches a list counted. One event must cost the same with a hundred items
// as with a hundred thousand. Also the pointer and the progress bar while work
// runs in the background. Runs under Wine on a display (win32_front_end.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "ui_win32/desktop.h"

#include <commctrl.h>  // after windows.h, which the desktop's header brings

namespace toravell {
namespace {

// Control ids: the front end numbers a form's controls 100 + their place in the design.
constexpr int kMapsId = 100;
constexpr int kKeysId = 101;
constexpr int kNamesId = 102;

class ListForm : public Form {
public:
    explicit ListForm(Application& app);

    CheckListBox& Maps;
    ListBox& Keys;  // hidden
    ListBox& Names;
    int clicks = 0;

    void MapsClick() { ++clicks; }
};

const Font kBoldItalic{"Myriad Pro", 13, true, true};

const FormDesign kListDesign{
    .name = "ListForm",
    .caption = "Long lists",
    .left = 20,
    .top = 20,
    .clientWidth = 400,
    .clientHeight = 220,
    .font = kBoldItalic,
    .controls = {
        {.name = "Maps", .kind = ControlKind::CheckListBox, .bounds = {8, 8, 241, 185}, .tabOrder = 0,
         .itemHeight = 16, .onClick = on(&ListForm::MapsClick)},
        {.name = "Keys", .kind = ControlKind::ListBox, .bounds = {260, 8, 121, 97}, .visible = false,
         .tabOrder = 1},
        {.name = "Names", .kind = ControlKind::ListBox, .bounds = {260, 110, 121, 97}, .tabOrder = 2},
    }};

ListForm::ListForm(Application& app)
    : Form(app, kListDesign),
      Maps(control<CheckListBox>("Maps")),
      Keys(control<ListBox>("Keys")),
      Names(control<ListBox>("Names")) {}

// Counts the messages sent to one window: the front end's work on it.
HWND watched = nullptr;
int sent = 0;

LRESULT CALLBACK countSent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->hwnd == watched) ++sent;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Serves what is queued, paints included, until nothing is left.
void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The form on the screen with `count` items in each list.
class Shown {
public:
    explicit Shown(std::size_t count)
        : desktop_(dynamic_cast<Win32Desktop&>(nativeDesktop())), app_(desktop_), form(app_.createForm<ListForm>()) {
        fill(count);
        form.visible = true;
        desktop_.syncAll();
        pump();
    }
    ~Shown() {
        // The loop ends at once and takes the windows with it.
        app_.Terminate();
        desktop_.runLoop(app_);
    }

    void fill(std::size_t count) {
        form.Maps.clear();
        form.Keys.clear();
        form.Names.clear();
        for (std::size_t k = 0; k < count; ++k) {
            form.Maps.add("DM-Map" + std::to_string(k));
            form.Keys.add("K" + std::to_string(k));
            form.Names.add("Name" + std::to_string(k));
        }
    }
    void sync() {
        desktop_.syncAll();
        pump();
    }
    HWND list(int id) const { return GetDlgItem(desktop_.mainWindow(), id); }

    // The messages sent to list `id` while `step` runs and its consequences are served.
    int messagesTo(int id, const std::function<void()>& step) {
        watched = list(id);
        sent = 0;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &countSent, nullptr, GetCurrentThreadId());
        step();
        pump();
        UnhookWindowsHookEx(hook);
        watched = nullptr;
        return sent;
    }

    // A press and release of the left button at a point of list `id`'s client area.
    void click(int id, int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageA(list(id), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list(id), WM_LBUTTONUP, 0, at);
    }
    // The middle of item k's tick box, the item being shown.
    POINT tickBoxOf(int k) {
        RECT r{};
        SendMessageA(list(kMapsId), LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
        return {r.left + 8, (r.top + r.bottom) / 2};
    }

private:
    Win32Desktop& desktop_;
    Application app_;

public:
    ListForm& form;
};

struct Step {
    const char* what;
    int list;
    std::function<void(Shown&)> run;
    std::function<void(Shown&)> check;  // what the step did to the model
};

const Step kSteps[] = {
    {"a click on a tick box", kMapsId,
     [](Shown& s) {
         const POINT p = s.tickBoxOf(2);
         s.click(kMapsId, p.x, p.y);
     },
     [](Shown& s) {
         EXPECT_TRUE(s.form.Maps.item(2).checked);
         EXPECT_EQ(s.form.Maps.checkedCount(), 1u);
         EXPECT_EQ(s.form.clicks, 1);
     }},
    {"Space on the item with the caret", kMapsId,
     [](Shown& s) {
         SendMessageA(s.list(kMapsId), LB_SETCURSEL, 3, 0);
         SendMessageA(s.list(kMapsId), WM_CHAR, ' ', 0);
     },
     [](Shown& s) {
         EXPECT_TRUE(s.form.Maps.item(3).checked);
         EXPECT_EQ(s.form.Maps.checkedCount(), 1u);
         EXPECT_EQ(s.form.clicks, 1);
     }},
    {"a click on a tick box at the end of the list", kMapsId,
     [](Shown& s) {
         const int last = static_cast<int>(s.form.Maps.count()) - 1;
         SendMessageA(s.list(kMapsId), LB_SETCURSEL, static_cast<WPARAM>(last), 0);
         const POINT p = s.tickBoxOf(last - 1);
         s.click(kMapsId, p.x, p.y);
     },
     [](Shown& s) {
         EXPECT_TRUE(s.form.Maps.item(s.form.Maps.count() - 2).checked);
         EXPECT_EQ(s.form.Maps.checkedCount(), 1u);
     }},
    {"Space at the end of the list", kMapsId,
     [](Shown& s) {
         SendMessageA(s.list(kMapsId), LB_SETCURSEL, s.form.Maps.count() - 1, 0);
         SendMessageA(s.list(kMapsId), WM_CHAR, ' ', 0);
     },
     [](Shown& s) {
         EXPECT_TRUE(s.form.Maps.item(s.form.Maps.count() - 1).checked);
         EXPECT_EQ(s.form.Maps.checkedCount(), 1u);
     }},
    {"a click on an item's text", kMapsId,
     [](Shown& s) {
         const POINT p = s.tickBoxOf(1);
         s.click(kMapsId, p.x + 80, p.y);
     },
     [](Shown& s) {
         EXPECT_EQ(s.form.Maps.checkedCount(), 0u);
         EXPECT_EQ(SendMessageA(s.list(kMapsId), LB_GETCURSEL, 0, 0), 1);
         EXPECT_EQ(s.form.clicks, 1);
     }},
    {"the program ticking the last item", kMapsId,
     [](Shown& s) {
         s.form.Maps.setChecked(s.form.Maps.count() - 1, true);
         s.sync();
     },
     [](Shown& s) { EXPECT_EQ(s.form.Maps.checkedCount(), 1u); }},
    {"the tick list's items replaced", kMapsId,
     [](Shown& s) {
         s.fill(s.form.Maps.count());
         s.sync();
     },
     [](Shown& s) {
         EXPECT_EQ(SendMessageA(s.list(kMapsId), LB_GETCOUNT, 0, 0),
                   static_cast<LRESULT>(s.form.Maps.count()));
     }},
    {"a shown list's items replaced", kNamesId,
     [](Shown& s) {
         s.fill(s.form.Names.items().size());
         s.sync();
     },
     [](Shown& s) {
         EXPECT_EQ(SendMessageA(s.list(kNamesId), LB_GETCOUNT, 0, 0),
                   static_cast<LRESULT>(s.form.Names.items().size()));
     }},
    {"a hidden list's items replaced", kKeysId,
     [](Shown& s) {
         s.fill(s.form.Keys.items().size());
         s.sync();
     },
     [](Shown&) {}},
};

TEST(Win32Lists, OneEventCostsTheSameWhateverTheLengthOfTheList) {
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        int messages[2] = {};
        const std::size_t lengths[2] = {100, 100000};
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(lengths[n]);
            Shown shown(lengths[n]);
            messages[n] = shown.messagesTo(step.list, [&] { step.run(shown); });
            step.check(shown);
        }
        EXPECT_EQ(messages[1], messages[0]);
    }
}

// Names are UTF-8 bytes; the lists and the title show them in UTF-16, and bytes
// that are not UTF-8 (an older index) in the ANSI code page, as they always were.
TEST(Win32Lists, TextsShowInUtf16) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring shown;
    };
    std::vector<Case> cases = {
        {"ASCII", "DM-Deck", L"DM-Deck"},
        {"Polish", "DM-\xC5\x81\xC3\xB3\x64\xC5\xBA", L"DM-\u0141\u00F3d\u017A"},
        {"Cyrillic", "WAR-\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", L"WAR-\u041C\u043E\u0441\u043A\u0432\u0430"},
        {"Japanese", "CTF-\xE6\x97\xA5\xE6\x9C\xAC", L"CTF-\u65E5\u672C"},
        {"outside the basic plane", "DM-\xF0\x9F\x8E\xAE", L"DM-\U0001F3AE"},
    };
    if (GetACP() == 1252) cases.push_back({"code page 1252, not UTF-8", "DM-\xE9t\xE9", L"DM-\u00E9t\u00E9"});
    Shown shown(0);
    HWND names = shown.list(kNamesId);
    HWND main = GetParent(names);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.form.Names.clear();
        shown.form.Names.add("DM-Before");
        shown.form.Names.add(c.bytes);
        shown.form.caption = c.bytes;
        shown.sync();
        EXPECT_EQ(SendMessageW(names, LB_GETTEXTLEN, 1, 0), static_cast<LRESULT>(c.shown.size()));
        wchar_t text[64] = {};
        const LRESULT length = SendMessageW(names, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0), c.shown);
        wchar_t title[64] = {};
        EXPECT_EQ(std::wstring(title, static_cast<std::size_t>(GetWindowTextW(main, title, 64))), c.shown);
    }
}

// A window of the test's own whose procedure throws, as an unexpected error
// deep in a message's handling would.
LRESULT CALLBACK throwOnApp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) throw std::runtime_error("out of the loop");
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(Win32Desktop, AnErrorLeavingTheLoopTakesTheWindowsWithIt) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &throwOnApp;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ToravellThrowing";
    RegisterClassA(&wc);
    HWND thrower = CreateWindowA("ToravellThrowing", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(thrower, nullptr);

    auto& desktop = dynamic_cast<Win32Desktop&>(nativeDesktop());
    HWND main = nullptr;
    {
        Application app(desktop);
        ListForm& form = app.createForm<ListForm>();
        form.Maps.add("DM-Map");
        form.visible = true;
        desktop.syncAll();
        main = desktop.mainWindow();
        ASSERT_TRUE(IsWindow(main));
        PostMessageA(thrower, WM_APP, 0, 0);
        EXPECT_THROW(desktop.runLoop(app), std::runtime_error);
        // Before the forms go: no window is left to read their controls later.
        EXPECT_FALSE(IsWindow(main));
        EXPECT_EQ(desktop.mainWindow(), nullptr);
    }
    pump();
    DestroyWindow(thrower);
}

// A form with what long work shows: a label, a progress bar, an enabled
// button (Cancel) and a disabled one.
class WorkForm : public Form {
public:
    explicit WorkForm(Application& app);

    Label& Note;
    ProgressBar& Bar;
    Button& Stop;
    Button& Start;
};

const FormDesign kWorkDesign{
    .name = "WorkForm",
    .caption = "Work",
    .left = 20,
    .top = 20,
    .clientWidth = 300,
    .clientHeight = 100,
    .font = kBoldItalic,
    .controls = {
        {.name = "Note", .kind = ControlKind::Label, .bounds = {8, 8, 177, 14}, .text = "1 of 4"},
        {.name = "Bar", .kind = ControlKind::ProgressBar, .bounds = {8, 24, 177, 12}},
        {.name = "Stop", .kind = ControlKind::Button, .bounds = {192, 8, 57, 28}, .text = "Cancel", .tabOrder = 0,
         .cancel = true},
        {.name = "Start", .kind = ControlKind::Button, .bounds = {192, 50, 57, 28}, .text = "Start", .enabled = false,
         .tabOrder = 1},
    }};

WorkForm::WorkForm(Application& app)
    : Form(app, kWorkDesign),
      Note(control<Label>("Note")),
      Bar(control<ProgressBar>("Bar")),
      Stop(control<Button>("Stop")),
      Start(control<Button>("Start")) {}

// Busy with work in the background the window still answers: the arrow with the
// hourglass over it, the plain arrow over a button that takes clicks. Busy
// without it, the hourglass everywhere. The progress bar shows thousandths of
// the model's counts, however large.
TEST(Win32Desktop, PointerAndProgressWhileWorkRunsInTheBackground) {
    auto& desktop = dynamic_cast<Win32Desktop&>(nativeDesktop());
    Application app(desktop);
    WorkForm& form = app.createForm<WorkForm>();
    form.visible = true;
    desktop.syncAll();
    pump();
    HWND main = desktop.mainWindow();
    ASSERT_TRUE(IsWindow(main));
    // The window a WM_SETCURSOR names: the one under the pointer.
    const auto pointerOver = [&](HWND under) {
        SetCursor(nullptr);
        SendMessageW(main, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    // The shared system cursors: one handle each in the process, A or W.
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    HCURSOR working = LoadCursorA(nullptr, IDC_APPSTARTING);
    HWND note = GetDlgItem(main, 100), bar = GetDlgItem(main, 101), stop = GetDlgItem(main, 102),
         start = GetDlgItem(main, 103);
    struct Case {
        const char* over;
        HWND under;
        HCURSOR busy;      // busy, no work in the background
        HCURSOR whileWork;  // work in the background
    };
    const Case cases[] = {
        {"the form", main, wait, working},
        {"a label", note, wait, working},
        {"the progress bar", bar, wait, working},
        {"an enabled button", stop, wait, arrow},
        {"a disabled button", start, wait, working},
    };

    BusyCursor busy(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        EXPECT_EQ(pointerOver(c.under), c.busy);
    }
    std::atomic<bool> checked{false};
    int ticks = 0;
    app.runInBackground(
        [&] {
            while (!checked) Sleep(1);
        },
        [&] {
            if (++ticks != 1) return;
            for (const Case& c : cases) {
                SCOPED_TRACE(c.over);
                SCOPED_TRACE("while work runs in the background");
                EXPECT_EQ(pointerOver(c.under), c.whileWork);
            }
            form.Bar.maximum = 33000;
            form.Bar.position = 8250;
            checked = true;
        },
        [&] { checked = true; });
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 250);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 1000);
    // Afterwards, busy as before: the hourglass again.
    EXPECT_EQ(pointerOver(stop), wait);
    // The progress hidden: the taskbar button shows none (nothing to see under Wine).
    form.Bar.visible = false;
    desktop.syncAll();
    pump();
    EXPECT_FALSE(IsWindowVisible(bar));
    app.Terminate();
    desktop.runLoop(app);
}

}  // namespace
}  // namespace toravell
