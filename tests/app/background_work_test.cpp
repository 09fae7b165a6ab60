// Long work off the event loop: the window answers, shows how far the work got
// and stops it on Cancel; nothing else takes input meanwhile, and afterwards
// everything is as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "program.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Tree = std::map<std::string, std::string>;
using namespace std::chrono_literals;

// Drives form1().runWork, and once a real install, while the desktop hook whileWorking plays the
// user: it returns false until the state it waits for is reached, then clicks Cancel or closes the
// window and returns true. The work hears of that through steps.stopped() and has to look at it to
// end early. Hook and work share flags of the test, so a test sets the hook before it starts the
// work and reads the results after the call has returned.
class BackgroundWork : public testkit::ProgramTest {
protected:
    // The files lie in place before a test calls start(); quillane.zq holds the folder that maps
    // are installed into.
    void SetUp() override {
        testkit::emptyTrash();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
        write("a.uxx", "map a");
        write("b.uxx", "map b");
    }
    // Waits for the work, as long as it takes and no longer than a few seconds.
    static void waitFor(const std::function<bool()>& condition) {
        // Giving up after 5000 sleeps of 1 ms or more is silent, so a caller asks the condition
        // once more to learn whether it held, as the tests do with steps.stopped().
        for (int i = 0; i < 5000 && !condition(); ++i) std::this_thread::sleep_for(1ms);
    }
};

TEST_F(BackgroundWork, OnlyCancelTakesInputAndItStopsTheWork) {
    start();
    form1().progressDelay = 0ms;
    TForm1& f = form1();
    // Atomic, because the work sets it while the hook may be reading it; the plain bools are read
    // after runWork has returned.
    std::atomic<bool> started{false};
    bool checked = false;
    program().desktop.whileWorking = [&] {
        if (!started || f.Label31.caption.empty()) return false;
        // The progress and Cancel show; nothing else takes a click or a key.
        EXPECT_TRUE(f.Button3.showing() && f.Button3.enabledOnScreen());
        EXPECT_TRUE(f.ProgressBar1.showing());
        // report(2, 7, ...) says that two of seven are done: the bar stands at 2, while the
        // caption counts the one under way, the third.
        EXPECT_EQ(f.Label31.caption, "3 of 7");
        EXPECT_EQ(f.ProgressBar1.position, 2u);
        EXPECT_EQ(f.ProgressBar1.maximum, 7u);
        for (Control* c : std::initializer_list<Control*>{&f.CheckListBox4, &f.CheckBox2, &f.BitBtn2, &f.BitBtn53})
            EXPECT_FALSE(c->enabledOnScreen()) << c->name;
        EXPECT_FALSE(f.Configuration1.enabled);
        EXPECT_EQ(f.shortcut("Ctrl+A"), nullptr);
        EXPECT_EQ(f.cancelControl(), &f.Button3) << "Escape cancels";
        user().click(f.Button3);
        checked = true;
        return true;
    };
    bool stopped = false;
    f.runWork([&](const WorkSteps& steps) {
        steps.report(2, 7, "DM-C");
        started = true;
        waitFor([&] { return steps.stopped(); });
        stopped = steps.stopped();
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(stopped);
    // Afterwards all as it was, the progress gone.
    EXPECT_FALSE(f.Button3.visible || f.ProgressBar1.visible || f.Label31.visible);
    EXPECT_TRUE(f.CheckListBox4.enabled && f.CheckBox2.enabled && f.BitBtn2.enabled && f.BitBtn53.enabled);
    EXPECT_TRUE(f.Configuration1.enabled);
    EXPECT_EQ(program().desktop.backgroundRuns, 1);
}

TEST_F(BackgroundWork, ShortWorkShowsNoProgress) {
    start();
    bool shown = false;
    program().desktop.whileWorking = [&] {
        // Gathered over all calls of the hook, so that progress which showed for one moment still
        // counts.
        shown = shown || form1().ProgressBar1.visible || form1().Button3.visible;
        return false;
    };
    // progressDelay keeps its default here, and 20 ms of work end before it is over: a report
    // alone must not bring the bar up.
    form1().runWork([](const WorkSteps& steps) {
        steps.report(0, 1, "DM-A");
        std::this_thread::sleep_for(20ms);
    });
    EXPECT_FALSE(shown);
}

TEST_F(BackgroundWork, ACancelledInstallKeepsWhatItInstalledAndNeverEmpties) {
    std::string index;
    for (int i = 0; i < 3000; ++i) {
        index += "k" + std::to_string(i) + "=DM-Map" + std::to_string(i) + "\r\n";
        write("k" + std::to_string(i) + ".uxx", "map " + std::to_string(i));
    }
    write("Cache.ini", index);
    start();
    form1().progressDelay = 0ms;
    user().toggle(form1().CheckBox2);
    user().pressKeys(form1(), "Ctrl+A");
    program().desktop.whileWorking = [&] {
        // A position above 0 means that a first step is done, so the click falls after the first
        // map; 3000 maps leave enough work for it to arrive before the last.
        if (form1().ProgressBar1.position == 0) return false;
        user().click(form1().Button3);
        return true;
    };
    boxes().clear();
    user().click(form1().BitBtn1);
    // Each installed map is one file of this folder, so the size is the number that the message
    // has to name.
    const std::size_t installed = tree("CustomMaps").size();
    EXPECT_GT(installed, 0u);
    EXPECT_LT(installed, 3000u) << "the install ran to its end";
    EXPECT_EQ(boxes(), Boxes{message("Stopped: " + std::to_string(installed) + (installed == 1 ? " map was" : " maps were") +
                                     " installed before it stopped.\nThe Cache folder was kept.")});
    // k0.uxx stays although its map is installed: a stopped run deletes no package, not even those
    // it is done with.
    EXPECT_TRUE(exists("Cache.ini") && exists("k0.uxx") && exists("k2999.uxx"));
    // What was installed is marked, and the ticks stay for the next try.
    EXPECT_TRUE(form1().CheckListBox4.item(0).marked);
    EXPECT_EQ(form1().CheckListBox4.checkedCount(), 3000u);
}

TEST_F(BackgroundWork, ClosingTheWindowStopsTheWorkAndEndsTheProgramWithoutABox) {
    start();
    form1().progressDelay = 0ms;
    std::atomic<bool> started{false};
    program().desktop.whileWorking = [&] {
        if (!started) return false;
        user().closeWindow(form1());
        return true;
    };
    bool stopped = false;
    form1().runWork([&](const WorkSteps& steps) {
        started = true;
        // Closing the window reaches the work through the same stopped() as Cancel, so work needs
        // no second check for it.
        waitFor([&] { return steps.stopped(); });
        stopped = steps.stopped();
    });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(program().app.terminated());
}

}  // namespace
}  // namespace toravell
