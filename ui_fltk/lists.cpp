// The two list kinds on a RowList: rows drawn from the model, its revisions
// compared to know when to redraw, and the context menu a design gives a list.
#include "ui_fltk/widget_kinds.h"

#include <FL/Fl_Menu_Item.H>

#include <cctype>
#include <deque>

#include "ui_fltk/fonts.h"
#include "ui_fltk/row_list.h"
#include "ui_fltk/scale.h"
#include "ui_fltk/widget_base.h"

namespace toravell {

namespace {

// ---- ListBox and CheckListBox: rows drawn from the model. A list compares the
// model's revisions and redraws when they moved; it copies no item, so a list
// hidden or shown, of ten or of a hundred thousand items, costs the same.

class ListWidgetBase : public WidgetBase, public RowSource {
protected:
    ListWidgetBase(Control& m, const Placement& p, int itemHeight, RowList::Look look, Dispatch d)
        : WidgetBase(m, new RowList(p.left, p.top, p.width, p.height, px(itemHeight), look, *this), std::move(d)) {}

    RowList& list() { return static_cast<RowList&>(*widget_); }

    void applyText() override {
        const NativeFont f = nativeFont(control_.font);
        list().textFont(f.face, f.size);
    }
    // The context menu a control's design gives it; its keys are the window's.
    void contextMenu(int x, int y) override {
        if (control_.contextMenu.empty()) return;
        std::deque<std::string> labels;
        std::vector<Fl_Menu_Item> items;
        for (MenuItem& m : control_.contextMenu) {
            if (!m.items.empty()) continue;  // no design nests them
            labels.push_back(labelText(m.caption));
            Fl_Menu_Item item{};
            item.text = labels.back().c_str();
            item.shortcut_ = shortcutKey(m.shortcut);
            item.labelfont_ = FL_HELVETICA;
            item.labelsize_ = px(12);
            item.user_data_ = &m;
            items.push_back(item);
        }
        items.push_back(Fl_Menu_Item{});
        if (const Fl_Menu_Item* picked = items.front().popup(x, y))
            dispatch_(static_cast<MenuItem*>(picked->user_data())->onClick);
    }
    // "Ctrl+A" as FLTK's shortcut, which a menu shows beside the caption.
    static int shortcutKey(const std::string& keys) {
        const std::string ctrl = "Ctrl+";
        if (keys.size() != ctrl.size() + 1 || keys.compare(0, ctrl.size(), ctrl) != 0) return 0;
        return FL_CTRL | std::tolower(static_cast<unsigned char>(keys.back()));
    }
    void syncRows(std::uint64_t revision, std::uint64_t tickRevision) {
        if (revision != revision_) {
            revision_ = revision;
            tickRevision_ = tickRevision;
            list().rowsReplaced();
        } else if (tickRevision != tickRevision_) {
            tickRevision_ = tickRevision;
            list().ticksChanged();
        }
    }

private:
    std::uint64_t revision_ = 0;
    std::uint64_t tickRevision_ = 0;
};

class ListBoxWidget final : public ListWidgetBase {
public:
    ListBoxWidget(ListBox& m, const Placement& p, Dispatch d)
        : ListWidgetBase(m, p, m.itemHeight, RowList::Look::Plain, std::move(d)), m_(m) {}
    void sync() override {
        syncCommon();
        layoutText();
        syncRows(m_.revision(), 0);
    }

    std::size_t rowCount() const override { return m_.items().size(); }
    std::string_view rowText(std::size_t row) const override { return m_.item(row); }
    bool rowTicked(std::size_t) const override { return false; }
    void pressed(std::optional<std::size_t>) override { click(); }
    void spacePressed(std::size_t) override {}

private:
    ListBox& m_;
};

class CheckListBoxWidget final : public ListWidgetBase {
public:
    CheckListBoxWidget(CheckListBox& m, const Placement& p, Dispatch d)
        : ListWidgetBase(m, p, m.itemHeight, RowList::Look::TickBoxes, std::move(d)), m_(m) {}
    void sync() override {
        syncCommon();
        layoutText();
        syncRows(m_.revision(), m_.tickRevision());
    }

    std::size_t rowCount() const override { return m_.count(); }
    std::string_view rowText(std::size_t row) const override { return m_.item(row).text; }
    bool rowTicked(std::size_t row) const override { return m_.item(row).checked; }
    bool rowMarked(std::size_t row) const override { return m_.item(row).marked; }
    std::string rowHint(std::size_t row) const override { return m_.itemHint ? m_.itemHint(row) : std::string(); }
    // A press on a row ticks or unticks it; any press is the list's click.
    void pressed(std::optional<std::size_t> row) override {
        if (row) toggle(*row);
        click();
    }
    void spacePressed(std::size_t row) override {
        toggle(row);
        click();
    }

private:
    void toggle(std::size_t row) { m_.setChecked(row, !m_.item(row).checked); }
    CheckListBox& m_;
};

}  // namespace

std::unique_ptr<ControlWidget> makeListBoxWidget(ListBox& m, const Placement& p, Dispatch d) {
    return std::make_unique<ListBoxWidget>(m, p, std::move(d));
}

std::unique_ptr<ControlWidget> makeCheckListBoxWidget(CheckListBox& m, const Placement& p, Dispatch d) {
    return std::make_unique<CheckListBoxWidget>(m, p, std::move(d));
}

}  // namespace toravell
