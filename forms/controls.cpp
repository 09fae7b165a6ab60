#include "forms/controls.h"

#include <algorithm>

#include "forms/error.h"

namespace toravell {

const std::string& ListBox::item(std::size_t k) const {
    if (k >= items.size()) throw listIndexError(static_cast<long long>(k));
    return items[k];
}

const CheckItem& CheckListBox::item(std::size_t k) const {
    if (k >= items.size()) throw listIndexError(static_cast<long long>(k));
    return items[k];
}

std::size_t CheckListBox::checkedCount() const {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const CheckItem& i) { return i.checked; }));
}

}  // namespace toravell
