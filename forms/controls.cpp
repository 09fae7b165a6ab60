#include "forms/controls.h"

#include "forms/error.h"

#include <utility>

namespace toravell {

void ListBox::add(std::string_view text) {
    items_.push_back(text);
    ++revision_;
}

void ListBox::clear() {
    items_.clear();
    ++revision_;
}

std::string_view ListBox::item(std::size_t k) const {
    if (k >= items_.size()) throw listIndexError(static_cast<long long>(k));
    return items_[k];
}

void CheckListBox::add(std::string_view text) {
    texts_.push_back(text);
    ticks_.push_back(false);
    marks_.push_back(false);
    ++revision_;
}

void CheckListBox::clear() {
    texts_.clear();
    ticks_.clear();
    marks_.clear();
    checkedCount_ = 0;
    ++revision_;
}

void CheckListBox::setChecked(std::size_t k, bool checked) {
    if (k >= count()) throw listIndexError(static_cast<long long>(k));
    if (ticks_[k] == checked) return;
    ticks_[k] = checked;
    checked ? ++checkedCount_ : --checkedCount_;
    ++tickRevision_;
}

void CheckListBox::setMarked(std::size_t k, bool marked) {
    if (k >= count()) throw listIndexError(static_cast<long long>(k));
    if (marks_[k] == marked) return;
    marks_[k] = marked;
    ++tickRevision_;
}

CheckItem CheckListBox::item(std::size_t k) const {
    if (k >= count()) throw listIndexError(static_cast<long long>(k));
    return {texts_[k], ticks_[k], marks_[k]};
}

namespace {

struct Placed {
    Rect rect;
    int grownWidth = 0;  // how much the control itself grew, for its children
    int grownHeight = 0;
};

// One axis: a control's start and length within its parent, stretched by the
// parent's growth when anchored to both sides, moved by it when anchored to
// the far one alone, and left where it is otherwise.
void anchor(bool near, bool far, int grown, int& start, int& length) {
    if (far && near) length += grown;
    else if (far) start += grown;
}

// The control's corner in the design, on the form's client area.
std::pair<int, int> designCorner(const Control& c) {
    int left = 0, top = 0;
    for (const Control* k = &c; k != nullptr; k = k->parent) {
        left += k->bounds.left;
        top += k->bounds.top;
    }
    return {left, top};
}

Placed place(const Control& c, const std::function<int(int)>& px, int grownWidth, int grownHeight) {
    Placed parent{{0, 0, 0, 0}, grownWidth, grownHeight};
    std::pair<int, int> parentCorner{0, 0};
    if (c.parent != nullptr) {
        parent = place(*c.parent, px, grownWidth, grownHeight);
        parentCorner = designCorner(*c.parent);
    }
    // Scaled from the design's positions on the form, so controls that meet in
    // the design still meet on the screen.
    const auto [left, top] = designCorner(c);
    int x = px(left) - px(parentCorner.first);
    int y = px(top) - px(parentCorner.second);
    int w = px(left + c.bounds.width) - px(left);
    int h = px(top + c.bounds.height) - px(top);
    anchor(c.anchors.left, c.anchors.right, parent.grownWidth, x, w);
    anchor(c.anchors.top, c.anchors.bottom, parent.grownHeight, y, h);
    Placed p;
    p.rect = {parent.rect.left + x, parent.rect.top + y, w, h};
    p.grownWidth = c.anchors.left && c.anchors.right ? parent.grownWidth : 0;
    p.grownHeight = c.anchors.top && c.anchors.bottom ? parent.grownHeight : 0;
    return p;
}

}  // namespace

Rect placeOnForm(const Control& control, const std::function<int(int)>& px, int grownWidth, int grownHeight) {
    return place(control, px, grownWidth, grownHeight).rect;
}

MenuItem* findShortcut(std::vector<MenuItem>& items, const std::string& keys) {
    if (keys.empty()) return nullptr;
    for (MenuItem& m : items) {
        if (!m.enabled) continue;
        if (m.items.empty() && m.shortcut == keys) return &m;
        if (MenuItem* found = findShortcut(m.items, keys)) return found;
    }
    return nullptr;
}

}  // namespace toravell
