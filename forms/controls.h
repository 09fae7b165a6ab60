// The controls our windows are made of: plain state plus an event binding.
// A front end copies this state onto native widgets and turns native events into
// calls of the bindings. Headless: includes nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace toravell {

// Pixels at 96 dots per inch, relative to the parent's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Every font of our windows uses the ANSI character set and the window-text colour.
struct Font {
    std::string name;
    int height = 0;  // character height in pixels
    bool bold = false;
    bool italic = false;
};

enum class ControlKind { GroupBox, Label, Edit, Button, BitBtn, CheckBox, ListBox, CheckListBox, RichEdit, ProgressBar };

// The sides of its parent a control keeps its distance to when the parent
// grows: both of a pair stretch it, one moves it with that side.
struct Anchors {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
};

using Handler = std::function<void()>;

struct MenuItem {
    std::string name;
    std::string caption;
    std::vector<MenuItem> items;
    Handler onClick;
    // Keys that choose the item anywhere in its window while the item's
    // control is shown and enabled, as "Ctrl+A"; shown beside the caption.
    // Empty: none.
    std::string shortcut;
    // A disabled item is shown greyed and chooses nothing, nor do its items.
    bool enabled = true;
};

// The item of these menus (and their submenus) that a key chooses, or null.
MenuItem* findShortcut(std::vector<MenuItem>& items, const std::string& keys);

class Control {
public:
    virtual ~Control() = default;

    std::string name;
    const ControlKind kind;
    Control* parent = nullptr;  // a group box; null for the form's client area
    Rect bounds;
    bool visible = true;
    bool enabled = true;
    std::string hint;  // tooltip; empty shows none
    int tabOrder = -1;  // among the parent's children; -1 takes no focus
    Font font;
    Handler onClick;
    // Opened by a right click, the Menu key or Shift+F10; empty: none.
    std::vector<MenuItem> contextMenu;
    // Pressing Escape in the window clicks it, as the window's close button.
    bool cancel = false;
    Anchors anchors;

    // Visible on screen: itself and every parent visible.
    bool showing() const { return visible && (parent == nullptr || parent->showing()); }
    // Takes input: itself and every parent enabled.
    bool enabledOnScreen() const { return enabled && (parent == nullptr || parent->enabledOnScreen()); }

protected:
    explicit Control(ControlKind k) : kind(k) {}
};

class GroupBox : public Control {
public:
    GroupBox() : Control(ControlKind::GroupBox) {}
    std::string caption;
};

class Label : public Control {
public:
    Label() : Control(ControlKind::Label) {}
    std::string caption;
};

class Edit : public Control {
public:
    Edit() : Control(ControlKind::Edit) {}
    std::string text;
    bool readOnly = false;
    // A text wider than the box shows its end, with an ellipsis where its
    // start was cut: a folder path's last names are the ones that matter.
    bool showEnd = false;
};

class Button : public Control {
public:
    Button() : Control(ControlKind::Button) {}
    std::string caption;
};

// A push button that shows a picture instead of a caption.
class BitBtn : public Control {
public:
    BitBtn() : Control(ControlKind::BitBtn) {}
    std::string picture;  // a picture id the front end knows, e.g. "install"
    // Never drawn: the button's name for screen readers and whoever cannot
    // see the picture.
    std::string caption;
};

// How far long work got: `position` of `maximum` (a bar with nothing in it
// while the maximum is 0).
class ProgressBar : public Control {
public:
    ProgressBar() : Control(ControlKind::ProgressBar) {}
    std::uint64_t position = 0;
    std::uint64_t maximum = 0;
};

class CheckBox : public Control {
public:
    CheckBox() : Control(ControlKind::CheckBox) {}
    std::string caption;
    bool checked = false;
};

// Many short texts in one buffer: a list of tens of thousands of maps takes a
// few allocations, not one per item, and so little more memory than its texts.
class TextList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator(const TextList* list, std::size_t k) : list_(list), k_(k) {}
        std::string_view operator*() const { return (*list_)[k_]; }
        const_iterator& operator++() {
            ++k_;
            return *this;
        }
        const_iterator operator++(int) { return {list_, k_++}; }
        bool operator==(const const_iterator&) const = default;

    private:
        const TextList* list_;
        std::size_t k_;
    };

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Text k; k must be below size().
    std::string_view operator[](std::size_t k) const {
        const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(bytes_).substr(begin, ends_[k] - begin);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    void push_back(std::string_view text) {
        bytes_.append(text);
        ends_.push_back(bytes_.size());
    }
    void clear() {
        bytes_.clear();
        ends_.clear();
    }
    bool operator==(const TextList&) const = default;

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;  // where each text ends in bytes_
};

// A plain list. Its items change only through add and clear, which count the
// change: a front end compares the revision and copies only what changed, so
// one event costs the same with ten items or a hundred thousand.
class ListBox : public Control {
public:
    ListBox() : Control(ControlKind::ListBox) {}
    int itemHeight = 16;

    const TextList& items() const { return items_; }
    void add(std::string_view text);
    void clear();
    // Item k; past the end raises the list-index error, as a string list does.
    std::string_view item(std::size_t k) const;
    // Grows whenever the items change.
    std::uint64_t revision() const { return revision_; }

private:
    TextList items_;
    std::uint64_t revision_ = 0;
};

// One item of a tick list, as read: it points into the list.
struct CheckItem {
    std::string_view text;
    bool checked = false;
    bool marked = false;
};

// A list with a tick box in front of each item. The texts change only through
// add and clear, the ticks only through setChecked; each counts its change, so a
// front end redraws what changed and never reads every item back.
class CheckListBox : public Control {
public:
    CheckListBox() : Control(ControlKind::CheckListBox) {}
    int itemHeight = 16;

    std::size_t count() const { return texts_.size(); }
    const TextList& texts() const { return texts_; }
    void add(std::string_view text);
    void clear();
    // Ticks or unticks item k; past the end raises the list-index error.
    void setChecked(std::size_t k, bool checked);
    // Marks or unmarks item k (drawn greyed, its tick box still usable); past
    // the end raises the list-index error. Items are added unmarked.
    void setMarked(std::size_t k, bool marked);
    // Item k; past the end raises the list-index error.
    CheckItem item(std::size_t k) const;
    std::size_t checkedCount() const { return checkedCount_; }
    // What resting the mouse on item k shows (beside its text when the text is
    // cut): asked for only then, so that a long list costs nothing for it
    // until hovered. No function, or an empty text: no hint.
    std::function<std::string(std::size_t k)> itemHint;

    // Grows whenever the items are replaced (texts and count).
    std::uint64_t revision() const { return revision_; }
    // Grows whenever a tick or a mark changes: a front end then redraws the rows it shows.
    std::uint64_t tickRevision() const { return tickRevision_; }

private:
    TextList texts_;
    std::vector<bool> ticks_;
    std::vector<bool> marks_;
    std::size_t checkedCount_ = 0;
    std::uint64_t revision_ = 0;
    std::uint64_t tickRevision_ = 0;
};

class RichEdit : public Control {
public:
    RichEdit() : Control(ControlKind::RichEdit) {}
    std::vector<std::string> lines;
    bool readOnly = false;
};

// Where a control lies on its form's client area, in a front end's pixels:
// `px` turns a design position into them, and the client area is `grownWidth`
// by `grownHeight` of them larger than designed. Each control keeps its
// distance to the sides of its parent it is anchored to; a group box's
// children follow the group box as it moves and grows.
Rect placeOnForm(const Control& control, const std::function<int(int)>& px, int grownWidth = 0,
                 int grownHeight = 0);

}  // namespace toravell
