// The real automation path against the system's own shell object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/automation/automation.h"
#include "program.h"
#include "raises.h"

namespace toravell {
namespace {

using Strings = std::vector<std::string>;

class ShellAutomation : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the session is there before the
    // factory and outlasts it.
    AutomationSession com;
    AutomationFactory create = systemAutomationFactory();
};

Strings controlPanelNames(const AutomationFactory& create) {
    ObjectRef shell = create("Shell.Application");
    // Each call hands back an object that the next one is made on: shell, folder, then its items.
    // Items are counted from 0, and a count of 0 gives an empty list.
    ObjectRef items = shell->call("NameSpace", {3}).object()->call("Items").object();
    Strings names;
    for (std::int32_t i = 0, n = items->get("Count").toInteger(); i < n; ++i)
        names.push_back(items->call("Item", {i}).object()->get("Name").toText());
    return names;
}

TEST_F(ShellAutomation, ReachesTheControlPanelByLateBinding) {
    ASSERT_TRUE(create);
    const Strings names = controlPanelNames(create);
    // What the names are differs between systems, so they are recorded and printed, not checked;
    // the test fails if a call on the way raises.
    RecordProperty("control_panel_items", static_cast<int>(names.size()));
    for (const std::string& name : names) std::printf("Control Panel item: \"%s\"\n", name.c_str());
}

TEST_F(ShellAutomation, ReportsAnUnknownMemberByName) {
    ObjectRef shell = create("Shell.Application");
    // The name is looked up only when the call is made, so a wrong one compiles and raises here.
    EXPECT_EQ(testkit::raisedText([&] { shell->call("NoSuchMember"); }),
              "Method 'NoSuchMember' not supported by automation object");
}

TEST_F(ShellAutomation, ReportsAClassThatIsNotRegistered) {
    // Windows has a text for this code; Wine has none and gives the code.
    const std::string text = testkit::raisedText([&] { create("Toravell.NoSuchClass"); });
    // Either answer passes: the bare code, or a text with "class" in it.
    EXPECT_TRUE(text == "OLE error 800401f3" || text.find("class") != std::string::npos) << text;
}

using ScheduleButton = testkit::ProgramTest;

TEST_F(ScheduleButton, WithoutAScheduledTasksItemSaysSoAndEndsTheProgram) {
    write("quillane.zq", "C:\\Maps\r\n");
    start();
    // Read through the program's own factory, so the decision to skip rests on the same items the
    // program can reach.
    const Strings names = controlPanelNames(form2().createAutomationObject);
    if (std::count(names.begin(), names.end(), "Scheduled Tasks")) GTEST_SKIP() << "this system has the folder";
    // Queued before the menu choice, because the click has to happen while the modal form it opens
    // is still up.
    program().desktop.modalScript.push_back([this](Form&) { user().click(form2().BitBtn3); });
    user().choose(form1().Options1);
    EXPECT_EQ(boxes(), std::vector<testkit::Box>{testkit::message("Impossible! There are no any Scheduled Tasks folder")});
    EXPECT_TRUE(program().app.terminated());
}

}  // namespace
}  // namespace toravell
