// The schedule button against a scripted shell object model.
#include <gtest/gtest.h>

#include "program.h"
#include "schedule/scheduled_task_launcher.h"
#include "schedule/scripted_shell.h"

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using testkit::ScriptedShell;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;

// Presses the schedule button in the options window while a scripted shell stands in for the
// automation objects, then checks the calls made, the boxes shown, whether the program ended and
// whether any object was left alive. The tests that expect a shell go through pressSchedule, which
// starts the program, hands it the shell's factory and opens the window. Tests with several cases
// reset started_ after each press, so that the next case gets a new program with no boxes from the
// last. The final test checks the text for cron and systemd without any window.
const char* const kNotFound = "Impossible! There are no any Scheduled Tasks folder";

class Launcher : public testkit::ProgramTest {
protected:
    void SetUp() override { write("quillane.zq", "C:\\Maps\r\n"); }

    // Opens Configuration > Options, presses the schedule button, and closes the
    // window again unless the press ended the program.
    void pressSchedule(ScriptedShell& shell, int presses = 1) {
        // Starting again would replace the program together with its recorded boxes, so this
        // happens once until a test resets the flag.
        if (!started_) {
            start();
            started_ = true;
        }
        form2().createAutomationObject = shell.factory();
        // The script is queued before the menu choice below, because that choice opens the window
        // modally and the script does its clicking while it is open. It holds `shell` by
        // reference, so the shell must outlive this call.
        program().desktop.modalScript.push_back([this, presses, &shell](Form&) {
            // A press can end the program, after which there must be no further click.
            for (int i = 0; i < presses && !program().app.terminated(); ++i) {
                user().click(form2().BitBtn3);
                EXPECT_EQ(shell.alive, 0) << "objects outlived the press";
                // Overwritten at each press, so after several presses it tells of the last one.
                stillOpenAfterPress = form2().modalResult == ModalResult::None;
            }
            // If the program goes on, the window has to be closed here, or the modal call would
            // have no end.
            if (!program().app.terminated()) user().click(form2().BitBtn2);
        });
        user().choose(form1().Options1);
    }
    bool terminated() const { return program().app.terminated(); }

    bool started_ = false;
    bool stillOpenAfterPress = false;
};

TEST_F(Launcher, WalksTheShellByNameAndRunsTheWizardsFirstVerb) {
    ScriptedShell shell;
    shell.controlPanel = {"Printers", "Scheduled Tasks", "Fonts"};
    shell.scheduledTasks = {"Add Scheduled Task", "Backup"};
    pressSchedule(shell);
    // Item 0, "Printers", does not match; item 1 does, and item 2 is never asked about. An item is
    // fetched once for its name and again to be used, which is why Item(1) appears twice. The
    // verb's name is read first and then passed to InvokeVerb.
    EXPECT_EQ(shell.calls,
              (Strings{"create Shell.Application", "NameSpace(3)", "Items()", "Count", "Item(0)", "Name", "Item(1)",
                       "Name", "Item(1)", "GetFolder", "Items()", "Count", "Item(0)", "Name", "Item(0)", "Verbs()",
                       "Item(0)", "Name", "Item(0)", "InvokeVerb(&Open)"}));
    EXPECT_EQ(shell.invokedOn, Strings{"tasks 0"});
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(stillOpenAfterPress);
    EXPECT_FALSE(terminated());
    EXPECT_EQ(shell.alive, 0);
}

