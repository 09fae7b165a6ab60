// Installing the packages each map needs with it, and emptying the Cache folder
// of them afterwards: packages written by the tests, in every stored form, in a
// real Cache folder and custom maps folder.
#include <gtest/gtest.h>

#include <set>

#include "package_files/package_reader.h"
#include "package_files/package_writer.h"
#include "platform/files/files.h"
#include "platform/trash/trash.h"
#include "program.h"
#include "transfer/install.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using testkit::Compression;
using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

std::string package(const Strings& needs, std::uint32_t flags = 0, Compression compression = Compression::None) {
    testkit::PackageSpec spec = testkit::packageNeeding(needs, flags);
    spec.compression = compression;
    return testkit::writePackage(spec).bytes;
}

// A package that ends inside its name table.
std::string truncatedPackage() {
    const testkit::WrittenPackage p = testkit::writePackage(testkit::packageNeeding({"Core"}, 0));
    return p.bytes.substr(0, p.nameCountAt + 100);
}

// A package whose summary claims more imports than its header holds.
std::string lyingPackage() {
    testkit::WrittenPackage p = testkit::writePackage(testkit::packageNeeding({"Core"}, 0));
    // 1 << 28 is 268,435,456 imports. It is written over the true count in place, so the file
    // keeps its length and the count is the only thing wrong with it.
    testkit::putInt32(p.bytes, p.importCountAt, 1 << 28);
    return p.bytes;
}

// One line per package outcome: name, result, file and the first map that needs it.
Strings describe(const std::vector<PackageOutcome>& packages) {
    Strings lines;
    for (const PackageOutcome& p : packages) {
        // The result is used as an index, so these texts must stand in the order of
        // PackageResult's values.
        static const char* const results[] = {"installed", "already installed", "not in the cache", "unreadable",
                                              "not installed"};
        // A package without a destination leaves the file name empty, hence the two spaces in
        // "Gone not in the cache  for DM-Foo". An unreadable one shows its cache file instead.
        lines.push_back(p.packageName + " " + results[static_cast<int>(p.result)] + " " + baseName(p.destination) +
                        " for " + p.mapName);
    }
    return lines;
}

// Each test starts with a full Cache folder in root and an empty custom maps folder below it. The
// bytes written stay in cache, so a test can still compare them once the files are gone.
class PackageInstall : public testkit::ProgramTest {
protected:
    void SetUp() override {
        // Some tests compare the whole content of the trash, so what an earlier test left there
        // has to go first.
        testkit::emptyTrash();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        writeCache(Compression::Zlib);
    }
    // DM-Foo needs a chain with a script package, a cycle that reaches a
    // lying package, one the index names that is gone, a truncated one and the
    // game's own Core; CTF-Bar needs two of the same.
    void writeCache(Compression mapCompression) {
        // A line ties the stem of a cache file to a name: m1=DM-Foo is m1.uxx. There is no g1.uxx
        // below, so the index knows Gone and the folder lacks it. Core has no line, and no outcome
        // is expected for it.
        write("Cache.ini",
              "[Cache]\r\nm1=DM-Foo\r\nm2=CTF-Bar\r\nt1=FooTex\r\ns1=Shared\r\nu1=FooScript\r\ng1=Gone\r\n"
              "b1=Broken\r\nl1=Liar\r\nc1=CycleA\r\nc2=CycleB\r\n");
        // FooTex leads to CycleA, CycleA to CycleB, and CycleB back to CycleA and on to Liar, so a
        // walk that forgot what it had seen would not end. CTF-Bar asks for "shared" in small
        // letters, which must still match Shared.
        cache = {
            {"m1.uxx", package({"FooTex", "Core", "Gone", "Broken"}, kPackageContainsMap, mapCompression)},
            {"m2.uxx", package({"shared", "Gone"}, kPackageContainsMap, Compression::Lzo)},
            {"t1.uxx", package({"Shared", "FooScript", "CycleA"})},
            {"s1.uxx", package({}, 0, Compression::Lzo)},
            {"u1.uxx", package({"Core"}, kPackageContainsScript, Compression::Zlib)},
            {"b1.uxx", truncatedPackage()},
            {"l1.uxx", lyingPackage()},
            {"c1.uxx", package({"CycleB"})},
            {"c2.uxx", package({"CycleA", "Liar"})},
        };
        for (const auto& [name, bytes] : cache) write(name, bytes);
    }
    // What the custom maps folder holds when both maps and what they need are installed.
    Tree installed() const {
        // The extension follows the flags: .ut3 for a map, .u for a script package, .upk for the
        // rest. Gone, Broken and Liar are absent because nothing of theirs may be copied.
        return {{"DM-Foo.ut3", cache.at("m1.uxx")}, {"CTF-Bar.ut3", cache.at("m2.uxx")},
                {"FooTex.upk", cache.at("t1.uxx")}, {"Shared.upk", cache.at("s1.uxx")},
                {"FooScript.u", cache.at("u1.uxx")}, {"CycleA.upk", cache.at("c1.uxx")},
                {"CycleB.upk", cache.at("c2.uxx")}};
    }
    const std::vector<CachedMap> maps{{"DM-Foo", "m1"}, {"CTF-Bar", "m2"}};
    Tree cache;
};

