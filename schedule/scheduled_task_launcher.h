// Opening the Windows "Add Scheduled Task" wizard by walking the shell's
// namespace through its automation object, by late binding.
#pragma once

#include <string>

#include "platform/automation/automation.h"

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

// Windows since Vista has no "Scheduled Tasks" in its Control Panel but the Task
// Scheduler 2.0 service: where that service's object ("Schedule.Service") can be
// created, opens the Task Scheduler console (taskschd.msc) through the shell
// and returns true; false where there is no such service.
bool OpenTaskScheduler(const AutomationFactory& create);

// Where there is no Windows Task Scheduler at all: how cron or a systemd timer
// runs this program's install for this Cache folder, with each path quoted for
// the file it goes into.
std::string schedulingElsewhereText(const std::string& program, const std::string& cacheFolder);

}  // namespace toravell
