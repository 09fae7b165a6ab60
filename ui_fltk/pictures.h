// The designs' picture ids ("install", "exit", "empty_cache", "save", "schedule")
// as FLTK images, decoded from the BMP files built into the program, and the
// window icon. Used only inside the FLTK front end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Fl_RGB_Image;

namespace toravell {

struct EmbeddedFile {
    const char* id;  // the file's name without extension
    std::span<const std::uint8_t> bytes;
};

// The pictures of resources/, generated at build time by embed_files.cmake.
std::span<const EmbeddedFile> embeddedPictureFiles();

// The picture with that id at the screen's scale, its background see-through;
// null for an unknown id. Images live as long as the program.
Fl_RGB_Image* picture(const std::string& id);

// The application icon at each size built in (16 to 64 pixels), its corners
// see-through, for the window manager to pick from.
std::vector<const Fl_RGB_Image*> windowIcons();

}  // namespace toravell
