#include "forms/controls.h"

#include "forms/error.h"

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

MenuItem* findShortcut(std::vector<MenuItem>& items, const std::string& keys) {
    if (keys.empty()) return nullptr;
    for (MenuItem& m : items) {
        if (m.items.empty() && m.shortcut == keys) return &m;
        if (MenuItem* found = findShortcut(m.items, keys)) return found;
    }
    return nullptr;
}

}  // namespace toravell
