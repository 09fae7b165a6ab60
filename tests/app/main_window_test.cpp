// Start-up and the main window's own events, through the entry point.
#include <gtest/gtest.h>

#include "forms/error.h"
#include "program.h"

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using testkit::ScriptedDesktop;
using testkit::User;
using Strings = std::vector<std::string>;
using Boxes = std::vector<testkit::Box>;

class MainWindow : public testkit::WorkingFolder {
protected:
    // Runs the whole program; `session` is what the user does in the main window.
    int run(std::function<void(Application&, TForm1&, User&)> session) {
        desktop.session = [session](Application& app) {
            User user(app);
            session(app, app.form<TForm1>(), user);
        };
        return runToravell(desktop);
    }
    ScriptedDesktop desktop;
};

Strings texts(const CheckListBox& list) {
    Strings result;
    for (std::string_view text : list.texts()) result.emplace_back(text);
    return result;
}

TEST_F(MainWindow, StartsWithoutSettingsOrIndex) {
    bool ran = false;
    EXPECT_EQ(run([&](Application& app, TForm1& form, User&) {
                  ran = true;
                  EXPECT_EQ(texts(form.CheckListBox4), Strings{"No maps in your Cache"});
                  EXPECT_FALSE(form.CheckListBox4.enabled);
                  EXPECT_FALSE(form.CheckBox2.enabled);
                  EXPECT_FALSE(form.CheckBox2.checked);
                  EXPECT_FALSE(form.BitBtn1.visible);
                  EXPECT_TRUE(form.visible);
                  EXPECT_EQ(app.form<TForm2>().Edit1.text, "Click Change and select the Custom Maps folder");
                  EXPECT_FALSE(app.form<TForm2>().visible);
              }),
              0);
    EXPECT_TRUE(ran);
    // The message comes before the window is up; both windows were created.
    EXPECT_EQ(desktop.events, (Strings{"box You need to click configuration->Options", "loop"}));
    EXPECT_EQ(desktop.boxes, Boxes{message("You need to click configuration->Options")});
    EXPECT_EQ(desktop.realized, (Strings{"Form1", "Form2"}));
}

TEST_F(MainWindow, StartsWithBothFilesAndShowsInstallOnlyWhileAMapIsTicked) {
    write("quillane.zq", "/games/CustomMaps\r\n");
    write("Cache.ini", "[Cache]\r\na=DM-One\r\nb=CTF-Two\r\n");
    run([](Application& app, TForm1& form, User& user) {
        EXPECT_EQ(texts(form.CheckListBox4), (Strings{"DM-One", "CTF-Two"}));
        EXPECT_EQ(form.CheckListBox4.checkedCount(), 0u);
        EXPECT_TRUE(form.CheckListBox4.enabled);
        EXPECT_TRUE(form.CheckBox2.enabled);
        EXPECT_FALSE(form.BitBtn1.visible);
        EXPECT_EQ(app.form<TForm2>().Edit1.text, "/games/CustomMaps");

        user.tick(form.CheckListBox4, 0);
        EXPECT_TRUE(form.BitBtn1.visible);
        user.tick(form.CheckListBox4, 1);
        user.tick(form.CheckListBox4, 0);
        EXPECT_TRUE(form.BitBtn1.visible);
        user.tick(form.CheckListBox4, 1);  // the last ticked map
        EXPECT_FALSE(form.BitBtn1.visible);
        EXPECT_TRUE(form.CheckListBox4.enabled);
    });
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(MainWindow, AClickOnAnEmptyListHidesTheInstallButton) {
    write("quillane.zq", "/games/CustomMaps\r\n");
    write("Cache.ini", "");
    run([](Application&, TForm1& form, User& user) {
        form.BitBtn1.visible = true;  // as after a refresh
        user.click(form.CheckListBox4);
        EXPECT_FALSE(form.BitBtn1.visible);
        EXPECT_TRUE(form.CheckListBox4.enabled);
    });
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(MainWindow, TheCloseButtonAndTheCloseBoxEndTheProgram) {
    write("quillane.zq", "/games/CustomMaps\r\n");
    EXPECT_EQ(run([](Application& app, TForm1& form, User& user) {
                  user.click(form.BitBtn2);
                  EXPECT_TRUE(app.terminated());
              }),
              0);
    EXPECT_EQ(run([](Application& app, TForm1& form, User& user) {
                  user.closeWindow(form);
                  EXPECT_TRUE(app.terminated());
              }),
              0);
}

TEST_F(MainWindow, OptionsShowsTheConfigurationWindowModally) {
    write("quillane.zq", "/games/CustomMaps\r\n");
    desktop.modalScript.push_back([](Form& form) {
        auto& form2 = dynamic_cast<TForm2&>(form);
        EXPECT_TRUE(form2.visible);
        EXPECT_TRUE(form2.modal);
        User(form.app()).click(form2.BitBtn2);
    });
    run([](Application& app, TForm1& form, User& user) {
        user.choose(form.Options1);
        EXPECT_FALSE(app.form<TForm2>().visible);
        EXPECT_FALSE(app.terminated());
    });
    EXPECT_EQ(desktop.events, (Strings{"loop", "modal Form2"}));
}

TEST_F(MainWindow, AnErrorInTheConfigurationWindowsCreationIsShownAndStartUpGoesOn) {
    write("quillane.zq", "");
    bool ran = false;
    run([&](Application& app, TForm1&, User&) {
        ran = true;
        EXPECT_EQ(app.form<TForm2>().Edit1.text, "Edit1");
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(desktop.boxes, Boxes{errorBox("List index out of bounds (0)")});
    EXPECT_EQ(desktop.realized, (Strings{"Form1", "Form2"}));
}

TEST_F(MainWindow, AnErrorEscapingStartUpIsShownAndEndsTheProgram) {
    struct FailingDesktop : ScriptedDesktop {
        void realize(Form&) override { throw Error("Out of resources"); }
    } failing;
    failing.session = [](Application&) { ADD_FAILURE() << "the main window was shown"; };
    write("quillane.zq", "/games/CustomMaps\r\n");
    EXPECT_EQ(runToravell(failing), 0);
    EXPECT_EQ(failing.boxes, Boxes{errorBox("Out of resources.")});
    EXPECT_EQ(failing.events, Strings{"box Out of resources."});
}

}  // namespace
}  // namespace toravell
