// A scripted stand-in for the shell's object model: a namespace of folders and
// items, answering calls by member name as late binding does, recording every
// call and counting the objects alive so tests can see that all were released.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/automation.h"

namespace toravell::testkit {

class ScriptedShell {
public:
    std::vector<std::string> controlPanel;    // names of the Control Panel's items
    std::vector<std::string> scheduledTasks;  // names of the items in every "Scheduled Tasks" folder
    std::vector<std::string> verbs = {"&Open"};
    std::vector<std::string> omitted;          // members no object knows, e.g. "GetFolder"
    std::vector<std::string> nullAnswers;      // calls answered with a null object, e.g. "NameSpace"
    bool creationFails = false;
    bool taskScheduler = false;  // the Task Scheduler 2.0 service, "Schedule.Service", is there
    bool taskSchedulerConsole = false;  // and the system folder holds its console, taskschd.msc

    std::vector<std::string> calls;  // "Item(2)", "Name", "InvokeVerb(&Open)", ...
    int alive = 0;                   // objects not yet released
    int created = 0;

    // The factory the Configuration window is given.
    AutomationFactory factory();

    // Which items were opened as folders and which had a verb run, by place:
    // "panel 2" is item 2 of the Control Panel, "tasks 0" item 0 of a Scheduled Tasks folder.
    std::vector<std::string> openedFolders;
    std::vector<std::string> invokedOn;
    std::vector<std::string> shellExecuted;  // the files the shell was asked to open

private:
    using Member = std::function<Variant(const std::vector<Variant>&)>;
    ObjectRef object(std::map<std::string, Member> members);
    ObjectRef folder(const std::vector<std::string>& names, const std::string& place);
    ObjectRef items(const std::vector<std::string>& names, const std::string& place);
    ObjectRef item(const std::string& name, const std::string& where);
    ObjectRef systemFolder();
};

}  // namespace toravell::testkit
