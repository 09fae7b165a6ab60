/*
 * Shows a scrolling list of equal-height rows without storing any of them: count, text, ticks,
 * marks and hints are asked of the RowSource when needed, and presses, Space and context menus are
 * handed back to it. The view rests on top_, the first row shown, while current_ is the keyboard's
 * row and selected_ the last row pressed with a button other than the right one. Wheel, keys and
 * resizing change top_ through code that clamps it and then refits the scroll bar; the bar's own
 * callback writes top_ directly. After the source's rows change, rowsReplaced() must run, since
 * the positions kept here are indexes into the old rows.
 */
#include "ui_fltk/row_list.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ui_fltk/scale.h"

namespace toravell {

namespace {

constexpr Fl_Boxtype kFrame = FL_DOWN_BOX;
const Fl_Color kMarkedInk = fl_rgb_color(111, 111, 111);

}  // namespace

RowList::RowList(int x, int y, int w, int h, int rowHeight, Look look, RowSource& source)
    : Fl_Group(x, y, w, h), source_(source), scrollbar_(x, y, 1, h), rowHeight_(std::max(1, rowHeight)), look_(look) {
    // The base class opened itself as the current group, so scrollbar_ became its child on
    // construction. Closing it here keeps widgets created later from landing inside the list.
    end();
    box(kFrame);
    color(FL_WHITE);
    scrollbar_.type(FL_VERTICAL);
    scrollbar_.linesize(1);
    scrollbar_.clear_visible_focus();
    scrollbar_.hide();
    scrollbar_.callback(
        [](Fl_Widget* bar, void* self) {
            auto& list = *static_cast<RowList*>(self);
            list.top_ = static_cast<std::size_t>(std::max(0, static_cast<Fl_Scrollbar*>(bar)->value()));
            list.redraw();
        },
        this);
}

// Row height stays as the constructor got it, so a larger font does not make taller rows.
void RowList::textFont(int face, int size) {
    if (face == textFace_ && size == textSize_) return;
    textFace_ = face;
    textSize_ = size;
    redraw();
}

void RowList::rowsReplaced() {
    // As a list box whose items were cleared and added again: back at the top.
    top_ = 0;
    current_ = 0;
    selected_.reset();
    // Reads the count from the source, which must hold its new rows by now.
    placeScrollbar();
    redraw();
}

void RowList::resize(int x, int y, int w, int h) {
    Fl_Group::resize(x, y, w, h);
    const long long top = static_cast<long long>(top_);
    // The group's resize also moves and scales the scroll bar as a child; scrollTo() puts it back
    // against the frame.
    scrollTo(top);  // more rows may show now: the last ones fill the list
}

void RowList::rowArea(int& X, int& Y, int& W, int& H) const {
    X = x() + Fl::box_dx(kFrame);
    Y = y() + Fl::box_dy(kFrame);
    W = w() - Fl::box_dw(kFrame) - (scrollbar_.visible() ? scrollbar_.w() : 0);
    H = h() - Fl::box_dh(kFrame);
}

// Rows that show whole, at least 1 even in a tiny box: 105 pixels inside at 20 a row give 5,
// though draw() still paints part of a sixth. The constructor keeps rowHeight_ at 1 or more, so
// the division holds.
std::size_t RowList::fullRows() const {
    const int inside = h() - Fl::box_dh(kFrame);
    return static_cast<std::size_t>(std::max(1, inside / rowHeight_));
}

std::optional<std::size_t> RowList::rowAt(int eventY) const {
    int X, Y, W, H;
    rowArea(X, Y, W, H);
    if (eventY < Y || eventY >= Y + H) return std::nullopt;
    // With top_ at 10 and rows of 20 pixels, a point 45 below Y is in row 10 + 2 = 12. A partly
    // shown last row counts too.
    const std::size_t row = top_ + static_cast<std::size_t>((eventY - Y) / rowHeight_);
    if (row >= source_.rowCount()) return std::nullopt;
    return row;
}

void RowList::placeScrollbar() {
    const std::size_t count = source_.rowCount();
    const std::size_t rows = fullRows();
    if (count <= rows) {
        top_ = 0;
        if (scrollbar_.visible()) scrollbar_.hide();
        return;
    }
    const int width = Fl::scrollbar_size();
    scrollbar_.resize(x() + w() - Fl::box_dx(kFrame) - width, y() + Fl::box_dy(kFrame), width,
                      h() - Fl::box_dh(kFrame));
    // The bar's range ends at count minus rows, the same last top that scrollTo() allows: 100 rows
    // with 10 showing give 0 to 90.
    scrollbar_.value(static_cast<int>(top_), static_cast<int>(rows), 0, static_cast<int>(count));
    if (!scrollbar_.visible()) scrollbar_.show();
}

// Takes a signed number so that callers may overshoot: one wheel notch up from row 1 asks for -2
// and gets 0, where an unsigned value would wrap.
void RowList::scrollTo(long long top) {
    const auto count = static_cast<long long>(source_.rowCount());
    const long long lastTop = std::max(0LL, count - static_cast<long long>(fullRows()));
    top_ = static_cast<std::size_t>(std::clamp(top, 0LL, lastTop));
    placeScrollbar();
    redraw();
}

// Moves the keyboard's row and scrolls just far enough to show it; selected_ stays. With 10 full
// rows and top_ at 0, moving to row 10 makes top_ 1. An empty list returns early, as the clamp
// would have its upper bound below its lower.
void RowList::moveTo(long long row) {
    const auto count = static_cast<long long>(source_.rowCount());
    if (count == 0) return;
    current_ = static_cast<std::size_t>(std::clamp(row, 0LL, count - 1));
    const std::size_t rows = fullRows();
    if (current_ < top_)
        top_ = current_;
    else if (current_ >= top_ + rows)
        top_ = current_ - rows + 1;
    placeScrollbar();
    redraw();
}

int RowList::handle(int event) {
    switch (event) {
        case FL_FOCUS:
        case FL_UNFOCUS:
            redraw();  // the focus rectangle
            return 1;
        case FL_ENTER:
        case FL_MOVE:
            tipFor(scrollbar_.visible() && Fl::event_inside(&scrollbar_) ? std::nullopt : rowAt(Fl::event_y()));
            Fl_Group::handle(event);
            return 1;
        case FL_LEAVE:
            tipFor(std::nullopt);
            return Fl_Group::handle(event);
        case FL_PUSH: {
            // Presses on the bar go to it through the group and do not count as clicks on the
            // list.
            if (scrollbar_.visible() && Fl::event_inside(&scrollbar_)) return Fl_Group::handle(event);
            if (Fl::visible_focus() && Fl::focus() != this) take_focus();
            tipFor(std::nullopt);
            if (Fl::event_button() == FL_RIGHT_MOUSE) {
                // The menu works on the ticks, not on the row under the mouse.
                source_.contextMenu(Fl::event_x(), Fl::event_y());
                return 1;
            }
            const std::optional<std::size_t> row = rowAt(Fl::event_y());
            if (row) {
                current_ = *row;
                selected_ = *row;
                redraw();
            }
            // The row is empty for a press below the last one; current_ and selected_ are already
            // updated when the source hears of it.
            source_.pressed(row);  // every press on the list is the list's click
            return 1;
        }
        case FL_DRAG:
        case FL_RELEASE:
            return 1;
        case FL_MOUSEWHEEL:
            // A purely sideways wheel is left for others to take.
            if (Fl::event_dy() == 0) return 0;
            scrollTo(static_cast<long long>(top_) + 3LL * Fl::event_dy());
            return 1;
        case FL_KEYBOARD:
            return handleKey();
        default:
            return Fl_Group::handle(event);
    }
}

int RowList::handleKey() {
    const int modifiers = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
    const int key = Fl::event_key();
    // Tested before the modifier check below, and Shift alone passes that one too, so Shift with
    // an arrow moves like the arrow.
    if (key == FL_Menu || (key == FL_F + 10 && modifiers == FL_SHIFT)) {
        // From the keyboard, the menu opens at the current row.
        int X, Y, W, H;
        rowArea(X, Y, W, H);
        // Signed because the wheel or the bar can scroll the current row out of view, above or
        // below; the menu then opens at the top of the row area. Otherwise it opens at the row's
        // lower edge: row 12 with top_ 10 and 20-pixel rows gives Y + 60.
        const long long shownRow = static_cast<long long>(current_) - static_cast<long long>(top_);
        const int rowY = shownRow >= 0 && shownRow < static_cast<long long>(fullRows())
                             ? Y + static_cast<int>(shownRow) * rowHeight_ + rowHeight_
                             : Y;
        source_.contextMenu(X + textIndent(), rowY);
        return 1;
    }
    // Ctrl and a letter go on to the window, whose keys they are.
    if (modifiers & (FL_CTRL | FL_ALT | FL_META)) return 0;
    const auto current = static_cast<long long>(current_);
    // One row less than a full page, so a row stays in sight as a landmark: 10 full rows move by
    // 9.
    const auto page = static_cast<long long>(std::max<std::size_t>(1, fullRows() - 1));
    switch (Fl::event_key()) {
        case FL_Up: moveTo(current - 1); return 1;
        case FL_Down: moveTo(current + 1); return 1;
        case FL_Page_Up: moveTo(current - page); return 1;
        case FL_Page_Down: moveTo(current + page); return 1;
        case FL_Home: moveTo(0); return 1;
        case FL_End: moveTo(static_cast<long long>(source_.rowCount()) - 1); return 1;
        case ' ':
            // On an empty list current_ is 0, which is no row, hence the test.
            if (current_ < source_.rowCount()) source_.spacePressed(current_);
            return 1;
        default: return 0;  // Tab and the rest go on to the window
    }
}

void RowList::draw() {
    draw_box();
    int X, Y, W, H;
    rowArea(X, Y, W, H);
    // The last row may reach past the frame; the clip cuts it. The scroll bar lies outside this
    // area and is drawn after the clip is popped.
    fl_push_clip(X, Y, W, H);
    fl_color(active_r() ? color() : fl_inactive(color()));
    fl_rectf(X, Y, W, H);
    const std::size_t count = source_.rowCount();
    for (std::size_t row = top_; row < count; ++row) {
        const int rowY = Y + static_cast<int>(row - top_) * rowHeight_;
        if (rowY >= Y + H) break;
        drawRow(row, X, rowY, W);
    }
    fl_pop_clip();
    if (scrollbar_.visible()) draw_child(scrollbar_);
}

// Must agree with the text position in drawRow(), as tipFor() uses it to decide whether a text is
// cut.
int RowList::textIndent() const { return look_ == Look::TickBoxes ? px(3 + 13 + 5) : px(2); }

void RowList::tipFor(std::optional<std::size_t> row) {
    // Moving within a row whose tip is set must not enter the area again, which would restart the
    // tooltip.
    if (row == tipRow_) return;
    tipRow_.reset();
    int X, Y, W, H;
    rowArea(X, Y, W, H);
    if (row) {
        const std::string_view text = source_.rowText(*row);
        const std::string hint = source_.rowHint(*row);
        fl_font(textFace_, textSize_);
        const bool cut = textIndent() + fl_width(text.data(), static_cast<int>(text.size())) > W;
        if (cut || !hint.empty()) {
            Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);  // the tooltip compares texts by address
            tipRow_ = row;
            // A cut text comes whole, followed by the hint on its own line if there is one; a text
            // that fits leaves just the hint. The tooltip is handed a pointer into tip_, so the
            // string is a member that outlives this call.
            tip_.assign(cut ? text : std::string_view());
            if (cut && !hint.empty()) tip_ += '\n';
            tip_ += hint;
            const int rowY = Y + static_cast<int>(*row - top_) * rowHeight_;
            // The tooltip's area is relative to the widget, hence the subtraction of x() and y().
            Fl_Tooltip::enter_area(this, X - x(), rowY - y(), W, rowHeight_, tip_.c_str());
            return;
        }
    }
    // No tip: a row that fits and has no hint, or no row.
    Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
}

