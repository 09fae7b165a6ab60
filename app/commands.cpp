#include "app/commands.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/cache_index.h"
#include "forms/application.h"
#include "platform/console.h"
#include "transfer/install.h"

namespace toravell {

namespace {

void printLine(const Output& output, Stream stream, const std::string& text) { output(stream, text + kLineEnd); }

std::string withFullStop(std::string text) {
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

// Hands each listed map of the working folder's index to `onMap`, in its order;
// `restart` runs when a read starts over. False, with "No maps in your Cache"
// said, when there is no readable index.
bool readListedMaps(const Output& output, const std::function<void()>& restart,
                    const std::function<void(const IndexLine&)>& onMap) {
    const IndexRead read = readCacheIndex(restart, [&](std::string_view line) {
        const IndexLine l = examineIndexLine(line);
        if (l.listed) onMap(l);
        return true;
    });
    if (read == IndexRead::Read) return true;
    printLine(output, Stream::Err, "No maps in your Cache");
    return false;
}

}  // namespace

int listMapsCommand(const Output& output) {
    // Printed only once the read is whole: a read that starts over takes back
    // what it gave, and printed lines cannot be. Kept in blocks, not one growing
    // text: copying and faulting in ever larger buffers would cost more than the
    // listing itself.
    constexpr std::size_t kBlock = 64 << 10;
    std::vector<std::string> blocks;
    const auto add = [&](std::string_view text) {
        if (blocks.empty() || blocks.back().size() + text.size() > kBlock) blocks.emplace_back().reserve(kBlock);
        blocks.back().append(text);
    };
    const bool read = readListedMaps(output, [&] { blocks.clear(); }, [&](const IndexLine& l) {
        add(l.mapName);
        add(kLineEnd);
    });
    if (!read) return 1;
    for (const std::string& block : blocks) output(Stream::Out, block);
    return 0;
}

int installCommand(const CommandLine& command, const Output& output) {
    std::vector<CachedMap> listed;
    const bool all = command.mode == CommandLine::Mode::InstallAll;
    if (!readListedMaps(output, [&] { listed.clear(); },
                        [&](const IndexLine& l) { listed.push_back({std::string(l.mapName), std::string(l.key)}); }))
        return all ? 0 : 1;  // nothing to install is no failure of a scheduled run
    if (all && listed.empty()) {
        printLine(output, Stream::Err, "No maps in your Cache");
        return 0;
    }

    std::vector<CachedMap> chosen;
    std::vector<std::string> missing;
    if (command.mode == CommandLine::Mode::InstallAll) {
        chosen = listed;
    } else {
        for (const CachedMap& map : listed)
            if (std::find(command.names.begin(), command.names.end(), map.mapName) != command.names.end())
                chosen.push_back(map);
        for (const std::string& name : command.names) {
            const bool found = std::any_of(listed.begin(), listed.end(), [&](const CachedMap& m) { return m.mapName == name; });
            if (!found && std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
        }
    }

    InstallReport report;
    try {
        // A map asked for but not in the index is a failure too: the cache stays.
        report = installMaps(chosen, command.emptyAfter && missing.empty(), emptyCacheFiles, all);
    } catch (const std::exception& e) {
        printLine(output, Stream::Err, errorBoxText(e.what()));
        return 1;
    }

    std::size_t installed = 0, skipped = 0;
    for (const MapOutcome& o : report.outcomes) {
        if (o.skipped) {
            ++skipped;
            printLine(output, Stream::Out, "Skipped " + o.mapName + ": " + withFullStop(o.status.reason));
        } else if (o.status.ok) {
            ++installed;
            printLine(output, Stream::Out, "Installed " + o.mapName + " as " + o.destination);
        } else {
            printLine(output, Stream::Out, "Not installed " + o.mapName + ": " + withFullStop(o.status.reason));
        }
    }
    for (const std::string& name : missing) printLine(output, Stream::Out, "Not installed " + name + ": It is not in Cache.ini.");
    const EmptyReport* emptying = report.emptying ? &*report.emptying : nullptr;
    if (emptying)
        for (const StayedFile& f : emptying->stayed)
            printLine(output, Stream::Out, "Stayed in the Cache folder " + f.name + ": " + withFullStop(f.reason));
    if (emptying && emptying->trashed > 0)
        printLine(output, Stream::Out, "Moved " + std::to_string(emptying->trashed) +
                                           " files to the trash: cache files of maps that are not installed, and the "
                                           "ini files with them.");
    std::string summary = "Installed " + std::to_string(installed) + " of " +
                          std::to_string(report.outcomes.size() - skipped + missing.size()) + " maps.";
    if (skipped > 0) summary += " Skipped " + std::to_string(skipped) + " whose cache files are gone.";
    if (command.emptyAfter)
        summary += !emptying            ? " The Cache folder was kept."
                   : emptying->emptied() ? " The Cache folder was emptied."
                                         : " The Cache folder was not emptied: some files stayed in it.";
    printLine(output, Stream::Out, summary);
    const bool stayed = emptying && !emptying->emptied();
    return installed + skipped == report.outcomes.size() && missing.empty() && !stayed ? 0 : 1;
}

}  // namespace toravell
