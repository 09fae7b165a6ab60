// The controls our windows are made of: plain state plus an event binding.
// A front end copies this state onto native widgets and turns native events into
// calls of the bindings. Headless: includes nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace toravell {

// Pixels at 96 dots per inch, relative to the parent's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Every font of our windows uses the ANSI character set and the window-text colour.
struct Font {
    std::string name;
    int height = 0;  // character height in pixels
    bool bold = false;
    bool italic = false;
};

enum class ControlKind { GroupBox, Label, Edit, Button, BitBtn, CheckBox, ListBox, CheckListBox, RichEdit };

using Handler = std::function<void()>;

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
};

class CheckBox : public Control {
public:
    CheckBox() : Control(ControlKind::CheckBox) {}
    std::string caption;
    bool checked = false;
};

// A plain list. Its items change only through add and clear, which count the
// change: a front end compares the revision and copies only what changed, so
// one event costs the same with ten items or a hundred thousand.
class ListBox : public Control {
public:
    ListBox() : Control(ControlKind::ListBox) {}
    int itemHeight = 16;

    const std::vector<std::string>& items() const { return items_; }
    void add(std::string text);
    void clear();
    // Item k; past the end raises the list-index error, as a string list does.
    const std::string& item(std::size_t k) const;
    // Grows whenever the items change.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<std::string> items_;
    std::uint64_t revision_ = 0;
};

struct CheckItem {
    std::string text;
    bool checked = false;
};

// A list with a tick box in front of each item. The texts change only through
// add and clear, the ticks only through setChecked; each counts its change, so a
// front end redraws what changed and never reads every item back.
class CheckListBox : public Control {
public:
    CheckListBox() : Control(ControlKind::CheckListBox) {}
    int itemHeight = 16;

    const std::vector<CheckItem>& items() const { return items_; }
    void add(std::string text);
    void clear();
    // Ticks or unticks item k; past the end raises the list-index error.
    void setChecked(std::size_t k, bool checked);
    // Item k; past the end raises the list-index error.
    const CheckItem& item(std::size_t k) const;
    std::size_t checkedCount() const { return checkedCount_; }

    // Grows whenever the items are replaced (texts and count).
    std::uint64_t revision() const { return revision_; }
    // Grows whenever a tick changes: a front end then redraws the rows it shows.
    std::uint64_t tickRevision() const { return tickRevision_; }

private:
    std::vector<CheckItem> items_;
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

struct MenuItem {
    std::string name;
    std::string caption;
    std::vector<MenuItem> items;
    Handler onClick;
};

}  // namespace toravell
