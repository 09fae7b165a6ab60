// The start-up benchmark's yardstick: the least an FLTK program does to put a
// window of the main window's size on the screen, linked like toravell.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main() {
    Fl_Double_Window window(187, 159, 257, 351, "Bare FLTK window");
    window.color(FL_WHITE);
    window.end();
    window.show();
    return Fl::run();
}
