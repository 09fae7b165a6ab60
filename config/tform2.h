// The Configuration window: the custom maps folder, its help text, and the
// button that opens the scheduled-task wizard.
#pragma once

#include "forms/application.h"
#include "forms/form.h"
#include "platform/automation/automation.h"

namespace toravell {

class TForm2 : public Form {
public:
    explicit TForm2(Application& app);

    Label& Label1;
    Edit& Edit1;  // the folder field
    Button& Button1;
    BitBtn& BitBtn2;  // close
    GroupBox& GroupBox1;
    BitBtn& BitBtn3;  // schedule
    RichEdit& RichEdit1;
    BitBtn& BitBtn1;  // save
    Button& Button2;  // shown while no Cache folder is known: chooses one

    // How the schedule button reaches the shell's objects; empty where the system
    // has none.
    AutomationFactory createAutomationObject = systemAutomationFactory();

    // What Button2 runs: the main window's Configuration > Cache folder...
    Handler chooseCacheFolder;

    void FormCreate();
    // The working folder changed: the field shows the new Cache folder's
    // custom maps folder, or keeps a folder picked but not saved where that
    // one has none.
    void CacheFolderChanged();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    // Puts a folder in the field, whole in its tooltip.
    void showFolder(const std::string& text);
    // Button2 shows exactly while no Cache folder is known.
    void showWhetherCacheFolderKnown();
    // Where "Change" opens the folder browser.
    std::string browserStartFolder() const;
};

extern const FormDesign kForm2Design;
// The help text's design, with the example path of the custom maps folder as %1.
extern const char* const kForm2HelpText;

}  // namespace toravell
