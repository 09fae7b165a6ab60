// What the GUI tests and the GUI benchmark ask of the X server that xdotool,
// xprop and ImageMagick do not offer: a selection's text, a maximise request,
// the pointer's shape, the time from a click or a start to the moment the
// screen changes, and how soon a window repaints what was covered.
// Usage:
//   x_probe selection PRIMARY|CLIPBOARD
//   x_probe offer PRIMARY|CLIPBOARD TEXT SECONDS   (serves the text as the selection)
//   x_probe maximize WINDOW
//   x_probe click-until-changed WINDOW CLICK_X CLICK_Y X Y W H
//   x_probe start-until-drawn TITLE X Y W H PROGRAM [ARG...]
//   x_probe cursor                       the pointer's shape now: "W H HOT_X HOT_Y CHECKSUM"
//   x_probe repaints WINDOW X Y W H INTERVAL_MS UNTIL_TITLE SECONDS
//       every INTERVAL_MS covers the region with a window of its own and
//       uncovers it, and times until the window has painted it again; stops
//       once a window titled UNTIL_TITLE shows (or after SECONDS); prints
//       "COUNT LONGEST MEDIAN"
//   x_probe click-until-shown WINDOW CLICK_X CLICK_Y TITLE [X Y W H]
//       the time from a click to the moment a window titled TITLE shows; with
//       a region, then "changed" or "unchanged": whether it changed meanwhile
// Coordinates are inside the window. Times are printed in milliseconds;
// start-until-drawn prints the time, the program's process id and its window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int fail(const char* what) {
    std::fprintf(stderr, "x_probe: %s\n", what);
    return 1;
}

// A window that is not (yet) viewable makes XGetImage fail: that is no error here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The region's pixels, or nothing while it cannot be read.
std::optional<std::vector<unsigned long>> region(Display* d, Window w, int x, int y, int width, int height) {
    XImage* image = XGetImage(d, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) return std::nullopt;
    std::vector<unsigned long> pixels;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) pixels.push_back(XGetPixel(image, col, row));
    XDestroyImage(image);
    return pixels;
}

bool hasInk(const std::vector<unsigned long>& pixels) {
    for (unsigned long p : pixels) {
        const unsigned long r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r + g + b < 3 * 100) return true;
    }
    return false;
}

int selection(Display* d, const char* name) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(d, name, False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom property = XInternAtom(d, "X_PROBE", False);
    XConvertSelection(d, selection, utf8, property, w, CurrentTime);
    const auto start = Clock::now();
    while (millisecondsSince(start) < 3000) {
        XEvent e;
        if (!XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
            usleep(10000);
            continue;
        }
        if (e.xselection.property == None) return fail("the selection is empty");
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after, &data);
        if (data == nullptr) return fail("the selection has no text");
        std::fwrite(data, 1, count, stdout);
        XFree(data);
        return 0;
    }
    return fail("no answer from the selection's owner");
}

// Owns the selection and hands out the text, as a program the user copied
// from would, until the time is up or another program takes the selection.
int offer(Display* d, const char* name, const std::string& text, int seconds) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(d, name, False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    XSetSelectionOwner(d, selection, w, CurrentTime);
    if (XGetSelectionOwner(d, selection) != w) return fail("cannot own the selection");
    std::printf("offered\n");
    std::fflush(stdout);
    const auto start = Clock::now();
    while (millisecondsSince(start) < seconds * 1000.0) {
        XEvent e;
        if (!XPending(d)) {
            usleep(10000);
            continue;
        }
        XNextEvent(d, &e);
        if (e.type == SelectionClear) return 0;
        if (e.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.requestor = r.requestor;
        answer.selection = r.selection;
        answer.target = r.target;
        answer.time = r.time;
        answer.property = r.property != 0 ? r.property : r.target;
        if (r.target == targets) {
            const Atom offered[] = {utf8, XA_STRING};
            XChangeProperty(d, r.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
        } else if (r.target == utf8 || r.target == XA_STRING) {
            XChangeProperty(d, r.requestor, answer.property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        } else {
            answer.property = 0;  // refused
        }
        XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&answer));
        XFlush(d);
    }
    return 0;
}

// Asks the window manager to maximise the window (add) or to restore it (remove).
int maximize(Display* d, Window w, bool add = true) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0;  // add or remove
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    return 0;
}

// XTest is loaded by hand: only its run-time library is installed with xdotool.
struct Xtst {
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*button)(Display*, unsigned, Bool, unsigned long) = nullptr;
};

