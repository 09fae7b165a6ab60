// Font probing: whether fontconfig has a design's family itself, and the FLTK
// face and size that draw it, or stand in for it at the same height.
#include "ui_fltk/fonts.h"

#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <strings.h>
#include <tuple>

#include "ui_fltk/scale.h"

namespace toravell {

namespace {

constexpr const char* kFallbackFaces = "DejaVu Sans Condensed,DejaVu Sans";
// Capital height over the em, from the faces' own metrics.
constexpr double kFallbackCapHeight = 0.729;  // DejaVu Sans
struct KnownFace {
    const char* family;
    double capHeight;
};
constexpr KnownFace kKnownFaces[] = {{"Myriad Pro", 0.674}};

// Whether fontconfig has the family itself rather than a substitute for it.
bool familyInstalled(const std::string& family) {
    static std::map<std::string, bool> known;
    if (auto found = known.find(family); found != known.end()) return found->second;
    bool installed = false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        for (int i = 0; !installed && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            installed = strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    known.emplace(family, installed);
    return installed;
}

double fallbackSize(const std::string& family, double size) {
    for (const KnownFace& face : kKnownFaces)
        if (strcasecmp(face.family, family.c_str()) == 0) return size * face.capHeight / kFallbackCapHeight;
    return size;
}

}  // namespace

NativeFont nativeFont(const Font& font) {
    static std::map<std::tuple<std::string, bool, bool>, Fl_Font> faces;
    static std::deque<std::string> names;  // Fl::set_font keeps the pointer
    static Fl_Font next = FL_FREE_FONT;
    const auto key = std::make_tuple(font.name, font.bold, font.italic);
    auto found = faces.find(key);
    if (found == faces.end()) {
        // Xft's prefixes: ' ' regular, 'B' bold, 'I' italic, 'P' bold italic.
        const char style = font.bold ? (font.italic ? 'P' : 'B') : (font.italic ? 'I' : ' ');
        names.push_back(style + (font.name.empty() ? "" : font.name + ",") + kFallbackFaces);
        Fl::set_font(next, names.back().c_str());
        found = faces.emplace(key, next).first;
        next = static_cast<Fl_Font>(next + 1);
    }
    double size = font.height > 0 ? font.height : FL_NORMAL_SIZE;
    if (!font.name.empty() && !familyInstalled(font.name)) size = fallbackSize(font.name, size);
    return {found->second, std::max(1, static_cast<int>(std::lround(size * screenScale())))};
}

}  // namespace toravell