void RowList::drawRow(std::size_t row, int X, int Y, int W) const {
    const bool on = active_r() != 0;
    const int H = rowHeight_;
    int textX = X + px(2);
    // A marked row (an installed map) is greyed, still readable (5:1 on
    // white); its tick box stays as it is.
    const bool marked = source_.rowMarked(row);
    Fl_Color ink = !on ? fl_inactive(FL_FOREGROUND_COLOR) : marked ? kMarkedInk : FL_FOREGROUND_COLOR;
    if (look_ == Look::TickBoxes) {
        // A Windows-like tick box: a grey square, a black tick drawn as two strokes.
        const int box = px(13);
        const int boxX = X + px(3);
        const int boxY = Y + (H - box) / 2;
        fl_color(on ? FL_WHITE : fl_color_average(FL_BACKGROUND_COLOR, FL_WHITE, 0.5f));
        fl_rectf(boxX, boxY, box, box);
        fl_color(on ? fl_rgb_color(112, 112, 112) : fl_rgb_color(188, 188, 188));
        fl_rect(boxX, boxY, box, box);
        if (source_.rowTicked(row)) {
            fl_color(on ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
            fl_line_style(FL_SOLID | FL_CAP_ROUND, px(2));
            fl_line(boxX + px(3), boxY + px(6), boxX + px(5), boxY + px(9), boxX + px(10), boxY + px(3));
            // The line style is global to FLTK's drawing, so it is reset for whatever draws next.
            fl_line_style(0);
        }
        textX = X + px(3 + 13 + 5);
    } else if (selected_ == row) {
        fl_color(on ? selection_color() : fl_inactive(selection_color()));
        fl_rectf(X, Y, W, H);
        // Keeps the ink if it reads well on the selection colour, else takes black or white.
        ink = fl_contrast(ink, selection_color());
    }
    fl_font(textFace_, textSize_);
    fl_color(ink);
    const std::string_view text = source_.rowText(row);
    // Centres the line and draws at its baseline: a 20-pixel row with height 16 and descent 4 puts
    // it at Y + 2 + 16 - 4 = Y + 14.
    fl_draw(text.data(), static_cast<int>(text.size()), textX, Y + (H - fl_height()) / 2 + fl_height() - fl_descent());
    if (Fl::focus() == this && row == current_) {
        fl_color(FL_FOREGROUND_COLOR);
        fl_line_style(FL_DOT);
        fl_rect(X + 1, Y, W - 2, H);
        fl_line_style(0);
    }
}

}  // namespace toravell
