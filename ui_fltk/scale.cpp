#include "ui_fltk/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace toravell {

namespace {

double current = 1.0;

// Beyond this no screen goes (a 4K screen at 400 % is 384 dots per inch, scale 4):
// a larger number, or one that is no number at all, is a broken setting.
constexpr double kLargestScale = 8.0;

double quarterSteps(double scale) {
    if (!(scale >= 1.0)) return 1.0;  // also not a number
    return std::min(kLargestScale, std::round(std::min(scale, kLargestScale) * 4) / 4);
}

}  // namespace

std::optional<double> xftDpi(const std::string& resources) {
    std::istringstream lines(resources);
    const std::string name = "Xft.dpi:";
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, name.size(), name) != 0) continue;
        char* end = nullptr;
        const double dpi = std::strtod(line.c_str() + name.size(), &end);
        if (end != line.c_str() + name.size() && dpi > 0) return dpi;
    }
    return std::nullopt;
}

double scaleFor(std::optional<double> xftDpi, const char* gdkScale, double screenDpi) {
    if (xftDpi) return quarterSteps(*xftDpi / 96);
    if (gdkScale != nullptr) {
        // Whole numbers only, as GTK reads it; strtol saturates where atoi's overflow is undefined.
        const long factor = std::strtol(gdkScale, nullptr, 10);
        if (factor > 0) return quarterSteps(static_cast<double>(factor));
    }
    return screenDpi > 0 ? quarterSteps(screenDpi / 96) : 1.0;
}

double screenScale() { return current; }

void setScreenScale(double scale) { current = scale; }

int px(int designPixels) { return static_cast<int>(std::lround(designPixels * current)); }

int pxSpan(int from, int length) { return px(from + length) - px(from); }

}  // namespace toravell
