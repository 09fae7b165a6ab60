// The Configuration window: the folder field, "Change", save and close.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/files.h"
#include "program.h"
#include "user_settings_home.h"

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;

// Each test drives the window by a script set up beforehand: the handler queued by showOptions
// runs while the window is open, and the folder browser takes its answers from folderAnswers in
// the order they were queued. Checks after showOptions see the state once the window has closed.
class ConfigurationWindow : public testkit::ProgramTest {
protected:
    // Opens Configuration > Options and does `inside` there.
    void showOptions(std::function<void(TForm2&)> inside) {
        // Queued before the menu item is chosen, because the window opens and closes within that
        // one call. This is also why a handler may capture the test's locals by reference. The
        // reference cast throws std::bad_cast if another form comes up.
        program().desktop.modalScript.push_back([inside](Form& form) { inside(dynamic_cast<TForm2&>(form)); });
        user().choose(form1().Options1);
    }
    // One entry answers one folder browser: a path stands for a pick, nullopt for a cancel.
    std::deque<std::optional<std::string>>& folderAnswers() { return program().desktop.folderAnswers; }
};

TEST_F(ConfigurationWindow, SaveWritesTheFieldAsItStandsAndEndsTheProgram) {
    const std::string folder = absolute("My Games") + kFolderSeparator + "CustomMaps";
    // The second line makes the exact comparison below show that a save replaces the whole file,
    // not just its first line.
    write("quillane.zq", folder + "\r\nold second line\r\n");
    start();
    showOptions([this](TForm2& form) { user().click(form.BitBtn1); });
    EXPECT_EQ(read("quillane.zq"), folder + "\r\n");
    EXPECT_EQ(boxes(), Boxes{message("The Application needs to be restarted.")});
    EXPECT_TRUE(program().app.terminated());
}

