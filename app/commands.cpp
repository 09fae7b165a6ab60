#include "app/commands.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/cache_folder.h"
#include "catalogue/cache_index.h"
#include "catalogue/map_needs.h"
#include "config/settings_file.h"
#include "forms/application.h"
#include "platform/console/console.h"
#include "translation/translation.h"
#include "transfer/install.h"
#include "transfer/file_names.h"
#include "transfer/installed_maps.h"

namespace toravell {

namespace {

bool printLine(const Output& output, Stream stream, const std::string& text) { return output(stream, text + kLineEnd); }

// "No maps in your Cache", with which Cache folder this run worked in, or that
// none was found and where the search looked: a script's log must tell which
// folder "no maps" is about.
std::string noMapsText(IndexRead read) {
    const std::string here = absoluteFolder(".");
    if (isCacheFolder("."))
        return fill(read == IndexRead::Missing ? tr("No maps in your Cache (%1 has no Cache.ini)")
                                               : tr("No maps in your Cache (%1: its Cache.ini cannot be read)"),
                    here);
    const std::optional<std::vector<std::string>> searched = searchedDocumentsFolders();
    if (!searched) return fill(tr("No maps in your Cache (no Cache folder was found: %1 is not one)"), here);
    if (searched->empty())
        return fill(tr("No maps in your Cache (no Cache folder was found: %1 is not one, and no Documents folder was "
                       "found to look in)"),
                    here);
    constexpr std::size_t kShown = 3;
    std::string folders;
    for (std::size_t i = 0; i < searched->size() && i < kShown; ++i) folders += (i ? "; " : "") + (*searched)[i];
    if (searched->size() > kShown) {
        const std::size_t more = searched->size() - kShown;
        // TRANSLATORS: %1 lists three folders; %2 counts the others (at least one).
        folders = fill(trn("%1 or %2 more Documents folders", "%1 or %2 more Documents folders", more), folders, more);
    }
    const std::string game = std::string("My Games") + kFolderSeparator + "Unreal Tournament 3";
    // TRANSLATORS: %1 is the working folder, %2 the Documents folders searched,
    // %3 the game's folder in them ("My Games\Unreal Tournament 3").
    return fill(tr("No maps in your Cache (no Cache folder was found: %1 is not one, nor is there one in %2 (under "
                   "%3))"),
                here, folders, game);
}

// Hands each listed map of the working folder's index to `onMap`, in its order,
// and the names of the other lines to `onOther`; `restart` runs when a read
// starts over. False, with "No maps in your Cache" and where said, when there
// is no readable index.
bool readListedMaps(const Output& output, const std::function<void()>& restart,
                    const std::function<void(const IndexLine&)>& onMap,
                    const std::function<void(const IndexLine&)>& onOther = nullptr) {
    std::size_t nulLine = 0;
    const IndexRead read = readCacheIndex(restart, [&](std::string_view line) {
        const IndexLine l = examineIndexLine(line);
        if (l.listed) onMap(l);
        else if (onOther && l.equals != IndexLine::npos) onOther(l);
        return true;
    }, &nulLine);
    if (read == IndexRead::Read) {
        // The maps after it are not listed, and emptying keeps the index.
        if (nulLine != 0) printLine(output, Stream::Err, nulInIndexText(nulLine));
        return true;
    }
    printLine(output, Stream::Err, noMapsText(read));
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
    std::string nameBuffer;
    const std::string_view lineEnd = kLineEnd;
    const bool read = readListedMaps(output, [&] { blocks.clear(); }, [&](const IndexLine& l) {
        add(utf8FromIndex(l.mapName, nameBuffer));
        add(lineEnd);
    });
    if (!read) return 1;
    for (const std::string& block : blocks)
        if (!output(Stream::Out, block)) return 1;
    return 0;
}

int needsCommand(const CommandLine& command, const Output& output) {
    const std::string& asked = command.names.front();
    const std::string folder = customMapsFolderIfSet().value_or("");
    // The map's cache file, by its name in the index as the system matches file names.
    std::string mapName = asked;
    std::optional<std::string> mapFile;
    std::string keyBuffer, nameBuffer;
    readCacheIndex([&] { mapFile.reset(); }, [&](std::string_view line) {
        const IndexLine l = examineIndexLine(line);
        if (!l.listed || mapFile) return true;
        const IndexNames names = decodedNames(l, keyBuffer, nameBuffer);
        if (!sameFileName(names.mapName, asked)) return true;
        if ((mapFile = PackageFinder::cacheFile(std::string(names.key)))) mapName = names.mapName;
        return true;
    });
    // Else the map as installed.
    if (!mapFile && !folder.empty() && isPlainFileName(asked))
        findEntryNamed(folder, mapFileName(asked), [&](const std::string& entry) {
            if (entryKind(folder + kFolderSeparator + entry) != EntryKind::File) return false;
            mapFile = folder + kFolderSeparator + entry;
            return true;
        });
    if (!mapFile) {
        printLine(output, Stream::Err,
                  "toravell: " + fill(tr("%1 is neither in the Cache folder nor in the custom maps folder."), asked));
        return 1;
    }
    const MapNeeds needs = findMapNeeds(*mapFile, mapName, PackageFinder(folder));
    if (!needs.ok) {
        // TRANSLATORS: %1 is a file; %2 the reader's reason, in English.
        printLine(output, Stream::Err,
                  "toravell: " + fill(tr("%1 cannot be read as a package: %2"), baseName(*mapFile),
                                      withFullStop(needs.reason)));
        return 1;
    }
    std::string lines;
    for (const MapNeed& need : needs.needs) {
        // Words for scripts: never translated.
        lines += need.name + "\t";
        switch (need.where) {
            case MapNeed::Where::Cache: lines += "cache " + need.file; break;
            case MapNeed::Where::Installed: lines += "installed " + need.file; break;
            case MapNeed::Where::Absent: lines += "absent"; break;
        }
        lines += kLineEnd;
    }
    if (!output(Stream::Out, lines)) return 1;
    // What could not be followed further is said, but the map was read: still a result.
    for (const MapNeed& need : needs.needs)
        if (need.where != MapNeed::Where::Absent && !need.readable)
            printLine(output, Stream::Err,
                      "toravell: " + fill(tr("%1 cannot be read as a package: %2"), need.file, withFullStop(need.reason)));
    return 0;
}

namespace {

// The error an install raised, as a script's log should read it: what is wrong,
// where, and what to do.
void printInstallError(const Output& output, const std::exception& e) {
    const std::string here = absoluteFolder(".");
    const std::optional<std::string> settings = readWholeFile(kSettingsFileName, ShareMode::ReadWrite);
    if (!holdsFile(".", kSettingsFileName)) {
        printLine(output, Stream::Err, errorBoxText(e.what()));
        printLine(output, Stream::Err,
                  fill(tr("The custom maps folder is not set up yet for the Cache folder %1: start Toravell, choose "
                          "the folder in Configuration > Options and click Save."),
                       here));
    } else if (settings && settings->find_first_not_of("\r\n") == std::string::npos) {
        // The window's own texts say nothing of a settings file that is empty.
        printLine(output, Stream::Err,
                  fill(tr("The settings file %1 in %2 is empty: choose the custom maps folder in Configuration > "
                          "Options."),
                       kSettingsFileName, here));
    } else {
        printLine(output, Stream::Err, errorBoxText(e.what()));
    }
}

// A line on a terminal that tells how far the work got, rewritten in place at
// most ten times a second.
class ProgressLine {
public:
    ProgressLine(const Output& output, bool shown) : output_(output), shown_(shown) {}
    ~ProgressLine() { clear(); }

