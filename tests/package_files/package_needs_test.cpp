// Following a map's needs through packages in a real folder, found by a lookup
// as the install code will find them: chains, cycles, shared and missing
// packages, script packages, names in another case, files that are no package.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "package_files/package_needs.h"
#include "package_files/package_reader.h"
#include "package_files/package_writer.h"
#include "working_folder.h"

namespace toravell {
namespace {

using Strings = std::vector<std::string>;

// Each test works in a folder on disk that find searches, while lookups counts what the walk asks
// for. The fixture object lives for one whole test, so a test that runs several cases has to reset
// both itself.
class PackageNeeds : public testkit::WorkingFolder {
protected:
    // Finds a package in the working folder by its name, ignoring case and extension.
    std::optional<FoundPackage> find(const std::string& name) {
        // Counted before the search, so a name that finds nothing counts too. The key is the name
        // exactly as asked: "S" and "s" would get separate counts.
        ++lookups[name];
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            const std::string file = entry.path().filename().string();
            // The stem drops the extension, so "Scripts" finds Scripts.u and "DM-Map" finds
            // DM-Map.ut3. Directory order is unspecified and the first match wins, so no case
            // should put two files with the same stem in the folder.
            if (!samePackageName(entry.path().stem().string(), name)) continue;
            // Nothing here asks for a regular file: a folder such as Dir.upk is returned too, and
            // the walk is then expected to call it unreadable, not missing.
            return FoundPackage{FileSource::open(absolute(file)), file};
        }
        return std::nullopt;
    }

    // One line per package reached: its name, what became of it, where it was.
    static Strings describe(const std::vector<NeededPackage>& walk) {
        Strings lines;
        for (const NeededPackage& p : walk) {
            switch (p.state) {
            case NeededPackage::State::Missing: lines.push_back(p.name + " missing"); break;
            case NeededPackage::State::Unreadable: lines.push_back(p.name + " unreadable in " + p.where + ": " + p.reason); break;
            case NeededPackage::State::Read:
                lines.push_back(p.name + " read from " + p.where + ((p.flags & kPackageContainsScript) ? ", script" : ""));
                break;
            }
        }
        return lines;
    }

    std::map<std::string, int> lookups;
};

// The cases fill this by position, so the order of the members matters: {"Scripts.u", {"Core"},
// kPackageContainsScript} sets name, needs and flags.
struct File {
    std::string name;
    Strings needs;
    std::uint32_t flags = 0;
    std::string bytes;    // instead of a package
    bool folder = false;  // a folder of that name instead
};

// The expected lists also fix the order: the map's own needs first, then those of each package in
// turn. With the map needing A and Lost, and A needing Gone and B, the walk gives A, Lost, Gone,
// B; B's own need of Gone adds nothing.
TEST_F(PackageNeeds, FollowsEveryPackageOnceAndEndsCycles) {
    struct Case {
        const char* name;
        std::vector<File> files;
        Strings mapNeeds;
        Strings reached;
    };
    const std::string notAPackage = "the file is not a package: it does not start with the package tag";
    const Case cases[] = {
        {"a chain",
         {{"A.upk", {"B"}}, {"B.upk", {"C"}}, {"C.upk", {}}},
         {"A"},
         {"A read from A.upk", "B read from B.upk", "C read from C.upk"}},
        {"a cycle", {{"A.upk", {"B"}}, {"B.upk", {"A"}}}, {"A"}, {"A read from A.upk", "B read from B.upk"}},
        {"a package needing the map back", {{"A.upk", {"DM-Map"}}, {"DM-Map.ut3", {"A"}}}, {"A"}, {"A read from A.upk"}},
        {"a package needing itself", {{"A.upk", {"A"}}}, {"A"}, {"A read from A.upk"}},
        {"a shared package",
         {{"A.upk", {"S"}}, {"B.upk", {"S"}}, {"S.upk", {}}},
         {"A", "B"},
         {"A read from A.upk", "B read from B.upk", "S read from S.upk"}},
        {"missing packages",
         {{"A.upk", {"Gone", "B"}}, {"B.upk", {"Gone"}}},
         {"A", "Lost"},
         {"A read from A.upk", "Lost missing", "Gone missing", "B read from B.upk"}},
        {"a script package",
         {{"A.upk", {"Scripts"}}, {"Scripts.u", {"Core"}, kPackageContainsScript}},
         {"A"},
         {"A read from A.upk", "Scripts read from Scripts.u, script", "Core missing"}},
        {"names in other cases",
         {{"A.upk", {"SHARED"}}, {"Shared.upk", {"a"}}},
         {"A", "shared"},
         {"A read from A.upk", "shared read from Shared.upk"}},
        {"a file that is no package",
         {{"A.upk", {"Bad"}}, {"Bad.upk", {}, 0, std::string(100, 'x')}},
         {"A"},
         {"A read from A.upk", "Bad unreadable in Bad.upk: " + notAPackage}},
        {"a folder that has a package's name",
         {{"A.upk", {"Dir"}}, {"Dir.upk", {}, 0, "", true}},
         {"A"},
         {"A read from A.upk", "Dir unreadable in Dir.upk: the file cannot be opened"}},
        {"nothing needed", {{"A.upk", {}}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // Without this, A would reach a count of 2 in the second case.
        lookups.clear();
        for (const File& f : c.files) {
            // The folder flag wins over bytes, and empty bytes ask for a real package built from
            // needs and flags, so a File cannot describe an empty file.
            if (f.folder)
                makeFolder(f.name);
            else
                write(f.name, f.bytes.empty() ? testkit::writePackage(testkit::packageNeeding(f.needs, f.flags)).bytes : f.bytes);
        }
        const std::vector<NeededPackage> walk =
            followNeeds("DM-Map", c.mapNeeds, [&](const std::string& name) { return find(name); });
        EXPECT_EQ(describe(walk), c.reached);
        // S, needed by both A and B, must be asked for once, and so must Gone, though its lookup
        // found nothing.
        for (const auto& [name, count] : lookups) EXPECT_EQ(count, 1) << name << " looked up again";
    }
}

TEST_F(PackageNeeds, TellsTheNeedsOfEachPackageRead) {
    write("A.upk", testkit::writePackage(testkit::packageNeeding({"B", "C"}, 0)).bytes);
    write("B.upk", testkit::writePackage(testkit::packageNeeding({"C"}, 0)).bytes);
    const std::vector<NeededPackage> walk = followNeeds("DM-Map", {"A"}, [&](const std::string& name) { return find(name); });
    ASSERT_EQ(walk.size(), 3u);
    EXPECT_EQ(walk[0].needs, (Strings{"B", "C"}));
    EXPECT_EQ(walk[1].needs, Strings{"C"});
    // C.upk is not written in this test, so C is a missing package; it still has its entry in the
    // walk, with no needs.
    EXPECT_TRUE(walk[2].needs.empty());
}

}  // namespace
}  // namespace toravell