TEST_F(Launcher, MatchesNamesExactlyAndTakesTheFirstMatch) {
    struct Case {
        Strings controlPanel, scheduledTasks, verbs;
        // The numbers in "panel 1" and "tasks 1" are positions in the two lists above, so they
        // show which of several equal names was taken.
        Strings openedFolders, invokedOn, calledVerb;  // calledVerb: the InvokeVerb call made
        bool notFound;
    };
    const Strings wizard = {"Add Scheduled Task"};
    // The two searches fail differently. Without an exact match in the control panel the message
    // appears and the program ends; without the wizard inside the folder nothing is shown and the
    // window stays open.
    const Case cases[] = {
        {{"Scheduled Tasks"}, wizard, {"&Open"}, {"panel 0"}, {"tasks 0"}, {"InvokeVerb(&Open)"}, false},
        {{"scheduled tasks"}, wizard, {"&Open"}, {}, {}, {}, true},
        {{"Scheduled Tasks "}, wizard, {"&Open"}, {}, {}, {}, true},
        {{" Scheduled Tasks"}, wizard, {"&Open"}, {}, {}, {}, true},
        {{}, wizard, {"&Open"}, {}, {}, {}, true},
        {{"Fonts", "Scheduled Tasks", "Scheduled Tasks"}, wizard, {"&Open"}, {"panel 1"}, {"tasks 0"},
         {"InvokeVerb(&Open)"}, false},
        {{"Scheduled Tasks"}, {"Backup", "Add Scheduled Task", "Add Scheduled Task"}, {"&Open"}, {"panel 0"},
         {"tasks 1"}, {"InvokeVerb(&Open)"}, false},
        {{"Scheduled Tasks"}, {"add scheduled task", "Add Scheduled Task "}, {"&Open"}, {"panel 0"}, {}, {}, false},
        {{"Scheduled Tasks"}, {}, {"&Open"}, {"panel 0"}, {}, {}, false},
        // Verb 0, whatever its name.
        {{"Scheduled Tasks"}, wizard, {"Run the wizard", "&Open"}, {"panel 0"}, {"tasks 0"},
         {"InvokeVerb(Run the wizard)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.controlPanel) + " / " + ::testing::PrintToString(c.scheduledTasks));
        ScriptedShell shell;
        shell.controlPanel = c.controlPanel;
        shell.scheduledTasks = c.scheduledTasks;
        shell.verbs = c.verbs;
        pressSchedule(shell);
        // The next case must start a new program: this one may have ended, and its boxes would be
        // counted again.
        started_ = false;
        EXPECT_EQ(shell.openedFolders, c.openedFolders);
        EXPECT_EQ(shell.invokedOn, c.invokedOn);
        Strings invokeCalls;
        for (const std::string& call : shell.calls)
            if (call.rfind("InvokeVerb", 0) == 0) invokeCalls.push_back(call);
        EXPECT_EQ(invokeCalls, c.calledVerb);
        EXPECT_EQ(boxes(), c.notFound ? Boxes{message(kNotFound)} : Boxes{});
        // Not found ends the program once the box is closed; otherwise the window stays.
        EXPECT_EQ(terminated(), c.notFound);
        if (!c.notFound) {
            EXPECT_TRUE(stillOpenAfterPress);
        }
        EXPECT_EQ(shell.alive, 0);
    }
}

TEST_F(Launcher, ShowsAFailingCallAndGoesOn) {
    struct Case {
        const char* what;
        // Breaks one link of an otherwise complete chain, so the error shown can come only from
        // that link.
        std::function<void(ScriptedShell&)> arrange;
        const char* error;
    };
    const Case cases[] = {
        {"no Shell.Application class", [](ScriptedShell& s) { s.creationFails = true; }, "OLE error 800401f3."},
        {"an unknown member", [](ScriptedShell& s) { s.omitted = {"GetFolder"}; },
         "Method 'GetFolder' not supported by automation object."},
        {"an unknown verb list", [](ScriptedShell& s) { s.omitted = {"Verbs"}; },
         "Method 'Verbs' not supported by automation object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedShell shell;
        shell.controlPanel = {"Scheduled Tasks"};
        shell.scheduledTasks = {"Add Scheduled Task"};
        c.arrange(shell);
        pressSchedule(shell, 2);  // a later press tries again from the start
        started_ = false;
        // Two presses give the same error twice: a failed press neither ends the program nor
        // leaves anything behind that changes the next one.
        EXPECT_EQ(boxes(), (Boxes{errorBox(c.error), errorBox(c.error)}));
        EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "create Shell.Application"), 2);
        EXPECT_TRUE(stillOpenAfterPress);
        EXPECT_FALSE(terminated());
        EXPECT_EQ(shell.alive, 0);
        EXPECT_TRUE(shell.invokedOn.empty());
    }
}

TEST_F(Launcher, NeverCallsThroughANullObject) {
    struct Case {
        const char* nullAnswer;
        bool notFound;
    };
    // The null is chosen by the call's name, so "Items" already strikes at the control panel,
    // before any folder is found, and counts as not found. GetFolder and Verbs are reached only
    // after the folder matched, so their nulls end the search without a message.
    const Case cases[] = {{"NameSpace", true}, {"Items", true}, {"GetFolder", false}, {"Verbs", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nullAnswer);
        ScriptedShell shell;
        shell.controlPanel = {"Scheduled Tasks"};
        shell.scheduledTasks = {"Add Scheduled Task"};
        shell.nullAnswers = {c.nullAnswer};
        pressSchedule(shell);
        started_ = false;
        EXPECT_EQ(boxes(), c.notFound ? Boxes{message(kNotFound)} : Boxes{});
        EXPECT_EQ(terminated(), c.notFound);
        EXPECT_TRUE(shell.invokedOn.empty());
        EXPECT_EQ(shell.alive, 0);
    }
}

TEST_F(Launcher, TwoPressesRunTheWholeSearchTwice) {
    ScriptedShell shell;
    shell.controlPanel = {"Scheduled Tasks"};
    shell.scheduledTasks = {"Add Scheduled Task"};
    pressSchedule(shell, 2);
    // The window stays open between the presses, and the second still finds and runs the wizard,
    // so no result of the first is kept or needed.
    EXPECT_EQ(shell.invokedOn, (Strings{"tasks 0", "tasks 0"}));
    EXPECT_EQ(shell.alive, 0);
}

TEST_F(Launcher, OpensTheTaskSchedulerWhereTheControlPanelHasNoScheduledTasks) {
    struct Case {
        const char* what;
        bool service, console;
    };
    // The console is opened only where both the service and the console exist. The service alone
    // is treated like neither, with the message and the end of the program.
    const Case cases[] = {
        {"Task Scheduler 2.0 and its console", true, true},
        {"the service without its console, as under Wine", true, false},
        {"neither", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedShell shell;
        shell.controlPanel = {"Fonts", "Administrative Tools"};
        shell.taskScheduler = c.service;
        shell.taskSchedulerConsole = c.console;
        pressSchedule(shell);
        started_ = false;
        if (c.service && c.console) {
            EXPECT_EQ(shell.shellExecuted, Strings{"taskschd.msc"});
            EXPECT_TRUE(boxes().empty());
            EXPECT_TRUE(stillOpenAfterPress);
            EXPECT_FALSE(terminated());
        } else {
            EXPECT_TRUE(shell.shellExecuted.empty());
            EXPECT_EQ(boxes(), Boxes{message(kNotFound)});
            EXPECT_TRUE(terminated());
        }
        // The service is asked for once in each case, also where it is missing, so its absence is
        // found by trying.
        EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "create Schedule.Service"), 1);
        EXPECT_EQ(shell.alive, 0);
    }
}

