// A window of the program: its design-time properties, its controls and its
// modal state. Headless: includes nothing but the standard library.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/design.h"

namespace toravell {

class Application;

enum class ModalResult { None, Ok, Cancel };

class Form {
public:
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::string name;
    std::string caption;
    int left = 0;
    int top = 0;
    FormPosition position = FormPosition::Designed;
    int clientWidth = 0;
    int clientHeight = 0;
    bool sizeable = false;
    BorderIcons borderIcons;
    Font font;
    std::vector<MenuItem> menu;
    std::vector<std::unique_ptr<Control>> controls;  // in creation order
    Handler onCreate;

    bool visible = false;
    bool modal = false;
    ModalResult modalResult = ModalResult::None;

    Application& app() const { return app_; }

    // Closes the window: the main window's close ends the program; a modal
    // showing ends with the result cancel.
    void Close();
    // Shows the window modally and returns when its showing ends.
    ModalResult ShowModal();

    Control* findControl(const std::string& controlName) const;
    // A menu item of the menu bar or of a control's context menu.
    MenuItem* findMenuItem(const std::string& itemName);
    // The control that Escape clicks now: marked cancel, shown and enabled; or null.
    Control* cancelControl() const;
    // The item that keys such as "Ctrl+A" choose anywhere in the window: of
    // the menu bar, or of the context menu of a control shown and enabled;
    // null when none.
    MenuItem* shortcut(const std::string& keys);

    // Asks for the keyboard focus on a control; the front end moves it there
    // when it next copies the form, if the control can take it then.
    void SetFocus(Control& control);
    Control* focusRequest = nullptr;
    std::uint64_t focusRevision = 0;

protected:
    Form(Application& app, const FormDesign& design);

    // The control of that name and kind, for binding a form class's members.
    template <class T>
    T& control(const std::string& controlName) const {
        if (auto* c = dynamic_cast<T*>(findControl(controlName))) return *c;
        throw std::logic_error("the design has no control " + controlName + " of that kind");
    }
    MenuItem& menuItem(const std::string& itemName);

    void ShowMessage(const std::string& text) const;
    void ShowInformation(const std::string& text, bool keepLines = false) const;

private:
    MenuItem buildMenu(const MenuDesign& design);
    Handler bind(EventMethod method);

    Application& app_;
};

}  // namespace toravell
