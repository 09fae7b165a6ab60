// A list widget that keeps no items of its own: it asks its source for the
// rows it shows and nothing else, so one event costs the same with ten items
// or a hundred thousand (an owner-data list, in Windows' words). It serves the
// tick list and the plain list.
#pragma once

#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace toravell {

// Where a RowList's rows come from and where its input goes.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t rowCount() const = 0;
    virtual std::string_view rowText(std::size_t row) const = 0;
    virtual bool rowTicked(std::size_t row) const = 0;
    // Drawn greyed, its tick box as usable as any other's.
    virtual bool rowMarked(std::size_t) const { return false; }
    // Shown when the mouse rests on the row; empty: none.
    virtual std::string rowHint(std::size_t) const { return {}; }
    // A mouse press on the list: on a row, or on no row (below the last).
    virtual void pressed(std::optional<std::size_t> row) = 0;
    // Space on the current row.
    virtual void spacePressed(std::size_t row) = 0;
    // A right click, the Menu key or Shift+F10, at a point of the window.
    virtual void contextMenu(int, int) {}
};

class RowList final : public Fl_Group {
public:
    enum class Look { TickBoxes, Plain };

    // rowHeight in screen pixels.
    RowList(int x, int y, int w, int h, int rowHeight, Look look, RowSource& source);

    // The rows were replaced: the current row and the scroll position come
    // back into range, and the list is drawn anew.
    void rowsReplaced();
    // Moved or made larger: the scroll bar follows, and the rows shown.
    void resize(int x, int y, int w, int h) override;
    // The rows kept their texts but some ticks changed.
    void ticksChanged() { redraw(); }
    void textFont(int face, int size);

    int handle(int event) override;
    void draw() override;

private:
    // The inside of the frame, less the scroll bar when it shows.
    void rowArea(int& X, int& Y, int& W, int& H) const;
    std::size_t fullRows() const;
    std::optional<std::size_t> rowAt(int eventY) const;
    int handleKey();
    void moveTo(long long row);
    void scrollTo(long long top);
    void placeScrollbar();
    void drawRow(std::size_t row, int X, int Y, int W) const;
    // Where a row's text starts, from the list's left edge.
    int textIndent() const;
    // Shows the row's hint in a tooltip, after the row's whole text when the
    // list's edge cuts it.
    void tipFor(std::optional<std::size_t> row);

    RowSource& source_;
    Fl_Scrollbar scrollbar_;
    const int rowHeight_;
    const Look look_;
    int textFace_ = 0;
    int textSize_ = 14;
    std::size_t top_ = 0;      // the first row shown
    std::size_t current_ = 0;  // the row the keyboard works on
    std::optional<std::size_t> selected_;  // a plain list's picked row
    std::optional<std::size_t> tipRow_;    // the row whose tooltip shows
    std::string tip_;                      // its text, which the tooltip points to
};

}  // namespace toravell