TEST_F(PackageInstall, InstallsWhatEachMapNeedsOnceAndReportsWhatIsMissing) {
    for (const Compression c : {Compression::None, Compression::Zlib, Compression::Lzo}) {
        SCOPED_TRACE(static_cast<int>(c));
        // Otherwise the second round would find the first round's packages in place and report
        // them as already installed. The install also has to make the folder again.
        std::filesystem::remove_all(root / "CustomMaps");
        writeCache(c);
        const InstallReport report = installMaps(maps, {});
        // This speaks of the maps alone: it holds although Gone, Broken and Liar are missing.
        EXPECT_TRUE(report.allInstalled());
        EXPECT_EQ(tree("CustomMaps"), installed());
        // The order is breadth first: DM-Foo's own needs (FooTex, Gone, Broken), then those of
        // FooTex (Shared, FooScript, CycleA), then CycleB, then Liar. CTF-Bar comes after all of
        // these, so Shared and Gone appear once, under DM-Foo.
        EXPECT_EQ(describe(report.packages), (Strings{
                                                 "FooTex installed FooTex.upk for DM-Foo",
                                                 "Gone not in the cache  for DM-Foo",
                                                 "Broken unreadable b1.uxx for DM-Foo",
                                                 "Shared installed Shared.upk for DM-Foo",
                                                 "FooScript installed FooScript.u for DM-Foo",
                                                 "CycleA installed CycleA.upk for DM-Foo",
                                                 "CycleB installed CycleB.upk for DM-Foo",
                                                 "Liar unreadable l1.uxx for DM-Foo",
                                             }));
        const std::string text = packagesText(report);
        // rfind from position 0 tests for a prefix. The five are FooTex, Shared, FooScript, CycleA
        // and CycleB. The comparison stops at the bracket, which leaves the wording of the reason
        // open.
        EXPECT_EQ(text.rfind("Also installed 5 packages that these maps need.\n"
                             "DM-Foo needs Gone, which is not in the Cache folder.\n"
                             "DM-Foo needs Broken, whose cache file b1.uxx cannot be read as a package: the header (",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("\nDM-Foo needs Liar, whose cache file l1.uxx cannot be read as a package: the import count "),
                  std::string::npos)
            << text;
        // Every map and package that took its place, for emptying to rely on (in
        // the order of the batches, which depends on the clock: compared as a set).
        std::set<std::string> copied;
        for (const InstalledCopy& copy : report.copies) copied.insert(copy.key + " " + baseName(copy.destination));
        EXPECT_EQ(copied, (std::set<std::string>{"m1 DM-Foo.ut3", "m2 CTF-Bar.ut3", "t1 FooTex.upk", "s1 Shared.upk",
                                                 "u1 FooScript.u", "c1 CycleA.upk", "c2 CycleB.upk"}));
        // A set hides repeats, so the sizes are compared too: a file listed twice would make
        // copies longer than the seven entries.
        EXPECT_EQ(report.copies.size(), copied.size());
    }
}

TEST_F(PackageInstall, LeavesAPackageWithTheSameBytesAndTrashesAnotherVersionFirst) {
    write("CustomMaps/FooTex.upk", cache.at("t1.uxx"));
    write("CustomMaps/Shared.upk", "the player's own Shared");
    // Equal bytes could not reveal a rewrite with the same content, so the snapshots before and
    // after are compared.
    const std::optional<FileSnapshot> before = snapshotOf(absolute("CustomMaps/FooTex.upk"));
    const InstallReport report = installMaps({maps[0]}, {});
    EXPECT_EQ(snapshotOf(absolute("CustomMaps/FooTex.upk")), before);  // not even rewritten
    // These are places in the breadth-first list: 0 is FooTex, and 3 is Shared, after Gone and
    // Broken.
    EXPECT_EQ(report.packages[0].result, PackageResult::AlreadyInstalled);
    EXPECT_EQ(report.packages[3].result, PackageResult::Installed);
    EXPECT_TRUE(report.packages[3].replacedToTrash);
    EXPECT_EQ(read("CustomMaps/Shared.upk"), cache.at("s1.uxx"));
    if (testkit::canSeeTrash()) EXPECT_EQ(testkit::trashedFiles(), (Tree{{"Shared.upk", "the player's own Shared"}}));
    // Found installed counts as installed, as for maps.
    EXPECT_EQ(packagesText(report).rfind("Also installed 5 packages that these maps need.", 0), 0u);
}

TEST_F(PackageInstall, APackageThatCannotBeInstalledNeverStopsItsMap) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string outcome;
        std::string text;
    };
    // The lambdas run later, in the loop, once the folder has been cleared. In the first case the
    // index knows ..\Evil and x1.uxx is there, so only the name stands in the way. In the second
    // the old FooTex.upk differs from t1.uxx and would have to go to the trash first.
    const Case cases[] = {
        {"a name that is no file name",
         [&] {
             write("Cache.ini", "[Cache]\r\nm1=DM-Foo\r\nx1=..\\Evil\r\n");
             write("m1.uxx", package({"..\\Evil"}, kPackageContainsMap));
             write("x1.uxx", package({}));
         },
         "..\\Evil not installed  for DM-Foo",
         "DM-Foo needs ..\\Evil, which was not installed: Its name cannot be a file name."},
        {"a file of its name the trash does not take",
         [&] {
             write("Cache.ini", "[Cache]\r\nm1=DM-Foo\r\nt1=FooTex\r\n");
             write("m1.uxx", package({"FooTex"}, kPackageContainsMap));
             write("t1.uxx", package({}));
             write("CustomMaps/FooTex.upk", "the player's own");
             makeReadOnly("CustomMaps/FooTex.upk");
         },
         "FooTex not installed FooTex.upk for DM-Foo",
         "DM-Foo needs FooTex, which was not installed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also removes what SetUp wrote, so the path file and the folder must be made again
        // before arrange adds its files.
        clear();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        c.arrange();
        // It takes the place of the trash for this round and refuses every file, so the old
        // FooTex.upk cannot be moved away. It has to exist before installMaps is called.
        const TrashReplacement noTrash([](const std::string&) { return Status::failure("No trash here."); });
        const InstallReport report = installMaps({{"DM-Foo", "m1"}}, {});
        EXPECT_TRUE(report.allInstalled());
        EXPECT_EQ(read("CustomMaps/DM-Foo.ut3"), read("m1.uxx"));
        EXPECT_EQ(describe(report.packages), Strings{c.outcome});
        EXPECT_EQ(packagesText(report).rfind(c.text, 0), 0u) << packagesText(report);
        // Seen from CustomMaps, ..\Evil.upk would be Evil.upk in root. A file in base would be
        // just as wrong.
        EXPECT_FALSE(std::filesystem::exists(base / "Evil.upk"));
        EXPECT_FALSE(std::filesystem::exists(root / "Evil.upk"));
    }
}

