/*
 * Checks how the interface's scale factor is found and then applied to lengths. xftDpi picks a DPI
 * out of X resource text; scaleFor weighs it against a GDK_SCALE string and the screen's own DPI
 * and returns a factor. setScreenScale stores that factor, and px and pxSpan use it to turn design
 * lengths into pixels. The stored factor is shared state, so the tests that set it put it back to
 * 1.0 at their end.
 */
#include "ui_fltk/scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace toravell {
namespace {

// The resource name has to match in full, on whichever line it stands. An empty or zero value
// comes back as missing, just like no such line, so scaleFor can go on to its next source.
TEST(Scale, ReadsXftDpiFromTheResources) {
    struct Case {
        std::string resources;
        std::optional<double> dpi;
    };
    const Case cases[] = {
        {"Xft.dpi:\t144\n", 144},
        {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
        {"Xft.dpi: 96.5", 96.5},
        {"Xft.dpi:\t\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"*Xft.dpi:\t144\n", std::nullopt},  // a pattern, not the resource itself
        {"Xcursor.size:\t24\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        EXPECT_EQ(xftDpi(c.resources), c.dpi);
    }
}

// A DPI is divided by 96 and taken to the nearest quarter: 110 / 96 is 1.146 and gives 1.25, while
// 100 / 96 is 1.042 and gives 1.0. GDK_SCALE is the factor itself, not a DPI.
TEST(Scale, TakesXftDpiThenGdkScaleThenTheScreenInQuarterSteps) {
    struct Case {
        std::optional<double> xftDpi;
        const char* gdkScale;
        double screenDpi;
        double scale;
    };
    const Case cases[] = {
        {144, nullptr, 96, 1.5},
        {144, "2", 96, 1.5},       // Xft.dpi first
        {120, nullptr, 96, 1.25},
        {96, nullptr, 144, 1.0},   // a set Xft.dpi stands over the screen's
        {72, nullptr, 96, 1.0},    // never below 1
        {192, nullptr, 96, 2.0},
        {std::nullopt, "2", 96, 2.0},
        {std::nullopt, "0", 144, 1.5},  // no usable GDK_SCALE: the screen's
        {std::nullopt, "x", 96, 1.0},
        {std::nullopt, nullptr, 144, 1.5},
        {std::nullopt, nullptr, 100, 1.0},  // Xvfb's and many screens' rough 100
        {std::nullopt, nullptr, 110, 1.25},
        {std::nullopt, nullptr, 0, 1.0},    // no size reported
    };
    for (const Case& c : cases) {
        // In a failure's trace, -1 and "-" stand for a value that is not set.
        SCOPED_TRACE(testing::Message() << c.xftDpi.value_or(-1) << " " << (c.gdkScale ? c.gdkScale : "-") << " "
                                        << c.screenDpi);
        EXPECT_DOUBLE_EQ(scaleFor(c.xftDpi, c.gdkScale, c.screenDpi), c.scale);
    }
}

// The factor is held between 1 and 8. NaN is a case of its own: comparisons with it are false, so
// a plain minimum or maximum can let it through.
TEST(Scale, ABrokenSettingGivesAScaleInASaneRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::optional<double> xftDpi;
        const char* gdkScale;
        double screenDpi;
        double scale;
    };
    const Case cases[] = {
        {inf, nullptr, 96, 8.0},
        {1e300, nullptr, 96, 8.0},
        {nan, nullptr, 96, 1.0},
        {-inf, nullptr, 96, 1.0},
        {std::nullopt, "99999999999999999999999", 96, 8.0},  // past any integer
        {std::nullopt, "2147483647", 96, 8.0},
        {std::nullopt, "-3", 144, 1.5},
        {std::nullopt, nullptr, 1e300, 8.0},
        {std::nullopt, nullptr, inf, 8.0},
        {std::nullopt, nullptr, nan, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xftDpi.value_or(-1) << " " << (c.gdkScale ? c.gdkScale : "-") << " "
                                        << c.screenDpi);
        const double scale = scaleFor(c.xftDpi, c.gdkScale, c.screenDpi);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        setScreenScale(scale);
        // Converting a double beyond int's range is undefined, so the bound of 8 matters here:
        // 1000 becomes 8000 at most.
        EXPECT_EQ(px(1000), static_cast<int>(1000 * c.scale));  // lengths stay in range
    }
    setScreenScale(1.0);
    EXPECT_EQ(xftDpi("Xft.dpi:\tinf\n").value_or(inf) >= 1e300, true);  // read as given; clamped above
}

// A span's pixels depend on where it starts, because both ends are rounded and not the length. At
// 1.5, px(1) is 2 and px(2) is 3, so a length of 1 takes two pixels from 0 but one from 1.
TEST(Scale, SpansThatMeetInTheDesignMeetOnTheScreen) {
    setScreenScale(1.5);
    // The Configuration window's help text (0..393 wide) and the Save button on
    // its corner (328, 57 wide): 57 * 1.5 is 85.5 either way.
    EXPECT_EQ(px(328) + pxSpan(328, 57), px(385));
    EXPECT_EQ(pxSpan(0, 257), 386);
    EXPECT_EQ(px(13), 20);
    for (int from = 0; from < 40; ++from)
        for (int length = 0; length < 40; ++length) EXPECT_EQ(px(from) + pxSpan(from, length), px(from + length));
    setScreenScale(1.0);
    EXPECT_EQ(pxSpan(328, 57), 57);
}

}  // namespace
}  // namespace toravell
