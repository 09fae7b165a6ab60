#include "schedule/scheduled_task_launcher.h"

#include <string>

#include "config/tform2.h"
#include "forms/error.h"

namespace toravell {

namespace {

constexpr std::int32_t kControlPanel = 3;  // the shell's special-folder number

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

}  // namespace toravell

namespace toravell {

void TForm2::BitBtn3Click() {
    if (!createAutomationObject)
        throw Error(
            "Scheduling uses the Windows Task Scheduler, which this system does not have. "
            "Here, cron or a systemd timer can start Toravell.");
    if (OpenAddScheduledTaskWizard(createAutomationObject) == WizardLaunch::NoScheduledTasks) {
        ShowMessage("Impossible! There are no any Scheduled Tasks folder");
        app().Terminate();
    }
}

}  // namespace toravell