TEST_F(PackageInstall, EmptyingDeletesTheInstalledPackagesAndTrashesTheRest) {
    // Read now, because emptying takes Cache.ini away and its bytes are looked for in the trash
    // below.
    const std::string index = read("Cache.ini");
    const InstallReport report = installMaps(maps, {.emptyAfter = true});
    ASSERT_TRUE(report.emptying);
    EXPECT_EQ(report.emptying->installedDeleted, 7u);  // two maps, five packages
    EXPECT_EQ(tree("CustomMaps"), installed());
    Tree left{{"CustomMaps", "<folder>"}, {"quillane.zq", absolute("CustomMaps") + "\r\n"}};
    for (const auto& [name, bytes] : installed()) left["CustomMaps/" + name] = bytes;
    EXPECT_TRUE(tree() == left);  // the Cache folder holds nothing more (no dump of the packages' bytes)
    // A cache file with an installed copy can be deleted for good. b1.uxx and l1.uxx have no such
    // copy, so they go to the trash together with the index.
    if (testkit::canSeeTrash())
        EXPECT_EQ(testkit::trashedFiles(),
                  (Tree{{"b1.uxx", cache.at("b1.uxx")}, {"l1.uxx", cache.at("l1.uxx")}, {"Cache.ini", index}}));
}