TEST_F(Launcher, WithoutAShellObjectModelShowsHowCronOrSystemdCanRunTheInstall) {
    start();
    form2().createAutomationObject = nullptr;
    program().desktop.modalScript.push_back([this](Form&) {
        user().click(form2().BitBtn3);
        user().click(form2().BitBtn2);
    });
    user().choose(form1().Options1);
    // Fatal, because front() on an empty list would be undefined.
    ASSERT_EQ(boxes().size(), 1u);
    const testkit::Box& box = boxes().front();
    EXPECT_EQ(box.icon, BoxIcon::Information);  // nothing failed
    EXPECT_TRUE(box.keepLines);  // a command is copied whole, not as the box wrapped it
    EXPECT_EQ(box.text.rfind("Scheduling uses the Windows Task Scheduler, which this system does not have.", 0), 0u);
    const std::string folder = std::filesystem::path(root).make_preferred().string();
    EXPECT_NE(box.text.find(" --cache '" + folder + "' --install-all\n"), std::string::npos) << box.text;
    std::string escaped;  // as a systemd unit writes a backslash
    // Doubles each backslash, so C:\Maps would become C:\\Maps; a folder without any is unchanged.
    for (char c : folder) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(box.text.find(" --cache \"" + escaped + "\" --install-all\n"), std::string::npos) << box.text;
    EXPECT_FALSE(terminated());
}

TEST(SchedulingElsewhere, QuotesPathsForCronAndSystemd) {
    // The cache path combines the characters that need care: an apostrophe, a percent sign, double
    // quotes and a dollar sign.
    const std::string text = schedulingElsewhereText("/opt/to ravell", "/home/o'neil/50% \"done\"/$HOME/Cache");
    // Single quotes keep the shell from expanding $HOME. The apostrophe closes them, follows as \'
    // and opens them again. An unescaped percent sign means a line break in a crontab, hence \%.
    EXPECT_NE(text.find("0 * * * * '/opt/to ravell' --cache '/home/o'\\''neil/50\\% \"done\"/$HOME/Cache' --install-all\n"),
              std::string::npos)
        << text;
    // In a unit file the double quotes need backslashes, while the apostrophe does not. A percent
    // sign and a dollar sign are doubled, or systemd would take them as the start of a specifier
    // or a variable.
    EXPECT_NE(
        text.find("ExecStart=\"/opt/to ravell\" --cache \"/home/o'neil/50%% \\\"done\\\"/$$HOME/Cache\" --install-all\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.back(), '.');  // the error box adds no full stop after a command
}

}  // namespace
}  // namespace toravell
