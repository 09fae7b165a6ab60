// The Configuration window: the folder field, "Change", save and close.
#include <gtest/gtest.h>

#include "program.h"

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;

class ConfigurationWindow : public testkit::ProgramTest {
protected:
    // Opens Configuration > Options and does `inside` there.
    void showOptions(std::function<void(TForm2&)> inside) {
        program().desktop.modalScript.push_back([inside](Form& form) { inside(dynamic_cast<TForm2&>(form)); });
        user().choose(form1().Options1);
    }
    std::deque<std::optional<std::string>>& folderAnswers() { return program().desktop.folderAnswers; }
};

TEST_F(ConfigurationWindow, SaveWritesTheFieldAsItStandsAndEndsTheProgram) {
    struct Case {
        const char* settings;  // null: no settings file at start
        std::string written;
    };
    const Case cases[] = {
        {"C:\\My Games\\CustomMaps\r\nold second line\r\n", "C:\\My Games\\CustomMaps\r\n"},
        {nullptr, "Click Change and select the Custom Maps folder\r\n"},
        {"", "Edit1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        clear();
        if (c.settings) write("quillane.zq", c.settings);
        start();
        boxes().clear();
        showOptions([this](TForm2& form) { user().click(form.BitBtn1); });
        EXPECT_EQ(read("quillane.zq"), c.written);
        EXPECT_EQ(boxes(), Boxes{message("The Application needs to be restarted.")});
        EXPECT_TRUE(program().app.terminated());
    }
}

TEST_F(ConfigurationWindow, APickedFolderIsShownAndSavedAsPicked) {
    write("quillane.zq", "C:\\Old\r\n");
    start();
    for (const std::string& picked : Strings{"D:\\", "C:\\Documents and Settings\\Vandor\\My Documents\\Custom Maps"}) {
        SCOPED_TRACE(picked);
        folderAnswers().push_back(picked);
        showOptions([&](TForm2& form) {
            user().click(form.Button1);
            EXPECT_EQ(form.Edit1.text, picked);
            user().click(form.BitBtn2);
        });
    }
    EXPECT_EQ(program().desktop.folderRequests.size(), 2u);
    EXPECT_EQ(program().desktop.folderRequests[0].prompt, "SELECT THE CUSTOM MAPS FOLDER");
    // Each browser starts at the folder the field shows then.
    EXPECT_EQ(program().desktop.folderRequests[0].startFolder, "C:\\Old");
    EXPECT_EQ(program().desktop.folderRequests[1].startFolder, "D:\\");
    folderAnswers().push_back("D:\\");
    showOptions([&](TForm2& form) {
        user().click(form.Button1);
        user().click(form.BitBtn1);
    });
    EXPECT_EQ(read("quillane.zq"), "D:\\\r\n");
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
        EXPECT_EQ(form.Edit1.text, "E:\\Maps");
        user().click(form.Button1);
        EXPECT_EQ(form.Edit1.text, "E:\\Maps");
        user().click(form.BitBtn2);
    });
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ConfigurationWindow, AFailedSaveIsReportedAndTheProgramGoesOn) {
    write("quillane.zq", "C:\\Old\r\n");
    makeReadOnly("quillane.zq");
    start();
    folderAnswers().push_back("D:\\New");
    showOptions([&](TForm2& form) {
        user().click(form.Button1);
        user().click(form.BitBtn1);
        EXPECT_FALSE(program().app.terminated());
        EXPECT_EQ(form.modalResult, ModalResult::None);  // still open, to try again
        user().click(form.BitBtn2);
    });
    EXPECT_EQ(read("quillane.zq"), "C:\\Old\r\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, BoxIcon::Error);
    EXPECT_EQ(boxes()[0].text.rfind("The custom maps folder was not saved: ", 0), 0u) << boxes()[0].text;
    EXPECT_EQ(boxes()[0].text.back(), '.');
    EXPECT_EQ(tree().size(), 1u) << "a temporary file was left behind";
}

TEST_F(ConfigurationWindow, TheFolderFieldTakesNoTyping) {
    write("quillane.zq", "C:\\Old\r\n");
    start();
    EXPECT_FALSE(user().canType(form2().Edit1));
}

}  // namespace
}  // namespace toravell
