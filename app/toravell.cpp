#include "app/toravell.h"

#include "app/command_line.h"
#include "app/commands.h"
#include "app/tform1.h"
#include "catalogue/cache_folder.h"
#include "config/remembered_cache_folder.h"
#include "config/tform2.h"
#include "platform/automation/automation.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "translation/translation.h"

namespace toravell {

namespace {

constexpr const char* kTitle = "Toravell";

// Works in the Cache folder: the one asked for, else the working folder when it
// is one, else the one the user chose in the window before, else the game's own
// where it keeps it; true unless the one asked for is no folder.
bool enterCacheFolder(const CommandLine& command) {
    if (command.cacheFolder) return changeFolder(*command.cacheFolder);
    if (!isCacheFolder(".")) {
        // Started from a menu or by a double click: the working folder is any.
        // A remembered folder counts only while the one rule still holds for it.
        if (const std::optional<std::string> chosen = rememberedCacheFolder();
            chosen && isCacheFolder(*chosen) && changeFolder(*chosen))
            return true;
        if (const std::optional<std::string> found = findGameCacheFolder()) changeFolder(*found);
    }
    return true;
}

// Why the folder given with --cache cannot be worked in.
std::string notAFolderText(const std::string& folder) {
    const FolderProblem problem = folderProblem(folder);
    switch (problem.kind) {
        case FolderProblem::Kind::Missing:
            return fill(tr("%1 does not exist, so it cannot be the Cache folder."), folder);
        case FolderProblem::Kind::NotAFolder:
            return fill(tr("%1 is not a folder, so it cannot be the Cache folder."), folder);
        case FolderProblem::Kind::CannotOpen: break;
    }
    if (problem.reason.empty()) return fill(tr("%1 cannot be opened, so it cannot be the Cache folder."), folder);
    // TRANSLATORS: %2 is the system's reason, in its own words.
    return fill(tr("%1 cannot be opened (%2), so it cannot be the Cache folder."), folder, problem.reason);
}

// A text with the system's line ends.
std::string withLineEnds(const std::string& lines) {
    std::string text;
    for (char c : lines) c == '\n' ? text += kLineEnd : text += c;
    return text;
}

int runCommandLine(const std::vector<std::string>& arguments, Desktop& (*desktop)(), const Output& output,
                   bool (*terminal)(Stream)) {
    using Mode = CommandLine::Mode;
    const CommandLine command = parseCommandLine(arguments);
    switch (command.mode) {
        case Mode::Wrong:
            output(Stream::Err, withLineEnds("toravell: " + command.problem + "\n" + usageText() +
                                             fill(tr("Try \"%1\" for more."), "toravell --help") + "\n"));
            return 2;
        case Mode::Help: output(Stream::Out, withLineEnds(helpText())); return 0;
        case Mode::Version: output(Stream::Out, std::string(kTitle) + " " TORAVELL_VERSION + kLineEnd); return 0;
        default: break;
    }

    if (!enterCacheFolder(command)) {
        const std::string problem = notAFolderText(*command.cacheFolder);
        if (command.mode == Mode::Windows && command.plainCacheFolder) {
            Application app(desktop());
            app.title = kTitle;
            app.showError(problem);
        } else {
            output(Stream::Err, "toravell: " + problem + kLineEnd);
        }
        return 2;
    }

    if (command.mode == Mode::Windows) return runToravell(desktop());
    prepareCommandLineRun();
    // A script that names a folder means that one: a mistyped line (UTGame for
    // UTGame/Cache) must fail, not report that it found nothing to do.
    if (command.cacheFolder && !isCacheFolder(".")) {
        // TRANSLATORS: %1 is the sentence that says which folder is not the Cache folder.
        output(Stream::Err, "toravell: " + fill(tr("%1, so nothing was done."), notTheCacheFolderText(".")) + kLineEnd);
        return 2;
    }
    if (command.mode == Mode::List) return listMapsCommand(output);
    if (command.mode == Mode::Needs) return needsCommand(command, output);
    return installCommand(command, output, terminal != nullptr && terminal(Stream::Err));
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments, Desktop& (*desktop)(), const Output& output,
               bool (*terminal)(Stream)) {
    // Results that did not reach standard output (a full disk, a closed pipe)
    // are a failure a script must see; nothing more is written after one.
    bool outputFailed = false;
    const Output checked = [&](Stream stream, std::string_view text) {
        if (stream != Stream::Out) return output(stream, text);
        outputFailed = outputFailed || !output(stream, text);
        return !outputFailed;
    };
    const int code = runCommandLine(arguments, desktop, checked, terminal);
    if (!outputFailed) return code;
    // A reader that went away (`toravell --list | head -1`) wanted no more: no word of it.
    if (!readerWentAway(Stream::Out))
        output(Stream::Err, "toravell: " + tr("the results could not be written to standard output.") + kLineEnd);
    return code == 0 ? 1 : code;
}

void startToravell(Application& app) {
    app.title = kTitle;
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