TEST_F(ConfigurationWindow, SaveRefusesWhatIsNoFolderPathAndStaysOpen) {
    struct Case {
        const char* settings;  // null: no settings file at start
        std::string picked;    // empty: nothing picked
        std::string error;
    };
    const std::string notSaved = "The custom maps folder was not saved: ";
    const std::string choose = " is not a full folder path. Click Change and select the Custom Maps folder.";
    // Read back from the file, this name would end at the line break and give only the part up to
    // "Custom".
    const std::string withBreak = absolute("Custom") + "\nMaps";
    const Case cases[] = {
        {nullptr, "", notSaved + "\"Click Change and select the Custom Maps folder\"" + choose},
        {"", "", notSaved + "\"Click Change and select the Custom Maps folder\"" + choose},  // an empty file sets nothing up
        {"CustomMaps\r\n", "", notSaved + "\"CustomMaps\"" + choose},
        {"", withBreak,
         notSaved + "its name holds a line break, which the settings file cannot keep. Click Change and select "
                    "another folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        clear();
        // Tests the pointer, not the text: null leaves the file missing, while "" writes an empty
        // one.
        if (c.settings) write("quillane.zq", c.settings);
        // Taken before start, so the comparison at the end also covers what the start itself does
        // to the folder.
        const auto before = tree();
        start();
        // Drops what the start may have reported, so that the one box expected below can only come
        // from the save.
        boxes().clear();
        if (!c.picked.empty()) folderAnswers().push_back(c.picked);
        showOptions([&](TForm2& form) {
            // Without a pick the field still holds what the start put there, and the error quotes
            // exactly that text: the prompt for a missing or empty file, "CustomMaps" for the
            // third case.
            if (!c.picked.empty()) user().click(form.Button1);
            user().click(form.BitBtn1);
            EXPECT_EQ(form.modalResult, ModalResult::None);  // still open, to choose again
            user().click(form.BitBtn2);
        });
        EXPECT_EQ(boxes(), Boxes{errorBox(c.error)});
        EXPECT_EQ(tree(), before);
        EXPECT_FALSE(program().app.terminated());
    }
}

TEST_F(ConfigurationWindow, APickedFolderIsShownAndSavedAsPicked) {
    // The spaces in this path must reach the file as they are, without quotes.
    const std::string old = absolute("Old"), picked = absolute("Documents and Settings/My Documents/Custom Maps");
    makeFolder("Old");
    makeFolder("Documents and Settings/My Documents/Custom Maps");
    write("quillane.zq", old + "\r\n");
    start();
    // The first round picks the folder already shown, the second a different one. Both leave
    // through BitBtn2, so nothing is saved yet.
    for (const std::string& folder : Strings{absolute("Old"), picked}) {
        SCOPED_TRACE(folder);
        folderAnswers().push_back(folder);
        showOptions([&](TForm2& form) {
            user().click(form.Button1);
            EXPECT_EQ(form.Edit1.text, folder);
            EXPECT_EQ(form.Edit1.hint, folder);  // the whole path, however the field cuts it
            user().click(form.BitBtn2);
        });
    }
    EXPECT_EQ(program().desktop.folderRequests.size(), 2u);
    EXPECT_EQ(program().desktop.folderRequests[0].prompt, "SELECT THE CUSTOM MAPS FOLDER");
    // Each browser starts at the folder the field shows then.
    EXPECT_EQ(program().desktop.folderRequests[0].startFolder, old);
    // Still the old folder: the first round picked that same one, and the second round's pick
    // arrives only after its browser has opened.
    EXPECT_EQ(program().desktop.folderRequests[1].startFolder, old);
    folderAnswers().push_back(picked);
    showOptions([&](TForm2& form) {
        user().click(form.Button1);
        user().click(form.BitBtn1);
    });
    EXPECT_EQ(read("quillane.zq"), picked + "\r\n");
}

TEST_F(ConfigurationWindow, TheBrowserOpensBesideTheCacheFolderWhenNoFolderIsSaved) {
    // The working folder is <base>/UTGame/Cache; the game keeps its maps in
    // UTGame/Published/CookedPC/CustomMaps, or the player makes that last folder.
    const std::string game = (base / "UTGame").make_preferred().string();
    const std::string sep(1, kFolderSeparator);
    struct Case {
        const char* made;  // below UTGame
        std::string start;
    };
    // The rounds share one folder tree and each adds to it: nothing, then CookedPC, then
    // CustomMaps. Keep them from shallow to deep; in reverse order CustomMaps would exist from the
    // first round on and the shorter expected paths would not match.
    const Case cases[] = {
        {"", game},
        {"Published/CookedPC", game + sep + "Published" + sep + "CookedPC"},
        {"Published/CookedPC/CustomMaps", game + sep + "Published" + sep + "CookedPC" + sep + "CustomMaps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The first case has an empty text and makes no folder, so UTGame itself is the nearest
        // place left to start from.
        if (*c.made) std::filesystem::create_directories(base / "UTGame" / c.made);
        write("quillane.zq", absolute("Gone") + "\r\n");  // saved, but no longer there
        start();
        // A cancel is enough, since only the place where the browser opened is checked.
        folderAnswers().push_back(std::nullopt);
        showOptions([&](TForm2& form) {
            user().click(form.Button1);
            user().click(form.BitBtn2);
        });
        // Reading request 0 in every round relies on start giving each round an empty list of
        // requests. If no browser opened, at() throws instead of reading past the end.
        EXPECT_EQ(program().desktop.folderRequests.at(0).startFolder, c.start);
    }
}

TEST_F(ConfigurationWindow, EscapeClosesItAsItsCloseButtonDoes) {
    write("quillane.zq", absolute("Maps") + "\r\n");
    start();
    showOptions([&](TForm2& form) {
        // Compares addresses, so it checks which button is bound to Escape; the key press after it
        // checks the effect.
        EXPECT_EQ(form.cancelControl(), &form.BitBtn2);
        user().pressEscape(form);
        EXPECT_EQ(form.modalResult, ModalResult::Cancel);
    });
    EXPECT_FALSE(form2().visible);
    EXPECT_FALSE(program().app.terminated());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read("quillane.zq"), absolute("Maps") + "\r\n");
}

TEST_F(ConfigurationWindow, TheFolderFieldShowsTheEndOfALongPath) {
    write("quillane.zq", absolute("My Games/Unreal Tournament 3/UTGame/Published/CookedPC/CustomMaps") + "\r\n");
    start();
    // The window is not opened in this test, so the field and its hint are checked as the start
    // leaves them.
    EXPECT_TRUE(form2().Edit1.showEnd);
    EXPECT_EQ(form2().Edit1.hint, form2().Edit1.text);
}

TEST_F(ConfigurationWindow, AnUnsavedPickStaysInTheFieldButNotInTheFile) {
    write("quillane.zq", "C:\\Old\r\n");
    start();
    folderAnswers().push_back("E:\\Maps");
    showOptions([&](TForm2& form) {
        user().click(form.Button1);
        user().click(form.BitBtn2);
    });
    EXPECT_EQ(read("quillane.zq"), "C:\\Old\r\n");
    EXPECT_FALSE(form2().visible);
    EXPECT_FALSE(program().app.terminated());
    folderAnswers().push_back(std::nullopt);  // cancelled: nothing changes
    showOptions([&](TForm2& form) {
        // The pick outlives the closed window. Were the field filled from the file at each
        // opening, it would show C:\Old here.
        EXPECT_EQ(form.Edit1.text, "E:\\Maps");
        user().click(form.Button1);
        EXPECT_EQ(form.Edit1.text, "E:\\Maps");
        user().click(form.BitBtn2);
    });
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ConfigurationWindow, AFailedSaveIsReportedAndTheProgramGoesOn) {
    write("quillane.zq", "C:\\Old\r\n");
    // Done after the write above, which needs the file writable, and before the start, so the
    // program meets it read-only throughout.
    makeReadOnly("quillane.zq");
    start();
    folderAnswers().push_back(absolute("New"));  // a real path: the write itself fails
    showOptions([&](TForm2& form) {
        user().click(form.Button1);
        user().click(form.BitBtn1);
        EXPECT_FALSE(program().app.terminated());
        EXPECT_EQ(form.modalResult, ModalResult::None);  // still open, to try again
        user().click(form.BitBtn2);
    });
    EXPECT_EQ(read("quillane.zq"), "C:\\Old\r\n");
    // Stops the test here if there is no box, because the lines below index into the list.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, BoxIcon::Error);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. The reason that follows is left open, apart from its closing full stop.
    EXPECT_EQ(boxes()[0].text.rfind("The custom maps folder was not saved: ", 0), 0u) << boxes()[0].text;
    EXPECT_EQ(boxes()[0].text.back(), '.');
    EXPECT_EQ(tree().size(), 1u) << "a temporary file was left behind";
}

TEST_F(ConfigurationWindow, TheFolderFieldTakesNoTyping) {
    write("quillane.zq", "C:\\Old\r\n");
    start();
    EXPECT_FALSE(user().canType(form2().Edit1));
}

TEST_F(ConfigurationWindow, TheHelpTextNamesTheFolderAsThisSystemSpellsIt) {
    start();
    const std::vector<std::string>& lines = form2().RichEdit1.lines;
    ASSERT_EQ(lines.size(), 10u);
    // The path is spread over two lines of the help and joins without a separator. Binding the sum
    // to a const reference keeps the temporary string alive to the end of the test.
    const std::string& path = lines[3] + lines[4];
    if (kFolderSeparator == '/') {
        EXPECT_EQ(path, "~/.wine/drive_c/users/<you>/Documents/My Games/Unreal Tournament 3/UTGame/Published/CookedPC/"
                        "CustomMaps");
    } else {
        EXPECT_EQ(path, "C:\\Documents and Settings\\Vandor\\My Documents\\My Games\\Unreal Tournament "
                        "3\\UTGame\\Published\\CookedPC\\CustomMaps");
    }
    EXPECT_EQ(lines[0], "To setup the path, click on change and select the custom maps folder.");
    EXPECT_EQ(lines[9], "once done, click Save.");
}

// Started from the menu with no Cache folder found, the working folder is any
// folder (the home folder): the settings file must not land there.
class ConfigurationOutsideACacheFolder : public testkit::ProgramTest {
protected:
    ConfigurationOutsideACacheFolder() : ProgramTest("Home") {}
};

TEST_F(ConfigurationOutsideACacheFolder, SaveRefusesAndPointsToTheCacheFolderItem) {
    const std::string folder = absolute("CustomMaps");
    // The pick exists and is a full path, so the only ground left for a refusal is the place where
    // the settings file would go.
    makeFolder("CustomMaps");
    const auto before = tree();
    start();
    boxes().clear();
    program().desktop.folderAnswers.push_back(folder);
    program().desktop.modalScript.push_back([&](Form& form) {
        auto& options = dynamic_cast<TForm2&>(form);
        user().click(options.Button1);
        user().click(options.BitBtn1);
        EXPECT_EQ(options.modalResult, ModalResult::None);
        user().click(options.BitBtn2);
    });
    user().choose(form1().Options1);
    EXPECT_EQ(boxes(), Boxes{errorBox("The custom maps folder was not saved: the game's Cache folder, where it is "
                                      "kept, is not known yet. Choose it with Configuration > Cache folder..., then "
                                      "save again.")});
    EXPECT_EQ(tree(), before);
    EXPECT_FALSE(program().app.terminated());
}

TEST_F(ConfigurationOutsideACacheFolder, OffersToChooseTheCacheFolderFirstThenSaves) {
    const std::string game = (base / "Game" / "UTGame" / "Cache").string();
    std::filesystem::create_directories(game);
    // Made before the start and destroyed at the end of the test, so the program's whole run falls
    // within its lifetime.
    testkit::UserSettingsHome settingsHome{(base / "config").string()};
    const std::string folder = absolute("CustomMaps");
    makeFolder("CustomMaps");
    start();
    boxes().clear();
    // As a first start: the message says Options; the player picks the custom
    // maps folder there, then the window's offer, then saves.
    program().desktop.folderAnswers = {folder, std::nullopt, game};
    program().desktop.modalScript.push_back([&](Form& form) {
        auto& options = dynamic_cast<TForm2&>(form);
        EXPECT_TRUE(options.Button2.showing());
        user().click(options.Button1);
        user().click(options.Button2);  // cancelled: nothing changes
        EXPECT_TRUE(options.Button2.showing());
        user().click(options.Button2);
        EXPECT_FALSE(options.Button2.showing());
        EXPECT_EQ(options.Edit1.text, folder);  // the pick is kept: the new Cache folder has no settings
        user().click(options.BitBtn1);
    });
    user().choose(form1().Options1);
    EXPECT_EQ(boxes(), Boxes{message("The Application needs to be restarted.")});
    // Choosing the Cache folder changes the working folder of the whole process, and it stays
    // changed after the window has closed.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(game));
    EXPECT_EQ(read(game + "/quillane.zq"), folder + "\r\n");
    // Request 0 was the browser for the maps folder, so request 1 is the first one opened by
    // Button2, the one that was cancelled.
    EXPECT_EQ(program().desktop.folderRequests.at(1).prompt, "SELECT THE GAME'S CACHE FOLDER (UTGame\\Cache)");
}

}  // namespace
}  // namespace toravell