TEST_F(PackageInstall, EmptyingAloneDeletesOnlyPackagesInstalledWithTheSameBytes) {
    // No install runs here, so emptying has to find the copies itself, by name and by bytes. t1,
    // u1 and c1 match in both. s1 has its name there but with other bytes, and c2 and the two maps
    // have no file in the folder.
    write("CustomMaps/FooTex.upk", cache.at("t1.uxx"));
    write("CustomMaps/FooScript.u", cache.at("u1.uxx"));
    write("CustomMaps/Shared.upk", "another Shared");
    write("CustomMaps/CycleA.u", cache.at("c1.uxx"));  // a script package's name: installed all the same
    const EmptyReport emptied = emptyCacheFiles();
    EXPECT_EQ(emptied.installedDeleted, 3u);
    for (const char* gone : {"t1.uxx", "u1.uxx", "c1.uxx"}) EXPECT_FALSE(exists(gone)) << gone;
    if (!testkit::canSeeTrash()) return;
    const Tree trashed = testkit::trashedFiles();
    for (const char* kept : {"m1.uxx", "m2.uxx", "s1.uxx", "c2.uxx", "b1.uxx", "l1.uxx", "Cache.ini"})
        EXPECT_EQ(trashed.count(kept), 1u) << kept;
}

TEST_F(PackageInstall, TheWindowSaysWhatWasInstalledAndWhatIsMissing) {
    start();
    user().tick(form1().CheckListBox4, 0);
    user().click(form1().BitBtn1);
    // FooScript is needed by FooTex and not by DM-Foo itself, so this file shows that the window's
    // install follows needs through packages.
    EXPECT_EQ(tree("CustomMaps").count("FooScript.u"), 1u);
    ASSERT_EQ(boxes().size(), 1u);
    const std::string& text = boxes()[0].text;
    EXPECT_EQ(text.rfind("Successfully installed\nAlso installed 5 packages that these maps need.\n"
                         "DM-Foo needs Gone, which is not in the Cache folder.\nDM-Foo needs Broken, ",
                         0),
              0u)
        << text;
}

TEST_F(PackageInstall, TheMapListsHintSaysWhatEachMapNeedsAndWhereItIs) {
    // CycleB now exists only as an installed file. Liar is named by CycleB alone, so its line in
    // the hint shows that the needs of installed packages are read too.
    write("CustomMaps/CycleB.upk", cache.at("c2.uxx"));
    std::filesystem::remove(root / "c2.uxx");
    write("Cache.ini", read("Cache.ini") + "n1=DM-Plain\r\nx1=DM-NoPackage\r\n");
    // Neither Core nor Engine is in the index or the custom maps folder, so the hint names
    // neither.
    write("n1.uxx", package({"Core", "Engine"}, kPackageContainsMap));
    write("x1.uxx", "no package");
    start();
    ASSERT_EQ(mapList(), (Strings{"DM-Foo", "CTF-Bar", "DM-Plain", "DM-NoPackage"}));
    const auto& hint = form1().CheckListBox4.itemHint;
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint(0), "It needs these packages:\nFooTex: in the Cache folder\nGone: not in the Cache folder\n"
                       "Broken: cannot be read\nShared: in the Cache folder\nFooScript: in the Cache folder\n"
                       "CycleA: in the Cache folder\nCycleB: in the custom maps folder\nLiar: cannot be read");
    // The name appears as the map writes it, in small letters, although the index has Shared.
    EXPECT_EQ(hint(1), "It needs these packages:\nshared: in the Cache folder\nGone: not in the Cache folder");
    EXPECT_EQ(hint(2), "It needs no package from the Cache folder or the custom maps folder.");
    EXPECT_EQ(hint(3), "");  // as the install, which takes it to need nothing
    // The same hint had a text for this map a moment ago, so the empty answer shows that the
    // earlier one is not reused.
    std::filesystem::remove(root / "m2.uxx");
    EXPECT_EQ(hint(1), "");  // no map to read, nothing to say
}

}  // namespace
}  // namespace toravell
