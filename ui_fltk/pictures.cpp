#include "ui_fltk/pictures.h"

#include <FL/Fl_RGB_Image.H>

#include <map>
#include <memory>
#include <utility>

#include "ui_fltk/bitmap.h"

namespace toravell {

namespace {

// Fl_RGB_Image draws from the pixels it was given without copying them, so
// each image keeps its pixels beside it for the program's lifetime.
struct LoadedPicture {
    Bitmap pixels;
    std::unique_ptr<Fl_RGB_Image> image;
};

Fl_RGB_Image* load(const std::string& id, BmpBackground background) {
    // Never destroyed: images may be drawn until the very end of the program.
    static auto& cache = *new std::map<std::pair<std::string, BmpBackground>, std::unique_ptr<LoadedPicture>>;
    const auto key = std::make_pair(id, background);
    if (auto found = cache.find(key); found != cache.end()) return found->second ? found->second->image.get() : nullptr;

    std::unique_ptr<LoadedPicture> loaded;
    for (const EmbeddedFile& file : embeddedPictureFiles()) {
        if (id != file.id) continue;
        if (auto bitmap = decodeBmp(file.bytes, background)) {
            loaded = std::make_unique<LoadedPicture>();
            loaded->pixels = std::move(*bitmap);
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

Fl_RGB_Image* picture(const std::string& id) { return load(id, BmpBackground::KeyedOut); }

Fl_RGB_Image* windowIcon() { return load("toravell_32", BmpBackground::Opaque); }

}  // namespace toravell