std::optional<Xtst> loadXtst() {
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    if (library == nullptr) return std::nullopt;
    Xtst x;
    x.motion = reinterpret_cast<decltype(x.motion)>(dlsym(library, "XTestFakeMotionEvent"));
    x.button = reinterpret_cast<decltype(x.button)>(dlsym(library, "XTestFakeButtonEvent"));
    if (x.motion == nullptr || x.button == nullptr) return std::nullopt;
    return x;
}

int clickUntilChanged(Display* d, Window w, int cx, int cy, int x, int y, int width, int height) {
    const std::optional<Xtst> xtst = loadXtst();
    if (!xtst) return fail("libXtst.so.6 is missing");
    const auto before = region(d, w, x, y, width, height);
    if (!before) return fail("the window cannot be read");
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), cx, cy, &rootX, &rootY, &child);
    xtst->motion(d, DefaultScreen(d), rootX, rootY, 0);
    XSync(d, False);
    usleep(50000);  // the pointer has settled before the clock starts
    const auto start = Clock::now();
    xtst->button(d, 1, True, 0);
    xtst->button(d, 1, False, 0);
    XFlush(d);
    while (millisecondsSince(start) < 10000) {
        const auto now = region(d, w, x, y, width, height);
        if (now && *now != *before) {
            std::printf("%.3f\n", millisecondsSince(start));
            return 0;
        }
        usleep(200);
    }
    return fail("nothing changed within 10 s");
}

// The viewable windows of that title at or below `under`, two levels deep: a
// window manager puts each top-level window into a frame of its own.
void windowsTitled(Display* d, Window under, const char* title, std::vector<Window>& found, int depth = 2) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &count)) return;
    for (unsigned k = 0; k < count; ++k) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(d, children[k], &name) && name != nullptr) {
            if (std::strcmp(name, title) == 0 && XGetWindowAttributes(d, children[k], &a) && a.map_state == IsViewable)
                found.push_back(children[k]);
            XFree(name);
        }
        if (depth > 1) windowsTitled(d, children[k], title, found, depth - 1);
    }
    if (children != nullptr) XFree(children);
}

// Starts the program and waits until its window shows ink in the region; prints
// the time and the program's process id, and leaves it running. Windows of the
// title that were there before are not its own.
int startUntilDrawn(Display* d, const char* title, int x, int y, int width, int height, char** argv) {
    std::vector<Window> before;
    windowsTitled(d, DefaultRootWindow(d), title, before);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its output would keep a caller's $(...) waiting for as long as it runs.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, 1);
        dup2(nowhere, 2);
        execvp(argv[0], argv);
        _exit(127);
    }
    while (millisecondsSince(start) < 20000) {
        std::vector<Window> now;
        windowsTitled(d, DefaultRootWindow(d), title, now);
        for (Window w : now) {
            if (std::find(before.begin(), before.end(), w) != before.end()) continue;
            if (const auto pixels = region(d, w, x, y, width, height); pixels && hasInk(*pixels)) {
                std::printf("%.3f %d 0x%lx\n", millisecondsSince(start), static_cast<int>(pid), w);
                return 0;
            }
        }
        usleep(200);
    }
    kill(pid, SIGTERM);
    return fail("the window did not show within 20 s");
}


// The pointer's shape as the server shows it, with a checksum of its pixels:
// two places show the same cursor when the lines are equal.
int cursor(Display* d) {
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (image == nullptr) return fail("the server does not tell the cursor");
    std::uint64_t sum = 1469598103934665603ull;  // FNV-1a over the ARGB pixels
    for (int k = 0; k < image->width * image->height; ++k) {
        sum ^= static_cast<std::uint32_t>(image->pixels[k]);
        sum *= 1099511628211ull;
    }
    std::printf("%d %d %d %d %016llx\n", image->width, image->height, image->xhot, image->yhot,
                static_cast<unsigned long long>(sum));
    XFree(image);
    return 0;
}

bool titledShown(Display* d, const char* title) {
    std::vector<Window> found;
    windowsTitled(d, DefaultRootWindow(d), title, found);
    return !found.empty();
}

