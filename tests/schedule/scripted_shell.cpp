/*
 * Builds a fake shell object tree from maps of member names to lambdas, each map wrapped in a
 * `Scripted` object. A call enters through `invoke`, which logs it, applies the shell's failure
 * settings and then runs the lambda. The lambdas build the next object down: from `NameSpace` to a
 * folder, its items, one item and its verbs. Settings and records live in the one `ScriptedShell`,
 * which the objects and the factory reach by reference or `this`, so it must outlive them.
 */
#include "schedule/scripted_shell.h"

#include <algorithm>

namespace toravell::testkit {

namespace {

class Scripted : public AutomationObject {
public:
    using Member = std::function<Variant(const std::vector<Variant>&)>;
    Scripted(ScriptedShell& shell, std::map<std::string, Member> members)
        : shell_(shell), members_(std::move(members)) {
        // `alive` falls again in the destructor but `created` does not, so 0 alive with `created`
        // above 0 shows that objects were made and released.
        ++shell_.alive;
        ++shell_.created;
    }
    ~Scripted() override { --shell_.alive; }

    Variant invoke(const std::string& member, CallKind kind, const std::vector<Variant>& arguments) override {
        std::string call = member;
        if (kind == CallKind::Method) {
            call += "(";
            for (std::size_t i = 0; i < arguments.size(); ++i) call += (i ? "," : "") + arguments[i].toText();
            call += ")";
        }
        // Logged before the checks below, so a call that then throws or gets a null answer is
        // recorded too.
        shell_.calls.push_back(call);
        const bool omitted = std::count(shell_.omitted.begin(), shell_.omitted.end(), member) > 0;
        auto found = members_.find(member);
        if (omitted || found == members_.end()) throw AutomationError(unknownMemberText(member));
        // Properties are read, methods called: the wrong kind is an unknown member.
        const bool isProperty = member == "Count" || member == "Name" || member == "GetFolder";
        // `Count` read as a property gives true on both sides and passes; `Items` read as one
        // gives false and true, and throws. A new property has to join the list above, or reading
        // it fails.
        if (isProperty != (kind == CallKind::PropertyGet)) throw AutomationError(unknownMemberText(member));
        // This replaces the lambda, so its side effects are skipped as well: with "GetFolder"
        // listed, `openedFolders` gains nothing.
        if (std::count(shell_.nullAnswers.begin(), shell_.nullAnswers.end(), member)) return Variant(ObjectRef());
        return found->second(arguments);
    }

private:
    ScriptedShell& shell_;
    std::map<std::string, Member> members_;
};

}  // namespace

ObjectRef ScriptedShell::object(std::map<std::string, Member> members) {
    return std::make_shared<Scripted>(*this, std::move(members));
}

ObjectRef ScriptedShell::item(const std::string& name, const std::string& where) {
    return object({
        {"Name", [name](auto&) { return Variant(name); }},
        {"GetFolder",
         [this, where](auto&) {
             openedFolders.push_back(where);
             return Variant(folder(scheduledTasks, "tasks"));
         }},
        {"Verbs",
         [this](auto&) {
             // `verbs` is read from the shell at each call, so a later change by the test shows,
             // whereas a folder copies its item names when it is made.
             return Variant(object({{"Count", [this](auto&) { return Variant(std::int32_t(verbs.size())); }},
                                    {"Item", [this](const std::vector<Variant>& a) {
                                         // `at` throws `std::out_of_range` for an index past the
                                         // end, and for -1 too, which the cast turns into a huge
                                         // number.
                                         const std::string name = verbs.at(static_cast<std::size_t>(a.at(0).toInteger()));
                                         return Variant(object({{"Name", [name](auto&) { return Variant(name); }}}));
                                     }}}));
         }},
        {"InvokeVerb",
         [this, where](auto&) {
             invokedOn.push_back(where);
             return Variant();
         }},
    });
}

ObjectRef ScriptedShell::items(const std::vector<std::string>& names, const std::string& place) {
    return object({
        {"Count", [names](auto&) { return Variant(std::int32_t(names.size())); }},
        {"Item",
         [this, names, place](const std::vector<Variant>& a) {
             const auto i = static_cast<std::size_t>(a.at(0).toInteger());
             return Variant(item(names.at(i), place + " " + std::to_string(i)));
         }},
    });
}

ObjectRef ScriptedShell::folder(const std::vector<std::string>& names, const std::string& place) {
    return object({{"Items", [this, names, place](auto&) { return Variant(items(names, place)); }}});
}

ObjectRef ScriptedShell::systemFolder() {
    return object({{"ParseName", [this](const std::vector<Variant>& a) {
                        if (!taskSchedulerConsole || a.at(0).toText() != "taskschd.msc") return Variant();
                        // An object without members: its presence is the whole answer, and any
                        // call on it throws.
                        return Variant(object({}));
                    }}});
}

AutomationFactory ScriptedShell::factory() {
    return [this](const std::string& progId) -> ObjectRef {
        calls.push_back("create " + progId);
        // Settled before `creationFails` is looked at, so this id depends on `taskScheduler`
        // alone.
        if (progId == "Schedule.Service") {
            if (!taskScheduler) throw AutomationError("Invalid class string");
            return object({});
        }
        if (creationFails) throw AutomationError("OLE error 800401f3");
        return object({{"NameSpace",
                        [this](const std::vector<Variant>& a) {
                            if (a.at(0).toInteger() == 37) return Variant(systemFolder());
                            if (a.at(0).toInteger() != 3) return Variant();
                            return Variant(folder(controlPanel, "panel"));
                        }},
                       {"ShellExecute", [this](const std::vector<Variant>& a) {
                            shellExecuted.push_back(a.at(0).toText());
                            return Variant();
                        }}});
    };
}

}  // namespace toravell::testkit
