#include "app/toravell.h"

#include "app/tform1.h"
#include "config/tform2.h"

namespace toravell {

void startToravell(Application& app) {
    app.title = "Toravell";
    app.createForm<TForm1>();
    app.createForm<TForm2>();
}

int runToravell(Desktop& desktop) {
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
