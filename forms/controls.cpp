#include "forms/controls.h"

#include "forms/error.h"

namespace toravell {

void ListBox::add(std::string text) {
    items_.push_back(std::move(text));
    ++revision_;
}

void ListBox::clear() {
    items_.clear();
    ++revision_;
}

const std::string& ListBox::item(std::size_t k) const {
    if (k >= items_.size()) throw listIndexError(static_cast<long long>(k));
    return items_[k];
}

void CheckListBox::add(std::string text) {
    items_.push_back({std::move(text), false});
    ++revision_;
}

void CheckListBox::clear() {
    items_.clear();
    checkedCount_ = 0;
    ++revision_;
}

void CheckListBox::setChecked(std::size_t k, bool checked) {
    if (k >= items_.size()) throw listIndexError(static_cast<long long>(k));
    if (items_[k].checked == checked) return;
    items_[k].checked = checked;
    checked ? ++checkedCount_ : --checkedCount_;
    ++tickRevision_;
}

const CheckItem& CheckListBox::item(std::size_t k) const {
    if (k >= items_.size()) throw listIndexError(static_cast<long long>(k));
    return items_[k];
}

}  // namespace toravell
