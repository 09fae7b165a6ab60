/*
 * Lets a test drive the program without a real screen. `ScriptedDesktop` takes the program's
 * requests, records them and answers from queues the test filled. `User` works the other way,
 * passing a control's handler to `handleEvent`, for clicks and ticks only after checking that the
 * control can be used. `runLoop` joins the two: it runs the test's session, then closes the main
 * window as a `User`. A missing answer is a test failure but is replaced by a cancel, so the
 * program can go on.
 */
#include "scripted_desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

namespace toravell::testkit {

// Caption and `keepLines` are not printed although `==` compares them, so two boxes that print
// alike can still differ.
void PrintTo(const Box& box, std::ostream* out) {
    *out << (box.icon == BoxIcon::Error         ? "error box "
             : box.icon == BoxIcon::Information ? "information box "
                                                : "message ")
         << ::testing::PrintToString(box.text);
}

Box message(const std::string& text) { return {"Toravell", text, BoxIcon::None}; }
Box errorBox(const std::string& text) { return {"Toravell", text, BoxIcon::Error}; }
Box informationBox(const std::string& text) { return {"Toravell", text, BoxIcon::Information}; }

void ScriptedDesktop::realize(Form& form) { realized.push_back(form.name); }

void ScriptedDesktop::runLoop(Application& app) {
    events.push_back("loop");
    if (session) session(app);
    if (!app.terminated()) User(app).closeWindow(*app.mainForm());
    EXPECT_TRUE(app.terminated()) << "the main window did not close";
}

void ScriptedDesktop::runModal(Form& form) {
    events.push_back("modal " + form.name);
    if (modalScript.empty()) {
        ADD_FAILURE() << "nothing scripted for the modal showing of " << form.name;
        form.modalResult = ModalResult::Cancel;
        return;
    }
    // Taken off the queue before it runs: a step that opens another modal form then finds its own
    // successor at the front, and the running function is not destroyed by the pop.
    auto step = std::move(modalScript.front());
    modalScript.pop_front();
    step(form);
    // A step may leave the result at `None` only when it has ended the program.
    if (form.modalResult == ModalResult::None && !form.app().terminated()) {
        ADD_FAILURE() << "the modal showing of " << form.name << " did not end";
        form.modalResult = ModalResult::Cancel;
    }
}

void ScriptedDesktop::messageBox(const MessageBoxArgs& args) {
    boxes.push_back({args.caption, args.text, args.icon, args.keepLines});
    events.push_back("box " + args.text);
}

std::optional<std::string> ScriptedDesktop::browseForFolder(const FolderBrowserArgs& args) {
    folderRequests.push_back(args);
    events.push_back("folder browser");
    if (folderAnswers.empty()) {
        ADD_FAILURE() << "no answer scripted for the folder browser";
        return std::nullopt;
    }
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void ScriptedDesktop::setBusy(bool b) {
    busy = b;
    events.push_back(b ? "busy" : "idle");
}

void ScriptedDesktop::serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) {
    ++backgroundRuns;
    // Work that is already finished gets no tick and no `whileWorking` call, though the run is
    // still counted.
    while (working()) {
        tick();
        // Cleared only once it returns true; if the work ends sooner, it stays set and acts in the
        // next run.
        if (whileWorking && whileWorking()) whileWorking = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void User::click(Control& control) {
    // A failed ASSERT returns from this method alone: no event is sent, but the calling test goes
    // on.
    ASSERT_TRUE(control.showing()) << control.name << " cannot be clicked: it is hidden";
    ASSERT_TRUE(control.enabledOnScreen()) << control.name << " cannot be clicked: it is disabled";
    app_.handleEvent(control.onClick);
}

void User::tick(CheckListBox& list, std::size_t k) {
    ASSERT_TRUE(list.showing() && list.enabledOnScreen()) << list.name << " cannot be ticked";
    ASSERT_LT(k, list.count());
    // Flipped before the event goes out, so the handler sees the new state.
    list.setChecked(k, !list.item(k).checked);
    app_.handleEvent(list.onClick);
}

void User::toggle(CheckBox& box) {
    ASSERT_TRUE(box.showing() && box.enabledOnScreen()) << box.name << " cannot be ticked";
    box.checked = !box.checked;
    app_.handleEvent(box.onClick);
}

void User::choose(MenuItem& item) {
    ASSERT_TRUE(item.enabled) << item.name << " cannot be chosen: it is disabled";
    app_.handleEvent(item.onClick);
}

void User::chooseFromContextMenu(Control& control, MenuItem& item) {
    ASSERT_TRUE(control.showing() && control.enabledOnScreen()) << control.name << " cannot be right-clicked";
    bool held = false;
    // Compares addresses, so a like-named item of another menu does not count.
    for (const MenuItem& m : control.contextMenu) held = held || &m == &item;
    ASSERT_TRUE(held) << item.name << " is not in the context menu of " << control.name;
    app_.handleEvent(item.onClick);
}

void User::pressKeys(Form& form, const std::string& keys) {
    // Keys without a shortcut do nothing and raise no failure.
    if (MenuItem* item = form.shortcut(keys)) app_.handleEvent(item->onClick);
}

void User::pressEscape(Form& form) {
    if (Control* cancel = form.cancelControl()) app_.handleEvent(cancel->onClick);
}

void User::closeWindow(Form& form) {
    app_.handleEvent([&form] { form.Close(); });
}

}  // namespace toravell::testkit
