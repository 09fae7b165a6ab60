// What a window shows for the texts of its design table: captions, hints, menu
// items and rich-text lines are looked up when the form is built, through the
// lookup the program installs at its start; forms/ itself knows no catalogue.
// The component layer's own texts (its errors, a box's button) go through the
// same lookup. Headless: includes nothing but the standard library.
#pragma once

#include <string>
#include <string_view>

namespace toravell {

// Gives the text to show for a design text: the English text, or a context,
// the byte 4 and the English text.
using DesignTextLookup = std::string (*)(const char* text);

// The lookup for every form built from now on; null (the start): the English.
void setDesignTextLookup(DesignTextLookup lookup);

// The text a form shows for a design text: empty stays empty; without a
// lookup, the English, without the context it may carry.
std::string designText(const char* text);

// The same for a text with one placeholder: each %1 of what it shows (not %10
// to %19) is the argument, filled in once.
std::string designText(const char* text, std::string_view argument);

}  // namespace toravell
