// Start-up and the main window's own events, through the entry point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "catalogue/cache_folder.h"
#include "forms/error.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "program.h"
#include "user_settings_home.h"

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using testkit::ScriptedDesktop;
using testkit::User;
using Strings = std::vector<std::string>;
using Boxes = std::vector<testkit::Box>;

// Fixture for tests that run the program from its entry point to its exit code. Expectations
// inside a session run while the main window is up; those after run() read what desktop recorded.
// One desktop serves every run within a test, so its records carry over from one run to the next.
class MainWindow : public testkit::WorkingFolder {
protected:
    // Runs the whole program; `session` is what the user does in the main window.
    int run(std::function<void(Application&, TForm1&, User&)> session) {
        // The closure holds its own copy of session, because desktop.session stays set after run()
        // has returned and its parameter is gone.
        desktop.session = [session](Application& app) {
            User user(app);
            session(app, app.form<TForm1>(), user);
        };
        return runToravell(desktop);
    }
    ScriptedDesktop desktop;
};

// Copies the views into strings, so the result doesn't depend on the list's storage and compares
// directly with a Strings value.
Strings texts(const CheckListBox& list) {
    Strings result;
    for (std::string_view text : list.texts()) result.emplace_back(text);
    return result;
}

TEST_F(MainWindow, StartsWithoutSettingsOrIndex) {
    // Guards the expectations in the session: if the program never reached its loop they would not
    // run at all, and only the check of this flag would fail.
    bool ran = false;
    EXPECT_EQ(run([&](Application& app, TForm1& form, User&) {
                  ran = true;
                  // This line is a notice and no map, so the list that holds it is expected to be
                  // disabled.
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
    // The part after "=" is what the list shows; the keys a and b must not appear there.
    write("Cache.ini", "[Cache]\r\na=DM-One\r\nb=CTF-Two\r\n");
    run([](Application& app, TForm1& form, User& user) {
        EXPECT_EQ(texts(form.CheckListBox4), (Strings{"DM-One", "CTF-Two"}));
        EXPECT_EQ(form.CheckListBox4.checkedCount(), 0u);
        EXPECT_TRUE(form.CheckListBox4.enabled);
        EXPECT_TRUE(form.CheckBox2.enabled);
        EXPECT_FALSE(form.BitBtn1.visible);
        EXPECT_EQ(app.form<TForm2>().Edit1.text, "/games/CustomMaps");

        // tick() toggles, so the ticked rows go {0}, {0, 1}, {1}, {}. The button must follow the
        // whole set and not the last click: unticking row 0 leaves it visible because row 1 is
        // still ticked.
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
    // An empty index is still an index: the list has no rows but stays enabled, unlike the case
    // without a file.
    write("Cache.ini", "");
    run([](Application&, TForm1& form, User& user) {
        form.BitBtn1.visible = true;  // as after a refresh
        // No row can change its tick here, so the button is hidden only if the click itself looks
        // at the ticks again.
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
    // Needs a run of its own, since the first one has already ended through the button.
    EXPECT_EQ(run([](Application& app, TForm1& form, User& user) {
                  user.closeWindow(form);
                  EXPECT_TRUE(app.terminated());
              }),
              0);
}

TEST_F(MainWindow, OptionsShowsTheConfigurationWindowModally) {
    write("quillane.zq", "/games/CustomMaps\r\n");
    // Queued before run(), because choosing Options1 opens the window modally and this script has
    // to close it before the session can go on.
    desktop.modalScript.push_back([](Form& form) {
        // The cast to a reference throws std::bad_cast if some other form was opened.
        auto& form2 = dynamic_cast<TForm2&>(form);
        EXPECT_TRUE(form2.visible);
        EXPECT_TRUE(form2.modal);
        User(form.app()).click(form2.BitBtn2);
    });
    run([](Application& app, TForm1& form, User& user) {
        user.choose(form.Options1);
        // Reached after the script's click on BitBtn2: the window is hidden again, and closing it
        // has not ended the program.
        EXPECT_FALSE(app.form<TForm2>().visible);
        EXPECT_FALSE(app.terminated());
    });
    // The settings file keeps the start-up message away, so no "box" entry comes before "loop".
    EXPECT_EQ(desktop.events, (Strings{"loop", "modal Form2"}));
}

TEST_F(MainWindow, AnEmptySettingsFileIsTakenAsNoneAtStart) {
    // A file without a line sets nothing up: the same word as without a file,
    // never the list's own error.
    for (const std::string& content : {std::string(), std::string("\0/maps\r\n", 8)}) {
        // Traces the size, 0 or 8, because the second content begins with a NUL. Its explicit
        // length is needed for the same reason: built from the bare literal, the string would end
        // at that NUL and repeat the first case.
        SCOPED_TRACE(content.size());
        write("quillane.zq", content);
        // Both passes share one desktop, so the box of the first would still be there when the
        // second is compared.
        desktop.boxes.clear();
        bool ran = false;
        run([&](Application& app, TForm1&, User&) {
            ran = true;
            EXPECT_EQ(app.form<TForm2>().Edit1.text, "Click Change and select the Custom Maps folder");
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(desktop.boxes, Boxes{message("You need to click configuration->Options")});
    }
}

TEST_F(MainWindow, AnErrorEscapingStartUpIsShownAndEndsTheProgram) {
    struct FailingDesktop : ScriptedDesktop {
        // Fails before the loop starts, so the error has to be caught by the program's own
        // start-up code.
        void realize(Form&) override { throw Error("Out of resources"); }
    } failing;
    failing.session = [](Application&) { ADD_FAILURE() << "the main window was shown"; };
    // With a settings file there is no start-up message, which leaves the error as the only box
    // expected.
    write("quillane.zq", "/games/CustomMaps\r\n");
    EXPECT_EQ(runToravell(failing), 0);
    // The box text ends in a full stop that the thrown text does not have.
    EXPECT_EQ(failing.boxes, Boxes{errorBox("Out of resources.")});
    // No "loop" entry: after the box the program ends without running its window.
    EXPECT_EQ(failing.events, Strings{"box Out of resources."});
}

}  // namespace
}  // namespace toravell

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using Strings = std::vector<std::string>;
using Boxes = std::vector<testkit::Box>;

// The main window with maps in its list and a custom maps folder set up.
class MapList : public testkit::ProgramTest {
protected:
    // Only lays out the files. The tests call start() themselves, so they can change the files
    // first.
    void SetUp() override {
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        write("Cache.ini", "[Cache]\r\na=DM-A\r\nb=CTF-B\r\nc=WAR-C\r\n");
        // Each cached file's content names its key, so a test can tell which file an installed map
        // was copied from: a.uxx holds "map a" and belongs to DM-A.
        for (const char* key : {"a", "b", "c"}) write(std::string(key) + ".uxx", std::string("map ") + key);
        makeFolder("CustomMaps");
    }
    // One flag per row in list order, so a single comparison covers both the ticks and the number
    // of rows.
    std::vector<bool> ticks() const {
        std::vector<bool> t;
        for (std::size_t k = 0; k < form1().CheckListBox4.count(); ++k) t.push_back(form1().CheckListBox4.item(k).checked);
        return t;
    }
    // Reads the mark for an installed map, a state of the row separate from its tick.
    std::vector<bool> marks() const {
        std::vector<bool> m;
        for (std::size_t k = 0; k < form1().CheckListBox4.count(); ++k) m.push_back(form1().CheckListBox4.item(k).marked);
        return m;
    }
};

TEST_F(MapList, TicksAllNoneOrTheMapsNotInstalledAndTheInstallButtonFollows) {
    write("CustomMaps/dm-a.UT3", "installed before");  // names compare without regard to case
    start();
    CheckListBox& list = form1().CheckListBox4;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<bool> ticks;
    };
    // The steps build on one another, so their order matters. "Tick the maps not installed" starts
    // with all three rows ticked and must give {false, true, true}: it has to untick the installed
    // DM-A as well as keep the others.
    const Step steps[] = {
        {"Ctrl+A", [&] { user().pressKeys(form1(), "Ctrl+A"); }, {true, true, true}},
        {"Tick none", [&] { user().chooseFromContextMenu(list, form1().TickNone1); }, {false, false, false}},
        {"Tick all", [&] { user().chooseFromContextMenu(list, form1().TickAll1); }, {true, true, true}},
        {"Tick the maps not installed", [&] { user().chooseFromContextMenu(list, form1().TickNotInstalled1); },
         {false, true, true}},
        {"Tick none again", [&] { user().chooseFromContextMenu(list, form1().TickNone1); }, {false, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(ticks(), s.ticks);
        // Taken from the expected ticks and not from the list, so a wrong list cannot make a wrong
        // button look right.
        const bool any = std::find(s.ticks.begin(), s.ticks.end(), true) != s.ticks.end();
        EXPECT_EQ(form1().BitBtn1.visible, any);
        EXPECT_TRUE(list.enabled);
    }
    EXPECT_EQ(list.contextMenu.size(), 3u);
    EXPECT_EQ(form1().TickAll1.shortcut, "Ctrl+A");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MapList, MarksTheMapsAlreadyInTheCustomMapsFolder) {
    struct Case {
        const char* why;
        const char* settings;  // null: no settings file
        std::vector<std::string> installed;
        std::vector<bool> marks;
    };
    // An empty settings text stands for the real CustomMaps folder, any other text is written as
    // it is. In the second case DM-A.ut3 and war-c.UT3 mark rows 0 and 2; CTF-B.ut3.part does not
    // count for CTF-B because of its extra ending, and Other.ut3 has no row.
    const Case cases[] = {
        {"none installed", "", {}, {false, false, false}},
        {"two, in any letter case", "", {"DM-A.ut3", "war-c.UT3", "CTF-B.ut3.part", "Other.ut3"}, {true, false, true}},
        {"no settings file", nullptr, {"DM-A.ut3"}, {false, false, false}},
        {"a folder that is not a path", "Click Change and select the Custom Maps folder\r\n", {"DM-A.ut3"},
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the maps of the case before, which would otherwise still be marked.
        std::filesystem::remove_all(root / "CustomMaps");
        makeFolder("CustomMaps");
        for (const std::string& name : c.installed) write("CustomMaps/" + name, "map");
        // SetUp or the case before has left a settings file, and the null case needs it gone.
        std::filesystem::remove(root / "quillane.zq");
        if (c.settings) write("quillane.zq", *c.settings ? std::string(c.settings) : absolute("CustomMaps") + "\r\n");
        start();
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));  // a mark is no tick
    }
}

TEST_F(MapList, AnInstalledMapIsMarkedAndTheFocusGoesBackToTheList) {
    start();
    user().tick(form1().CheckListBox4, 1);
    // Forgets any earlier request, so the last check can be met only by what the click on the
    // install button does.
    form1().focusRequest = nullptr;
    user().click(form1().BitBtn1);
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed")});
    // The mark appears without another start().
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    // Not the install button: the next Space must not install again.
    EXPECT_EQ(form1().focusRequest, &form1().CheckListBox4);
}

TEST_F(MapList, InstallingCreatesEveryMissingFolderOfTheCustomMapsPath) {
    // Replaces the path from SetUp before start() reads it. Nothing has been created under Games
    // yet, so more than the last folder must be made.
    write("quillane.zq", absolute("Games/UT3/CustomMaps") + "\r\n");
    start();
    user().tick(form1().CheckListBox4, 0);
    user().click(form1().BitBtn1);
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed")});
    // The content of a.uxx arrives under the map's name with the ending .ut3.
    EXPECT_EQ(read("Games/UT3/CustomMaps/DM-A.ut3"), "map a");
}

TEST_F(MapList, AMissingCustomMapsFolderThatCannotBeMadeIsNamed) {
    // A plain file takes the name Games, so no folder can be created beneath it.
    write("Games", "a file where a folder should be");
    const std::string folder = absolute("Games") + kFolderSeparator + "CustomMaps";
    write("quillane.zq", folder + "\r\n");
    start();
    user().tick(form1().CheckListBox4, 0);
    user().click(form1().BitBtn1);
    // Stops the test here if there is no box, since the lines below index the first one.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, BoxIcon::Error);
    const std::string start = "The custom maps folder " + folder + " is missing and could not be created: ";
    // rfind with position 0 can match only at the very beginning, which makes this a prefix test.
    EXPECT_EQ(boxes()[0].text.rfind(start, 0), 0u) << boxes()[0].text;
    // The reason differs between systems, so only its presence is checked: at least two characters
    // must follow the prefix, and a lone full stop would not do.
    EXPECT_GT(boxes()[0].text.size(), start.size() + 1);
}

// The command-line modes open no window.
Desktop& noDesktop() {
    // Static, so the returned reference stays valid after the call.
    static testkit::ScriptedDesktop none;
    // Records the failure without stopping, so the caller still gets a usable desktop and the run
    // can finish.
    ADD_FAILURE() << "a window was opened";
    return none;
}

// Started outside any Cache folder, as from a menu.
class CacheFolderChoice : public testkit::ProgramTest {
protected:
    // The working folder lies directly under base, which is why the "../" paths below reach its
    // neighbours.
    CacheFolderChoice() : testkit::ProgramTest("Downloads") {}
    void SetUp() override {
        game = (base / "Game" / "UTGame" / "Cache").string();
        std::filesystem::create_directories(game);
        write("../Game/UTGame/Cache/Cache.ini", "[Cache]\r\na=DM-Found\r\n");
        write("../Game/UTGame/Cache/quillane.zq", absolute("../CustomMaps") + "\r\n");
        write("../Downloads.ini", "");
    }
    std::string game;
    // Initialised before SetUp runs, so base must already be set by the ProgramTest constructor.
    testkit::UserSettingsHome settingsHome{(base / "config").string()};
};

TEST_F(CacheFolderChoice, TheWindowSaysWhenNoCacheFolderIsKnownAndPointsToTheItem) {
    start();
    EXPECT_EQ(mapList(), Strings{"No maps in your Cache"});
    EXPECT_EQ(form1().Label30.caption, "No Cache folder: Configuration");
    EXPECT_NE(form1().Label30.hint.find("Configuration > Cache folder..."), std::string::npos);
    EXPECT_EQ(form1().CacheFolder1.caption, "Cache folder...");
    // Compares addresses: the second entry of the menu must be this very item, not just one with
    // the same caption.
    EXPECT_EQ(&form1().CacheFolder1, &form1().Configuration1.items.at(1));
}

TEST_F(CacheFolderChoice, AChosenCacheFolderFillsTheListAndIsRememberedForTheNextStart) {
    start();
    // Answers for two folder dialogs, used in order: the refused folder first, then the real one.
    program().desktop.folderAnswers = {absolute("."), game};
    user().choose(form1().CacheFolder1);  // the Downloads folder: no Cache folder
    // Start-up without settings has already shown one box, so the refusal is the second.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].icon, BoxIcon::Error);
    EXPECT_NE(boxes()[1].text.find("is not the game's Cache folder"), std::string::npos) << boxes()[1].text;
    EXPECT_EQ(mapList(), Strings{"No maps in your Cache"});
    EXPECT_EQ(program().desktop.folderRequests.at(0).startFolder, absoluteFolder("."));

    user().choose(form1().CacheFolder1);
    // Still the two boxes from before: an accepted folder is taken without a message.
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(mapList(), Strings{"DM-Found"});
    EXPECT_TRUE(form1().CheckListBox4.enabled);
    EXPECT_TRUE(form1().CheckBox2.enabled);
    EXPECT_EQ(form1().Label30.caption, "Maps in the Cache folder");
    // quillane.zq lies beside Cache.ini, so choosing the folder changes the settings as well as
    // the list.
    EXPECT_EQ(form2().Edit1.text, absolute("../CustomMaps"));  // the settings of that Cache folder
    // The program moves its working folder to the choice, so the test has to move back to root
    // before it can show that the folder is remembered.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(game));
    user().tick(form1().CheckListBox4, 0);
    EXPECT_TRUE(form1().BitBtn1.visible);

    // The next start from elsewhere comes back to it, before any search.
    std::filesystem::current_path(root);
    std::string listed;
    // The text is gathered from both possible streams and may come in pieces, so the comparison
    // below also rules out any extra output.
    EXPECT_EQ(runProgram({"--list"}, noDesktop, [&](Stream, std::string_view text) { listed += text; return true; }), 0);
    EXPECT_EQ(listed, std::string("DM-Found") + kLineEnd);
}

TEST_F(CacheFolderChoice, CtrlATicksEveryMapOnceACacheFolderIsChosen) {
    start();
    user().pressKeys(form1(), "Ctrl+A");  // the one line "No maps in your Cache" is no map
    EXPECT_EQ(form1().CheckListBox4.checkedCount(), 0u);
    program().desktop.folderAnswers = {game};
    user().choose(form1().CacheFolder1);
    user().pressKeys(form1(), "Ctrl+A");
    // The index in game names one map, so every map means one tick.
    EXPECT_EQ(form1().CheckListBox4.checkedCount(), 1u);
    EXPECT_TRUE(form1().BitBtn1.visible);
}

TEST_F(CacheFolderChoice, AChosenCacheFolderStaysKnownOnceEmptied) {
    // Named Cache, but not under UTGame: its Cache.ini alone made it one.
    const std::string chosen = (base / "Saved" / "Cache").string();
    std::filesystem::create_directories(chosen);
    write("../Saved/Cache/Cache.ini", "[Cache]\r\nk=DM-Saved\r\n");
    write("../Saved/Cache/k.uxx", "map");
    write("../Saved/Cache/quillane.zq", absolute("../CustomMaps") + "\r\n");
    start();
    program().desktop.folderAnswers = {chosen};
    user().choose(form1().CacheFolder1);
    user().click(form1().BitBtn53);
    // The rest proves something only if the index is really gone: from here on, the folder can be
    // recognised only because it was chosen before.
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(chosen) / "Cache.ini"));
    EXPECT_EQ(form1().Label30.caption, "Maps in the Cache folder");
    EXPECT_FALSE(form2().Button2.visible);

    // The next start from elsewhere comes back to it.
    std::filesystem::current_path(root);
    // The list itself doesn't matter here; the working folder after the run shows which folder was
    // taken.
    runProgram({"--list"}, noDesktop, [](Stream, std::string_view) { return true; });
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(chosen));
    // Another empty folder named Cache is none.
    EXPECT_FALSE(isCacheFolder((base / "Other" / "Cache").string()));
    // The check above met a path that didn't exist; now the folder exists and its name alone must
    // still not be enough.
    std::filesystem::create_directories(base / "Other" / "Cache");
    EXPECT_FALSE(isCacheFolder((base / "Other" / "Cache").string()));
}

TEST_F(CacheFolderChoice, ARememberedFolderThatIsNoLongerACacheFolderIsPassedOver) {
    start();
    program().desktop.folderAnswers = {game};
    user().choose(form1().CacheFolder1);
    std::filesystem::current_path(root);  // a working folder cannot be removed everywhere
    std::filesystem::remove_all(base / "Game");
    std::string listed;
    runProgram({"--list"}, noDesktop, [&](Stream, std::string_view text) { listed += text; return true; });
    // With the remembered folder gone, the run must leave the working folder where it was.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root));
}

}  // namespace
}  // namespace toravell
