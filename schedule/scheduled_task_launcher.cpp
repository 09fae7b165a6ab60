#include "schedule/scheduled_task_launcher.h"

#include <string>

#include "config/tform2.h"
#include "forms/error.h"
#include "platform/files/files.h"
#include "platform/places/places.h"
#include "translation/translation.h"

namespace toravell {

namespace {

constexpr std::int32_t kControlPanel = 3;  // the shell's special-folder numbers
constexpr std::int32_t kSystemFolder = 37;
constexpr const char* kTaskSchedulerConsole = "taskschd.msc";

// The object a call answered with, or null: the shell may answer with no object,
// and nothing is ever called through that.
ObjectRef objectOf(const Variant& answer) { return answer.isEmpty() ? nullptr : answer.object(); }

// The index of the first item named exactly `name`, or -1.
std::int32_t indexOf(AutomationObject& items, const std::string& name) {
    const std::int32_t count = items.get("Count").toInteger();
    for (std::int32_t i = 0; i < count; ++i) {
        const ObjectRef item = objectOf(items.call("Item", {i}));
        if (item && item->get("Name").toText() == name) return i;
    }
    return -1;
}

// The first item named exactly `name`, fetched anew, or null.
ObjectRef findItem(AutomationObject& items, const std::string& name) {
    const std::int32_t index = indexOf(items, name);
    return index < 0 ? nullptr : objectOf(items.call("Item", {index}));
}

}  // namespace

WizardLaunch OpenAddScheduledTaskWizard(const AutomationFactory& create) {
    const ObjectRef shell = create("Shell.Application");
    const ObjectRef controlPanel = objectOf(shell->call("NameSpace", {kControlPanel}));
    const ObjectRef panelItems = controlPanel ? objectOf(controlPanel->call("Items")) : nullptr;
    const ObjectRef scheduledTasks = panelItems ? findItem(*panelItems, "Scheduled Tasks") : nullptr;
    if (!scheduledTasks) return WizardLaunch::NoScheduledTasks;

    const ObjectRef tasksFolder = objectOf(scheduledTasks->get("GetFolder"));
    const ObjectRef tasksItems = tasksFolder ? objectOf(tasksFolder->call("Items")) : nullptr;
    const std::int32_t wizardIndex = tasksItems ? indexOf(*tasksItems, "Add Scheduled Task") : -1;
    if (wizardIndex < 0) return WizardLaunch::NoWizardItem;

    // The item is fetched anew for each use, as the shell hands out fresh objects.
    const ObjectRef wizard = objectOf(tasksItems->call("Item", {wizardIndex}));
    const ObjectRef verbs = wizard ? objectOf(wizard->call("Verbs")) : nullptr;
    const ObjectRef firstVerb = verbs ? objectOf(verbs->call("Item", {0})) : nullptr;
    if (!firstVerb) return WizardLaunch::NoWizardItem;
    const std::string verbName = firstVerb->get("Name").toText();
    const ObjectRef sameWizard = objectOf(tasksItems->call("Item", {wizardIndex}));
    if (!sameWizard) return WizardLaunch::NoWizardItem;
    sameWizard->call("InvokeVerb", {verbName});
    return WizardLaunch::Opened;
}

bool OpenTaskScheduler(const AutomationFactory& create) {
    try {
        create("Schedule.Service");  // only asked whether it exists
    } catch (const AutomationError&) {
        return false;
    }
    const ObjectRef shell = create("Shell.Application");
    // The console is a file of the system folder. Wine has the service, but not
    // the console: opening it there would do nothing at all.
    const ObjectRef system = objectOf(shell->call("NameSpace", {kSystemFolder}));
    const ObjectRef console = system ? objectOf(system->call("ParseName", {kTaskSchedulerConsole})) : nullptr;
    if (!console) return false;
    shell->call("ShellExecute", {kTaskSchedulerConsole});
    return true;
}

namespace {

std::string replaced(const std::string& text, char c, const std::string& with) {
    std::string out;
    for (char t : text) t == c ? out += with : out += t;
    return out;
}

// A word for the shell in a crontab line: single quotes, and cron's "%" escaped.
std::string cronWord(const std::string& text) {
    return replaced("'" + replaced(text, '\'', "'\\''") + "'", '%', "\\%");
}

// A word for a systemd unit's ExecStart=: double quotes, with its escapes and
// its "%" and "$" doubled.
std::string systemdWord(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '%' || c == '$') out += c;
        out += c;
    }
    return '"' + out + '"';
}

}  // namespace

std::string schedulingElsewhereText(const std::string& program, const std::string& cacheFolder) {
    // The lines to copy stay as they are in every language: only the words around them are translated.
    const std::string cronLine =
        "0 * * * * " + cronWord(program) + " --cache " + cronWord(cacheFolder) + " --install-all";
    const std::string service = "[Service]\n"
                                "Type=oneshot\n"
                                "ExecStart=" + systemdWord(program) + " --cache " + systemdWord(cacheFolder) +
                                " --install-all";
    const std::string timer = "[Timer]\n"
                              "OnCalendar=hourly\n"
                              "Persistent=true\n"
                              "[Install]\n"
                              "WantedBy=timers.target";
    // TRANSLATORS: the help of the Schedule button where Windows' Task
    // Scheduler is missing (Linux). %1 and %7 are commands, %3 and %5 file
    // names, %2, %4 and %6 lines to copy into files: keep each on a line of its own.
    return fill(tr("Scheduling uses the Windows Task Scheduler, which this system does not have.\n"
                   "Here, cron or a systemd timer can install the maps of this Cache folder.\n"
                   "\n"
                   "For cron, add this line with \"%1\" (every hour):\n"
                   "%2\n"
                   "\n"
                   "For a systemd timer, write %3:\n"
                   "%4\n"
                   "\n"
                   "and %5:\n"
                   "%6\n"
                   "\n"
                   "then run \"%7\"."),
                "crontab -e", cronLine, "~/.config/systemd/user/toravell.service", service,
                "~/.config/systemd/user/toravell.timer", timer, "systemctl --user enable --now toravell.timer");
}

}  // namespace toravell

namespace toravell {

void TForm2::BitBtn3Click() {
    if (!createAutomationObject) {
        const std::string program = programFile();
        // The lines are copied into files as they stand: none may wrap in a path.
        return ShowInformation(schedulingElsewhereText(program.empty() ? "toravell" : program, absoluteFolder(".")),
                               true);
    }
    if (OpenAddScheduledTaskWizard(createAutomationObject) != WizardLaunch::NoScheduledTasks) return;
    if (OpenTaskScheduler(createAutomationObject)) return;
    ShowMessage(tr("Impossible! There are no any Scheduled Tasks folder"));
    app().Terminate();
}

}  // namespace toravell
