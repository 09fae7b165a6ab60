// Opening the Windows "Add Scheduled Task" wizard by walking the shell's
// namespace through its automation object, by late binding.
#pragma once

#include "platform/automation.h"

namespace toravell {

enum class WizardLaunch {
    Opened,             // the wizard item's first verb was run
    NoWizardItem,       // the Scheduled Tasks folder has no "Add Scheduled Task"
    NoScheduledTasks,   // the Control Panel has no item named "Scheduled Tasks"
};

// Finds the Control Panel's "Scheduled Tasks" item, opens it as a folder, and runs
// the first verb of its "Add Scheduled Task" item. Names match exactly: case and
// spaces count, and the first match wins. Every object taken is released on
// return, also when a call raises.
WizardLaunch OpenAddScheduledTaskWizard(const AutomationFactory& create);

}  // namespace toravell
