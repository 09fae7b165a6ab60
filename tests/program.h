// The program started in a temporary Cache folder, as the entry point starts it,
// with the scripted desktop and a user at the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "app/toravell.h"
#include "config/tform2.h"
#include "platform/automation/automation.h"
#include "scripted_desktop.h"
#include "working_folder.h"

namespace toravell::testkit {

class Program {
public:
    Program() { startToravell(app); }
    AutomationSession com;  // as the entry point holds it
    ScriptedDesktop desktop;
    Application app{desktop};
    User user{app};
    TForm1& form1() const { return app.form<TForm1>(); }
    TForm2& form2() const { return app.form<TForm2>(); }
};

class ProgramTest : public WorkingFolder {
protected:
    explicit ProgramTest(const std::string& layout = "UTGame/Cache") : WorkingFolder(layout) {}
    // Starts the program in the working folder as it is now.
    Program& start() {
        program_ = std::make_unique<Program>();
        return *program_;
    }
    Program& program() const { return *program_; }
    TForm1& form1() const { return program_->form1(); }
    TForm2& form2() const { return program_->form2(); }
    User& user() const { return program_->user; }
    std::vector<Box>& boxes() const { return program_->desktop.boxes; }

    std::vector<std::string> mapList() const {
        std::vector<std::string> texts;
        for (std::string_view text : form1().CheckListBox4.texts()) texts.emplace_back(text);
        return texts;
    }
    std::vector<std::string> keyList() const {
        return {form1().ListBox9.items().begin(), form1().ListBox9.items().end()};
    }

private:
    std::unique_ptr<Program> program_;
};

}  // namespace toravell::testkit