    void show(std::size_t done, std::size_t total, std::string_view current) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        // TRANSLATORS: the map at hand (%3) is the %1st of %2.
        std::string line = fill(tr("%1 of %2: %3"), done + 1, total, current);
        if (line.size() > 70) {
            // Cut between two letters, never inside one.
            std::size_t cut = 67;
            while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            line = line.substr(0, cut) + "...";
        }
        output_(Stream::Err, "\r" + line + std::string(width_ > line.size() ? width_ - line.size() : 0, ' '));
        width_ = line.size();
    }
    // Before any other line, so that it is not written over.
    void clear() {
        if (width_ == 0) return;
        output_(Stream::Err, "\r" + std::string(width_, ' ') + "\r");
        width_ = 0;
    }

private:
    const Output& output_;
    bool shown_;
    std::size_t width_ = 0;
    std::chrono::steady_clock::time_point last_{};
};

// The results of an install, written in blocks rather than a line at a time (a
// write for each of thousands of maps costs more than the copy of a small one);
// what is waiting goes out before any problem is told, so the two keep their order.
class Results {
public:
    explicit Results(const Output& output) : output_(output) {}
    ~Results() { flush(); }
    void line(Stream stream, const std::string& text) {
        if (stream == Stream::Err) {
            flush();
            printLine(output_, Stream::Err, text);
            return;
        }
        waiting_ += text;
        waiting_ += kLineEnd;
        if (waiting_.size() >= (64 << 10)) flush();
    }
    void flush() {
        if (!waiting_.empty()) output_(Stream::Out, waiting_);
        waiting_.clear();
    }

private:
    const Output& output_;
    std::string waiting_;
};

}  // namespace

int installCommand(const CommandLine& command, const Output& output, bool progress) {
    std::vector<CachedMap> listed;
    const bool all = command.mode == CommandLine::Mode::InstallAll;
    std::vector<std::string> unlisted;  // names in the index of no listed game type
    std::string keyBuffer, nameBuffer;
    if (!readListedMaps(output, [&] { listed.clear(), unlisted.clear(); },
                        [&](const IndexLine& l) {
                            const IndexNames names = decodedNames(l, keyBuffer, nameBuffer);
                            listed.push_back({std::string(names.mapName), std::string(names.key)});
                        },
                        [&](const IndexLine& l) { unlisted.emplace_back(utf8FromIndex(l.mapName, nameBuffer)); }))
        return 1;  // no Cache folder, or no index: a schedule must see that it works on nothing
    if (all && listed.empty()) {
        printLine(output, Stream::Err, fill(tr("No maps in your Cache (%1 lists none)"), absoluteFolder(".")));
        return 0;
    }

    std::vector<CachedMap> chosen;
    std::vector<std::string> missing;
    if (command.mode == CommandLine::Mode::InstallAll) {
        chosen = listed;
    } else {
        // A name is matched as the system matches file names: on Windows
        // "dm-arena" is the map that installs as DM-Arena.ut3.
        const auto asked = [&](const std::string& mapName) {
            return std::any_of(command.names.begin(), command.names.end(),
                               [&](const std::string& name) { return sameFileName(name, mapName); });
        };
        for (const CachedMap& map : listed)
            if (asked(map.mapName)) chosen.push_back(map);
        for (const std::string& name : command.names) {
            const auto same = [&](const std::string& other) { return sameFileName(other, name); };
            const bool found =
                std::any_of(listed.begin(), listed.end(), [&](const CachedMap& m) { return same(m.mapName); });
            if (!found && std::none_of(missing.begin(), missing.end(), same)) missing.push_back(name);
        }
    }

    InstallReport report;
    const InterruptWatch interrupt;
    ProgressLine line(output, progress);
    const WorkSteps work{[&](std::size_t done, std::size_t total, std::string_view current) {
                             line.show(done, total, current);
                         },
                         [&] { return interrupt.requested(); }};
    try {
        // A map asked for but not in the index is a failure too: the cache stays.
        report = installMaps(chosen, {.emptyAfter = command.emptyAfter && missing.empty(), .skipMissing = all}, work);
    } catch (const std::exception& e) {
        line.clear();
        printInstallError(output, e);
        return 1;
    }
    line.clear();

    Results results(output);
    std::size_t installed = 0, already = 0, skipped = 0, older = 0;
    for (const MapOutcome& o : report.outcomes) {
        switch (o.result) {
            case MapResult::Skipped:
                ++skipped;
                results.line(Stream::Out, fill(tr("Skipped %1: %2"), o.mapName, withFullStop(o.reason)));
                break;
            case MapResult::Installed:
                ++installed;
                results.line(Stream::Out,
                             fill(o.replacedToTrash ? tr("Installed %1 as %2 (the older file of that name is in "
                                                         "the trash)")
                                                    : tr("Installed %1 as %2"),
                                  o.mapName, o.destination));
                break;
            case MapResult::AlreadyInstalled:
                ++already;
                results.line(Stream::Out, fill(tr("Already installed %1 as %2"), o.mapName, o.destination));
                break;
            case MapResult::NotInstalled:
                results.line(Stream::Err, fill(tr("Not installed %1: %2"), o.mapName, withFullStop(o.reason)));
                break;
            case MapResult::OlderVersion:
                ++older;
                // TRANSLATORS: %2 is the older version's cache file, "<key>.uxx".
                results.line(Stream::Out, fill(tr("Passed over an older version of %1 (%2)."), o.mapName, o.reason));
                break;
        }
    }
    // The packages after the maps, as the maps are reported.
    std::size_t packages = 0;
    for (const PackageOutcome& p : report.packages) {
        if (p.ok()) ++packages;
        if (p.result == PackageResult::Installed)
            results.line(Stream::Out, fill(p.replacedToTrash ? tr("Installed the package %1 as %2 (the older file of "
                                                                  "that name is in the trash)")
                                                             : tr("Installed the package %1 as %2"),
                                           p.packageName, p.destination));
        else if (p.result == PackageResult::AlreadyInstalled)
            results.line(Stream::Out, fill(tr("Already installed the package %1 as %2"), p.packageName, p.destination));
        else
            results.line(Stream::Err, packageProblemText(p));
    }
    for (const std::string& name : missing) {
        const bool inIndex = std::any_of(unlisted.begin(), unlisted.end(),
                                         [&](const std::string& other) { return sameFileName(other, name); });
        results.line(Stream::Err, fill(tr("Not installed %1: %2"), name,
                                       inIndex ? tr("Its game type is not DM, WAR, CTF or VCTF.")
                                               : tr("It is not in Cache.ini.")));
    }
    const EmptyReport* emptying = report.emptying ? &*report.emptying : nullptr;
    if (emptying) {
        for (const StayedFile& f : emptying->stayed)
            results.line(Stream::Err, fill(tr("Stayed in the Cache folder %1: %2"), f.name, withFullStop(f.reason)));
        results.line(Stream::Out, emptyCountsText(*emptying));
    }
    const bool stopped = report.stopped || (emptying && emptying->stopped);
    const std::size_t asked = chosen.size() - skipped - older + missing.size();
    // The count asked for decides the noun: "Installed 2 of 3 maps."
    std::string summary =
        already == 0
            ? fill(trn("Installed %1 of %2 map.", "Installed %1 of %2 maps.", asked), installed + already, asked)
            // TRANSLATORS: %3 is "(%1 was installed already)" or "(%1 were installed already)".
            : fill(trn("Installed %1 of %2 map %3.", "Installed %1 of %2 maps %3.", asked), installed + already, asked,
                   fill(trn("(%1 was installed already)", "(%1 were installed already)", already), already));
    if (packages > 0)
        summary += " " + alsoInstalledText(packages);
    if (skipped > 0)
        summary += " " + fill(trn("Skipped %1 map whose cache file is gone.",
                                  "Skipped %1 maps whose cache files are gone.", skipped),
                              skipped);
    if (older > 0)
        summary += " " + fill(trn("Passed over %1 older version of a map.", "Passed over %1 older versions of maps.", older),
                              older);
    if (command.emptyAfter)
        summary += " " + (!emptying            ? tr("The Cache folder was kept.")
                          : emptying->emptied() ? tr("The Cache folder was emptied.")
                          : emptying->stopped   ? tr("The Cache folder was not emptied: it was stopped.")
                                                : tr("The Cache folder was not emptied: some files stayed in it."));
    results.line(Stream::Out, summary);
    results.flush();
    if (stopped) {
        printLine(output, Stream::Err,
                  report.stopped ? tr("Stopped by an interrupt: the maps after these were not installed.")
                                 : tr("Stopped by an interrupt while emptying the Cache folder."));
        return kInterruptedExitCode;
    }
    const bool stayed = emptying && !emptying->emptied();
    return report.allInstalled() && missing.empty() && !stayed ? 0 : 1;
}

}  // namespace toravell
