// Where controls lie when a form is scaled and made larger than designed.
#include <gtest/gtest.h>

#include <cmath>

#include "forms/controls.h"

namespace toravell {
namespace {

}  // namespace

void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

TEST(Layout, ControlsFollowTheirAnchorsAsTheFormGrows) {
    // The main window's shape: a frame over the whole client area holding a
    // list, a tick box under it and a button in each lower corner.
    GroupBox frame;
    frame.bounds = {0, 0, 257, 329};
    frame.anchors = {true, true, true, true};
    const auto inFrame = [&](Control& c, Rect bounds, Anchors anchors) {
        c.parent = &frame;
        c.bounds = bounds;
        c.anchors = anchors;
    };
    CheckListBox list;
    inFrame(list, {8, 24, 241, 185}, {true, true, true, true});
    CheckBox tick;
    inFrame(tick, {8, 216, 225, 17}, {true, false, false, true});
    BitBtn exit;
    inFrame(exit, {8, 272, 57, 49}, {true, false, false, true});
    BitBtn install;
    inFrame(install, {128, 272, 57, 49}, {false, false, true, true});
    Label heading;
    inFrame(heading, {8, 8, 135, 16}, {});
    BitBtn empty;  // on the form itself
    empty.bounds = {192, 272, 57, 49};
    empty.anchors = {false, false, true, true};

    const auto at96 = [](int n) { return n; };
    const auto at144 = [](int n) { return static_cast<int>(std::lround(n * 1.5)); };
    struct Case {
        const char* what;
        const Control* control;
        std::function<int(int)> px;
        int grownWidth, grownHeight;
        Rect where;
    };
    const Case cases[] = {
        {"as designed", &install, at96, 0, 0, {128, 272, 57, 49}},
        {"a list on all sides stretches", &list, at96, 300, 200, {8, 24, 541, 385}},
        {"a tick box at the bottom moves down only", &tick, at96, 300, 200, {8, 416, 225, 17}},
        {"a button at the bottom left", &exit, at96, 300, 200, {8, 472, 57, 49}},
        {"a button at the bottom right of the frame", &install, at96, 300, 200, {428, 472, 57, 49}},
        {"a button at the bottom right of the form", &empty, at96, 300, 200, {492, 472, 57, 49}},
        {"the heading stays", &heading, at96, 300, 200, {8, 8, 135, 16}},
        {"scaled: spans that meet in the design still meet", &list, at144, 0, 0, {12, 36, 362, 278}},
        {"scaled and grown", &install, at144, 10, 20, {202, 428, 86, 74}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeOnForm(*c.control, c.px, c.grownWidth, c.grownHeight), c.where);
    }
}

TEST(Layout, AChildOfAGroupThatDoesNotGrowStaysWhereItIs) {
    GroupBox group;
    group.bounds = {0, 232, 393, 89};  // anchored at the top left: it keeps its size
    BitBtn button;
    button.parent = &group;
    button.bounds = {8, 24, 57, 49};
    button.anchors = {false, false, true, true};
    EXPECT_EQ(placeOnForm(button, [](int n) { return n; }, 100, 100), (Rect{8, 256, 57, 49}));
}

}  // namespace
}  // namespace toravell
