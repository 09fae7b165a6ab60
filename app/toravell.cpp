#include "app/toravell.h"

#include "app/tform1.h"
#include "config/tform2.h"
#include "platform/automation.h"

namespace toravell {

void startToravell(Application& app) {
    app.title = "Toravell";
    app.createForm<TForm1>();
    app.createForm<TForm2>();
}

int runToravell(Desktop& desktop) {
    // The shell's automation objects need the GUI thread in an apartment.
    AutomationSession com;
    Application app(desktop);
    try {
        startToravell(app);
        app.run();
    } catch (...) {
        // An error before the loop ends the program once it is shown.
        app.showCurrentError();
    }
    return 0;
}

}  // namespace toravell
