#include "forms/application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "forms/error.h"
#include "scripted_desktop.h"

namespace toravell {
namespace {

using testkit::ScriptedDesktop;

TEST(ErrorBox, AddsAFullStopOnlyAfterCharactersAboveIt) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"Cannot open file quillane.zq", "Cannot open file quillane.zq."},
        {"List index out of bounds (0)", "List index out of bounds (0)"},  // ")" is below "."
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"Ends in a slash/", "Ends in a slash/."},  // "/" is just above "."
        {"Ends in a hyphen-", "Ends in a hyphen-"},  // "-" is just below "."
        {"Ends in 7", "Ends in 7."},
        {"Ends in \xE9", "Ends in \xE9."},  // ANSI bytes above 127 count as above
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorBoxText(c.text), c.shown);
    }
}

TEST(Application, ShowsAnErrorEscapingAHandlerAndGoesOn) {
    ScriptedDesktop desktop;
    Application app(desktop);
    app.title = "Toravell";
    bool after = false;
    app.handleEvent([] { throw fileOpenError("Cache.ini"); });
    app.handleEvent([] { throw 42; });  // not one of ours: an empty text
    app.handleEvent([&] { after = true; });
    EXPECT_TRUE(after);
    EXPECT_EQ(desktop.boxes, (std::vector<testkit::Box>{testkit::errorBox("Cannot open file Cache.ini."),
                                                         testkit::errorBox("")}));
    EXPECT_FALSE(app.terminated());
}

TEST(Application, ShowsTheBusyCursorOnceForNestedWork) {
    ScriptedDesktop desktop;
    Application app(desktop);
    {
        BusyCursor outer(app);
        BusyCursor inner(app);
    }
    EXPECT_EQ(desktop.events, (std::vector<std::string>{"busy", "idle"}));
}

TEST(Application, EndsTheBusyCursorWhenTheWorkFails) {
    ScriptedDesktop desktop;
    Application app(desktop);
    app.handleEvent([&] {
        BusyCursor busy(app);
        throw Error("failed");
    });
    EXPECT_EQ(desktop.events, (std::vector<std::string>{"busy", "idle", "box failed."}));
}

TEST(Application, AsksTheWorkToStopWhenServingEventsFails) {
    // The display went away while a long install ran: the work stops at its
    // next step, and the failure is raised then, not once every map is done.
    ScriptedDesktop desktop;
    Application app(desktop);
    std::atomic<bool> started{false}, stopAsked{false}, stoppedEarly{false};
    desktop.whileWorking = [&]() -> bool {
        if (started) throw std::runtime_error("the display went away");
        return false;
    };
    const auto work = [&] {
        started = true;
        // A long job, short only when asked to stop (bounded, so a fault fails the test).
        for (int step = 0; step < 10000 && !stopAsked; ++step) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stoppedEarly = stopAsked.load();
    };
    EXPECT_THROW(app.runInBackground(work, [] {}, [&] { stopAsked = true; }), std::runtime_error);
    EXPECT_TRUE(stoppedEarly);
}

}  // namespace
}  // namespace toravell