// The window keeps no copy of what a window over it hid: once uncovered, the
// region shows the cover's colour until the program paints it again, which it
// does only while its event loop runs.
int repaints(Display* d, Window w, int x, int y, int width, int height, int intervalMs, const char* until,
             int seconds) {
    constexpr unsigned long kCoverColour = 0xFF00FF;
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    const Window cover = XCreateSimpleWindow(d, DefaultRootWindow(d), rootX, rootY, static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), 0, 0, kCoverColour);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(d, cover, CWOverrideRedirect, &attributes);
    const auto covered = [&](const std::vector<unsigned long>& pixels) {
        return std::any_of(pixels.begin(), pixels.end(), [](unsigned long p) { return (p & 0xFFFFFF) == kCoverColour; });
    };
    std::vector<double> times;
    const auto start = Clock::now();
    while (millisecondsSince(start) < seconds * 1000.0 && !titledShown(d, until)) {
        const auto round = Clock::now();
        XMapRaised(d, cover);
        XSync(d, False);
        XUnmapWindow(d, cover);
        XSync(d, False);
        const auto uncovered = Clock::now();
        for (;;) {
            const auto now = region(d, w, x, y, width, height);
            if (!now) break;  // the window is gone
            if (!covered(*now)) {
                times.push_back(millisecondsSince(uncovered));
                break;
            }
            if (millisecondsSince(uncovered) > 10000) return fail("the window did not repaint within 10 s");
            usleep(200);
        }
        const double left = intervalMs - millisecondsSince(round);
        if (left > 0) usleep(static_cast<useconds_t>(left * 1000));
    }
    XDestroyWindow(d, cover);
    XSync(d, False);
    if (times.empty()) return fail("no repaint was timed");
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%zu %.3f %.3f\n", times.size(), sorted.back(), sorted[sorted.size() / 2]);
    return 0;
}

int clickUntilShown(Display* d, Window w, int cx, int cy, const char* title, const int* watched) {
    const std::optional<Xtst> xtst = loadXtst();
    if (!xtst) return fail("libXtst.so.6 is missing");
    const auto watch = [&] {
        return watched == nullptr ? std::nullopt : region(d, w, watched[0], watched[1], watched[2], watched[3]);
    };
    const auto before = watch();
    bool changed = false;
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), cx, cy, &rootX, &rootY, &child);
    xtst->motion(d, DefaultScreen(d), rootX, rootY, 0);
    XSync(d, False);
    usleep(50000);
    const auto start = Clock::now();
    xtst->button(d, 1, True, 0);
    xtst->button(d, 1, False, 0);
    XFlush(d);
    while (millisecondsSince(start) < 30000) {
        if (titledShown(d, title)) {
            const double ms = millisecondsSince(start);
            if (watched == nullptr)
                std::printf("%.3f\n", ms);
            else
                std::printf("%.3f %s\n", ms, changed ? "changed" : "unchanged");
            return 0;
        }
        if (before && !changed) {
            // A window of that title showing up over the region meanwhile is not a change of it.
            const auto now = watch();
            changed = now && *now != *before && !titledShown(d, title);
        }
        usleep(200);
    }
    return fail("no such window showed within 30 s");
}

}  // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    const std::string command = argc > 1 ? argv[1] : "";
    const auto number = [&](int k) { return static_cast<int>(std::strtol(argv[k], nullptr, 0)); };
    if (command == "selection" && argc == 3) return selection(d, argv[2]);
    if (command == "offer" && argc == 5) return offer(d, argv[2], argv[3], number(4));
    if (command == "maximize" && argc == 3) return maximize(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    if (command == "restore" && argc == 3)
        return maximize(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), false);
    if (command == "click-until-changed" && argc == 9)
        return clickUntilChanged(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), number(3), number(4),
                                 number(5), number(6), number(7), number(8));
    if (command == "start-until-drawn" && argc >= 8)
        return startUntilDrawn(d, argv[2], number(3), number(4), number(5), number(6), argv + 7);
    if (command == "cursor" && argc == 2) return cursor(d);
    if (command == "repaints" && argc == 10)
        return repaints(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), number(3), number(4), number(5),
                        number(6), number(7), argv[8], number(9));
    if (command == "click-until-shown" && (argc == 6 || argc == 10)) {
        const int watched[4] = {argc == 10 ? number(6) : 0, argc == 10 ? number(7) : 0,
                                argc == 10 ? number(8) : 0, argc == 10 ? number(9) : 0};
        return clickUntilShown(d, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), number(3), number(4),
                               argv[5], argc == 10 ? watched : nullptr);
    }
    std::fprintf(stderr,
                 "usage: x_probe selection PRIMARY|CLIPBOARD\n"
                 "       x_probe offer PRIMARY|CLIPBOARD TEXT SECONDS\n"
                 "       x_probe maximize WINDOW\n"
                 "       x_probe click-until-changed WINDOW CLICK_X CLICK_Y X Y W H\n"
                 "       x_probe start-until-drawn TITLE X Y W H PROGRAM [ARG...]\n"
                 "       x_probe cursor\n"
                 "       x_probe repaints WINDOW X Y W H INTERVAL_MS UNTIL_TITLE SECONDS\n"
                 "       x_probe click-until-shown WINDOW CLICK_X CLICK_Y TITLE [X Y W H]\n");
    return 2;
}
