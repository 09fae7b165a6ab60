#include "ui_fltk/pictures.h"

#include <FL/Fl_RGB_Image.H>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "ui_fltk/bitmap.h"
#include "ui_fltk/scale.h"

namespace toravell {

namespace {

// Fl_RGB_Image draws from the pixels it was given without copying them, so
// each image keeps its pixels beside it for the program's lifetime.
struct LoadedPicture {
    Bitmap pixels;
    std::unique_ptr<Fl_RGB_Image> image;
};

// A picture at the screen's scale, resampled smoothly from its 96-dpi pixels.
Fl_RGB_Image* load(const std::string& id, BmpBackground background, double scale) {
    // Never destroyed: images may be drawn until the very end of the program.
    static auto& cache = *new std::map<std::tuple<std::string, BmpBackground, double>, std::unique_ptr<LoadedPicture>>;
    const auto key = std::make_tuple(id, background, scale);
    if (auto found = cache.find(key); found != cache.end()) return found->second ? found->second->image.get() : nullptr;

    std::unique_ptr<LoadedPicture> loaded;
    for (const EmbeddedFile& file : embeddedPictureFiles()) {
        if (id != file.id) continue;
        if (auto bitmap = decodeBmp(file.bytes, background)) {
            loaded = std::make_unique<LoadedPicture>();
            loaded->pixels = scale == 1.0 ? std::move(*bitmap)
                                          : resized(*bitmap, static_cast<int>(std::lround(bitmap->width * scale)),
                                                    static_cast<int>(std::lround(bitmap->height * scale)));
            loaded->image = std::make_unique<Fl_RGB_Image>(loaded->pixels.rgba.data(), loaded->pixels.width,
                                                           loaded->pixels.height, 4);
        }
        break;
    }
    Fl_RGB_Image* image = loaded ? loaded->image.get() : nullptr;
    cache.emplace(key, std::move(loaded));  // an unknown id is remembered too
    return image;
}

}  // namespace

Fl_RGB_Image* picture(const std::string& id) { return load(id, BmpBackground::KeyedOut, screenScale()); }

// Drawn at each size, so title bars and task switchers need not scale one.
std::vector<const Fl_RGB_Image*> windowIcons() {
    std::vector<const Fl_RGB_Image*> icons;
    for (const char* id : {"toravell_16", "toravell_24", "toravell_32", "toravell_48", "toravell_64"})
        if (Fl_RGB_Image* icon = load(id, BmpBackground::AsStored, 1.0)) icons.push_back(icon);
    return icons;
}

}  // namespace toravell
