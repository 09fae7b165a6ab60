/*
 * Turns a design table into a live form and answers searches in it. The constructor copies the
 * window's properties, builds the menus recursively and then creates the controls in table order,
 * binding each handler to this object. Searches walk the controls in that same order, and the
 * first hit wins. A modal showing runs through shared state: ShowModal resets the result and hands
 * control to the desktop, and a Close during that time sets the result that ends it.
 */
#include "forms/form.h"

#include <sstream>

#include "forms/application.h"
#include "forms/design_texts.h"

namespace toravell {

namespace {

std::unique_ptr<Control> newControl(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox: return std::make_unique<GroupBox>();
        case ControlKind::Label: return std::make_unique<Label>();
        case ControlKind::Edit: return std::make_unique<Edit>();
        case ControlKind::Button: return std::make_unique<Button>();
        case ControlKind::BitBtn: return std::make_unique<BitBtn>();
        case ControlKind::CheckBox: return std::make_unique<CheckBox>();
        case ControlKind::ListBox: return std::make_unique<ListBox>();
        case ControlKind::CheckListBox: return std::make_unique<CheckListBox>();
        case ControlKind::RichEdit: return std::make_unique<RichEdit>();
        case ControlKind::ProgressBar: return std::make_unique<ProgressBar>();
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    throw std::logic_error("unknown control kind");
}

// Empty lines inside the text are kept, but a final '\n' starts no further line: "a\n\nb\n" gives
// "a", "" and "b". An empty text gives no lines at all.
std::vector<std::string> splitDesignLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts the design's text, picture and kind-specific settings on a new control.
// Captions and rich text are shown in the player's language; an edit's text is data.
void applyDesign(Control& c, const ControlDesign& d) {
    // The static casts check nothing, so they hold only while c.kind names the class that
    // newControl made for it.
    switch (c.kind) {
        case ControlKind::GroupBox: static_cast<GroupBox&>(c).caption = designText(d.text); break;
        case ControlKind::Label: static_cast<Label&>(c).caption = designText(d.text); break;
        case ControlKind::Button: static_cast<Button&>(c).caption = designText(d.text); break;
        case ControlKind::BitBtn: {
            auto& b = static_cast<BitBtn&>(c);
            b.picture = d.picture;
            b.caption = designText(d.text);
            break;
        }
        case ControlKind::CheckBox: static_cast<CheckBox&>(c).caption = designText(d.text); break;
        case ControlKind::Edit: {
            auto& e = static_cast<Edit&>(c);
            e.text = d.text;
            e.readOnly = d.readOnly;
            e.showEnd = d.showEnd;
            break;
        }
        case ControlKind::ListBox: static_cast<ListBox&>(c).itemHeight = d.itemHeight; break;
        case ControlKind::CheckListBox: static_cast<CheckListBox&>(c).itemHeight = d.itemHeight; break;
        case ControlKind::RichEdit: {
            auto& r = static_cast<RichEdit&>(c);
            r.lines = splitDesignLines(designText(d.text));
            r.readOnly = d.readOnly;
            break;
        }
        case ControlKind::ProgressBar: break;
    }
}

}  // namespace

Form::Form(Application& app, const FormDesign& design) : app_(app) {
    name = design.name;
    caption = designText(design.caption);
    left = design.left;
    top = design.top;
    position = design.position;
    sizeable = design.sizeable;
    clientWidth = design.clientWidth;
    clientHeight = design.clientHeight;
    borderIcons = design.borderIcons;
    font = design.font;
    for (const MenuDesign& m : design.menu) menu.push_back(buildMenu(m));
    for (const ControlDesign& d : design.controls) {
        auto c = newControl(d.kind);
        c->name = d.name;
        if (*d.parent != '\0') {
            // Only controls already added are found, so the table must list a group box before the
            // controls inside it.
            c->parent = findControl(d.parent);
            if (c->parent == nullptr) throw std::logic_error(std::string("no parent ") + d.parent);
        }
        c->bounds = d.bounds;
        c->visible = d.visible;
        c->enabled = d.enabled;
        c->tabOrder = d.tabOrder;
        c->hint = designText(d.hint);
        c->font = d.font ? *d.font : design.font;
        c->onClick = bind(d.onClick);
        for (const MenuDesign& m : d.contextMenu) c->contextMenu.push_back(buildMenu(m));
        c->cancel = d.cancel;
        c->anchors = d.anchors;
        applyDesign(*c, d);
        controls.push_back(std::move(c));
    }
    // Only stored, not called: while this constructor runs, the derived form class is not yet
    // constructed, and its handler may use members that do not exist yet.
    onCreate = bind(design.onCreate);
}

// Calls itself for submenus, so a menu may nest to any depth the table gives.
MenuItem Form::buildMenu(const MenuDesign& design) {
    MenuItem item{design.name, designText(design.caption), {}, bind(design.onClick), design.shortcut};
    for (const MenuDesign& child : design.items) item.items.push_back(buildMenu(child));
    return item;
}

// The handler holds a plain pointer to this form and must not be called after the form is gone.
// The method has to belong to the object's own class, because on() has cast it to a method of
// Form. A null method gives an empty handler.
Handler Form::bind(EventMethod method) {
    if (method == nullptr) return {};
    return [this, method] { (this->*method)(); };
}

Control* Form::findControl(const std::string& controlName) const {
    for (const auto& c : controls)
        if (c->name == controlName) return c.get();
    return nullptr;
}

namespace {
// Depth first: an item is compared before its children, and its children before its next sibling.
// The pointer leads into the vector and goes stale if items are added to or removed from it.
MenuItem* findIn(std::vector<MenuItem>& items, const std::string& itemName) {
    for (MenuItem& m : items) {
        if (m.name == itemName) return &m;
        if (MenuItem* found = findIn(m.items, itemName)) return found;
    }
    return nullptr;
}
}  // namespace

// The menu bar is searched before the context menus, so it wins when both have an item of that
// name.
MenuItem* Form::findMenuItem(const std::string& itemName) {
    if (MenuItem* found = findIn(menu, itemName)) return found;
    for (const auto& c : controls)
        if (MenuItem* found = findIn(c->contextMenu, itemName)) return found;
    return nullptr;
}

Control* Form::cancelControl() const {
    for (const auto& c : controls)
        if (c->cancel && c->showing() && c->enabledOnScreen()) return c.get();
    return nullptr;
}

// Hidden or disabled controls are passed over, so the same keys can choose a different item as the
// form's state changes.
MenuItem* Form::shortcut(const std::string& keys) {
    if (MenuItem* item = findShortcut(menu, keys)) return item;
    for (const auto& c : controls)
        if (c->showing() && c->enabledOnScreen())
            if (MenuItem* item = findShortcut(c->contextMenu, keys)) return item;
    return nullptr;
}

void Form::SetFocus(Control& control) {
    focusRequest = &control;
    // Rises even when the same control is asked for again, which focusRequest alone could not
    // show.
    ++focusRevision;
}

MenuItem& Form::menuItem(const std::string& itemName) {
    if (MenuItem* m = findMenuItem(itemName)) return *m;
    throw std::logic_error("the design has no menu item " + itemName);
}

void Form::Close() {
    // Tested before modal, so closing the main form terminates the application even during a modal
    // showing.
    if (this == app_.mainForm()) {
        app_.Terminate();
    } else if (modal) {
        // Leaves the form visible for now; ShowModal hides it once runModal has returned.
        modalResult = ModalResult::Cancel;
    } else {
        visible = false;
    }
}

ModalResult Form::ShowModal() {
    // Must come before runModal, which serves events until a result is set: a Cancel left from an
    // earlier showing would count as the end of this one. If the application is terminated before
    // a result is set, None is returned.
    modalResult = ModalResult::None;
    visible = true;
    modal = true;
    app_.desktop().runModal(*this);
    modal = false;
    visible = false;
    return modalResult;
}

void Form::ShowMessage(const std::string& text) const { app_.ShowMessage(text); }

void Form::ShowInformation(const std::string& text, bool keepLines) const { app_.ShowInformation(text, keepLines); }

}  // namespace toravell
