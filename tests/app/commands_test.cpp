// The command-line modes through the program's own start, on real folders: what
// they print, where, and the exit code; and that none of them opens a window.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/toravell.h"
#include "package_files/package_reader.h"
#include "package_files/package_writer.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "program.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using Strings = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

// Calls runProgram as the start of the program would, with a function that makes the desktop and
// one that takes the output, and checks exit code, both streams and the folders left behind. The
// fixture lays out a small Cache folder, run() collects an Outcome, and lines() builds the
// expected text. This pointer is set as soon as a run asks for the desktop, so TearDown can tell
// that none did; a test that wants a window has to set it back to null before it ends.
testkit::ScriptedDesktop* shownDesktop = nullptr;

// The desktop, made only when the windows are wanted.
Desktop& windowsDesktop() {
    // Made at the first call and kept until the process ends. Nothing here clears it, so boxes and
    // events of one windowed run may still be there for the next.
    static testkit::ScriptedDesktop desktop;
    shownDesktop = &desktop;
    return desktop;
}

// The streams are kept apart because the tests check which of the two a line went to; -1 is a code
// that none of them expects.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// A Cache folder with four packages, of which three are maps: Core-Thing has none of the prefixes
// DM, WAR, CTF and VCTF, so it is neither listed nor installed as a map. The tests change single
// files of it before they call run().
class CommandLineRuns : public testkit::WorkingFolder {
protected:
    void SetUp() override {
        shownDesktop = nullptr;
        testkit::emptyTrash();
        // The folder is named but not made: installing has to create it.
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        write("Cache.ini", "[Cache]\r\nk1=DM-One\r\nk2=Core-Thing\r\nk3=CTF-Two\r\nk4=WAR-Three\r\n");
        write("k1.uxx", "one");
        write("k2.uxx", "core");
        write("k3.uxx", "two");
        write("k4.uxx", "three");
    }
    // Runs after each test of the fixture, so no test needs its own check that the windows stayed
    // closed.
    void TearDown() override { EXPECT_EQ(shownDesktop, nullptr) << "a command-line mode opened the windows"; }

    Outcome run(const Strings& arguments) {
        Outcome r;
        // windowsDesktop is handed over uncalled: a mode that works without windows never
        // constructs the desktop. The writer's true means that the text was written; false is a
        // failed write, as FailsWhenItsResultsCannotBeWritten uses it.
        r.exitCode = runProgram(arguments, windowsDesktop, [&](Stream stream, std::string_view text) {
            (stream == Stream::Out ? r.out : r.err).append(text);
            return true;
        });
        return r;
    }
    // The last line gets its line end too, so the result equals a whole stream, and no texts at
    // all give an empty one.
    static std::string lines(const Strings& texts) {
        std::string joined;
        for (const std::string& t : texts) joined += t + kLineEnd;
        return joined;
    }
    const Tree cache{{"k1.uxx", "one"}, {"k2.uxx", "core"}, {"k3.uxx", "two"}, {"k4.uxx", "three"}};
    // Asks whether the files are there, not what they hold.
    bool cacheKept() const {
        for (const auto& [name, content] : cache)
            if (!exists(name)) return false;
        return exists("Cache.ini");
    }
};

TEST_F(CommandLineRuns, ListsTheMapsInIndexOrder) {
    const Outcome r = run({"--list"});
    EXPECT_EQ(r.exitCode, 0);
    // Index order, not the alphabet: CTF-Two stays behind DM-One. Core-Thing is left out without a
    // word on standard error.
    EXPECT_EQ(r.out, lines({"DM-One", "CTF-Two", "WAR-Three"}));
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandLineRuns, SaysWhereANulEndedTheIndexAndEmptyingKeepsIt) {
    using namespace std::string_literals;
    // The s suffix gives the string its full length; as a plain literal it would end at the NUL,
    // and the index would simply be short.
    write("Cache.ini", "[Cache]\r\nk1=DM-One\r\nk2=Core-Th\0ing\r\nk3=CTF-Two\r\nk4=WAR-Three\r\n"s);
    const std::string said = "Cache.ini holds a NUL byte at line 3: what follows was not read." + std::string(kLineEnd);
    const Outcome listed = run({"--list"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out, lines({"DM-One"}));
    EXPECT_EQ(listed.err, said);

    // The one map that was read is installed and its package deleted as usual. The index alone
    // could still tell what k3 and k4 are, so it is kept, and the exit code is not 0 although no
    // map failed.
    const Outcome emptied = run({"--install-all", "--empty"});
    EXPECT_EQ(read("CustomMaps/DM-One.ut3"), "one");
    EXPECT_FALSE(exists("k1.uxx"));
    // The maps it did not show are no installed maps' and the index is not whole: it stays.
    EXPECT_TRUE(exists("Cache.ini"));
    // Searched for rather than compared, since standard error holds further lines in this run.
    EXPECT_NE(emptied.err.find(said), std::string::npos) << emptied.err;
    EXPECT_NE(emptied.err.find("Stayed in the Cache folder Cache.ini: Cache.ini holds a NUL byte at line 3"),
              std::string::npos)
        << emptied.err;
    EXPECT_NE(emptied.exitCode, 0);
}

TEST_F(CommandLineRuns, ListsNothingWithoutAReadableIndex) {
    std::filesystem::remove(root / "Cache.ini");
    const Outcome r = run({"--list"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // The folder still counts as a Cache folder without its index; otherwise the text would be
    // that of the next test.
    EXPECT_EQ(r.err, lines({"No maps in your Cache (" + absoluteFolder(".") + " has no Cache.ini)"}));
}

// A run outside any Cache folder says that none was found, and where it looked.
TEST_F(CommandLineRuns, SaysWhichCacheFolderItWorkedInOrThatNoneWasFound) {
    makeFolder("elsewhere");
    std::filesystem::current_path(root / "elsewhere");
    const Outcome r = run({"--list"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const std::string start = "No maps in your Cache (no Cache folder was found: " + absoluteFolder(".") + " is not one";
    // rfind from position 0 finds the text at the very start or not at all. What follows, the
    // places searched, is left open.
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
}

TEST_F(CommandLineRuns, WorksInTheCacheFolderItIsGiven) {
    makeFolder("elsewhere");
    // Started from a folder that is no Cache folder, so the maps can be found through --cache
    // alone.
    std::filesystem::current_path(root / "elsewhere");
    const Outcome r = run({"--cache", root.string(), "--list"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, lines({"DM-One", "CTF-Two", "WAR-Three"}));
    // A folder that cannot be used is an error of the command line, code 2; a folder without an
    // index, as above, is a failed run, code 1.
    const struct {
        std::string folder, why;
    } wrong[] = {
        {absolute("Cache.ini"), "is not a folder"},
        {absolute("missing"), "does not exist"},
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.folder);
        const Outcome bad = run({"--list", "--cache=" + w.folder});
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(bad.err, "toravell: " + w.folder + " " + w.why + ", so it cannot be the Cache folder." + kLineEnd);
    }
}

TEST_F(CommandLineRuns, InstallsEveryMapAndEmptiesTheCacheWhenAsked) {
    const Outcome r = run({"--install-all", "--empty"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string maps = absolute("CustomMaps") + kFolderSeparator;
    // The counts of the deletion line add up to five files: k1, k3 and k4 are deleted, as their
    // maps are installed, and k2 and Cache.ini go to the trash.
    EXPECT_EQ(r.out, lines({"Installed DM-One as " + maps + "DM-One.ut3", "Installed CTF-Two as " + maps + "CTF-Two.ut3",
                            "Installed WAR-Three as " + maps + "WAR-Three.ut3",
                            "Deleted because installed: 3, moved to the trash: 2, kept: 0.",
                            "Installed 3 of 3 maps. The Cache folder was emptied."}));
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-One.ut3", "one"}, {"CTF-Two.ut3", "two"}, {"WAR-Three.ut3", "three"}}));
    // The settings file lies in the same folder and is left alone when it is emptied.
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", absolute("CustomMaps") + "\r\n"},
                            {"CustomMaps", "<folder>"},
                            {"CustomMaps/DM-One.ut3", "one"},
                            {"CustomMaps/CTF-Two.ut3", "two"},
                            {"CustomMaps/WAR-Three.ut3", "three"}}));
    // The package no map names is not destroyed: it is in the trash, with the index.
    if (testkit::canSeeTrash()) {
        // Where the trash cannot be looked into, the counts in the output above are the evidence
        // for these two files.
        EXPECT_EQ(testkit::trashedFiles()["k2.uxx"], "core");
        // Seven characters are the length of the section header, enough to know the index by.
        EXPECT_EQ(testkit::trashedFiles()["Cache.ini"].substr(0, 7), "[Cache]");
    }
}

TEST_F(CommandLineRuns, ReportsEachMapThatWasNotInstalledAndKeepsTheCache) {
    // The index still names CTF-Two, so its failure comes from the copy, not from the lookup.
    std::filesystem::remove(root / "k3.uxx");
    const Outcome r = run({"--install", "--empty", "CTF-Two", "DM-One", "DM-Nowhere", "Core-Thing"});
    EXPECT_EQ(r.exitCode, 1);
    const std::string maps = absolute("CustomMaps") + kFolderSeparator;
    // Results on standard output, failures on standard error: in index order,
    // then the names the index lacks; the copy's reason is the system's.
    EXPECT_EQ(r.out, lines({"Installed DM-One as " + maps + "DM-One.ut3",
                            "Installed 1 of 4 maps. The Cache folder was kept."}));
    // Core-Thing is in the index but is no map, so it is reported among the names the index lacks,
    // which keep the order of the command line: DM-Nowhere, then Core-Thing.
    const Strings failures = {"Not installed CTF-Two: ", "Not installed DM-Nowhere: It is not in Cache.ini.",
                              "Not installed Core-Thing: Its game type is not DM, WAR, CTF or VCTF."};
    std::size_t at = 0;
    for (const std::string& line : failures) {
        const std::size_t found = r.err.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in " << r.err;
        // Each search starts behind the last hit, which makes the order count. After a miss the
        // position stays, so the remaining lines are still checked from there.
        at = found == std::string::npos ? at : found + line.size();
    }
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-One.ut3", "one"}}));
    // One failed map is enough to keep the whole folder despite --empty, even k1.uxx, whose map
    // was installed.
    EXPECT_TRUE(exists("Cache.ini") && exists("k1.uxx") && exists("k4.uxx"));
}

// A key or a name of the index that is no plain file name: each problem in
// its own whole sentence, the key's apart from the name's.
TEST_F(CommandLineRuns, SaysWhyAKeyOrANameOfTheIndexCannotBeAFileName) {
    // The Windows rules are expected on every system, as the rows have no condition. In the rows
    // about names the key is k1, whose package exists, so nothing but the name can stop the
    // install.
    const struct {
        std::string line;  // of Cache.ini
        std::string map;
        std::string reason;
    } cases[] = {
        {"..=DM-Dots", "DM-Dots", "Its key in Cache.ini is \".\" or \"..\", which name folders."},
        {"k/1=DM-Slash", "DM-Slash", "Its key in Cache.ini holds a folder separator or a drive colon."},
        {"k\x01=DM-Control", "DM-Control", "Its key in Cache.ini holds a control character."},
        {"k?=DM-Question", "DM-Question",
         "Its key in Cache.ini holds a character that Windows does not allow in file names."},
        {"CON=DM-Console", "DM-Console", "Its key in Cache.ini is the name of a device on Windows, not of a file."},
        {"k1=DM-a\\b", "DM-a\\b", "Its name in Cache.ini holds a folder separator or a drive colon."},
        {"k1=DM-\x7F", "DM-\x7F", "Its name in Cache.ini holds a control character."},
        {"k1=DM-<b>", "DM-<b>", "Its name in Cache.ini holds a character that Windows does not allow in file names."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Replaces the whole index, so each row's map is the only one and the summary reads "0 of
        // 1 map".
        write("Cache.ini", "[Cache]\r\n" + c.line + "\r\n");
        const Outcome r = run({"--install-all"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, lines({"Not installed " + c.map + ": " + c.reason}));
        EXPECT_EQ(r.out, lines({"Installed 0 of 1 map."}));
    }
}

TEST_F(CommandLineRuns, StopsOnSettingsThatNameNoFolder) {
    // A sentence stands where the path should be. It is taken as no folder chosen, not as a folder
    // to create.
    write("quillane.zq", "Click Change and select the Custom Maps folder\r\n");
    const Outcome r = run({"--install-all", "--empty"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, lines({"No custom maps folder is set. Choose one in Configuration > Options."}));
    EXPECT_TRUE(cacheKept());
    // A missing or empty settings file: where, and what to do.
    std::filesystem::remove(root / "quillane.zq");
    // Three states of the settings have three messages: text that names no folder, no file at all,
    // and an empty file. The last two also name the Cache folder, since a run may have been
    // started in the wrong one.
    EXPECT_EQ(run({"--install-all"}).err,
              lines({"Cannot open file quillane.zq.", "The custom maps folder is not set up yet for the Cache folder " +
                                                          absoluteFolder(".") +
                                                          ": start Toravell, choose the folder in Configuration > "
                                                          "Options and click Save."}));
    write("quillane.zq", "");
    EXPECT_EQ(run({"--install-all"}).err,
              lines({"The settings file quillane.zq in " + absoluteFolder(".") +
                     " is empty: choose the custom maps folder in Configuration > Options."}));
}

TEST_F(CommandLineRuns, CountsMapsInTheSingularAndThePlural) {
    const struct {
        Strings arguments;
        std::string summary;
        // These files hold the same bytes as the packages of the cache, so the maps count as
        // installed already. They stay part of the total: with two in place and one copied it is
        // "3 of 3 maps (2 were installed already)".
        Tree installed;  // before the run
    } cases[] = {
        {{"--install", "DM-One"}, "Installed 1 of 1 map.", {}},
        {{"--install", "DM-Nowhere"}, "Installed 0 of 1 map.", {}},
        {{"--install", "DM-One", "CTF-Two"}, "Installed 2 of 2 maps.", {}},
        {{"--install", "DM-One"}, "Installed 1 of 1 map (1 was installed already).", {{"DM-One.ut3", "one"}}},
        {{"--install", "DM-One", "CTF-Two", "WAR-Three"}, "Installed 3 of 3 maps (2 were installed already).",
         {{"DM-One.ut3", "one"}, {"CTF-Two.ut3", "two"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        // The rows share one folder: DM-One from the first row would otherwise add "(1 was
        // installed already)" to the third.
        std::filesystem::remove_all(root / "CustomMaps");
        for (const auto& [name, content] : c.installed) write("CustomMaps/" + name, content);
        const Outcome r = run(c.arguments);
        EXPECT_NE(r.out.find(c.summary + kLineEnd), std::string::npos) << r.out;
    }
}

// A script must see results that never arrived: a full disk, a closed pipe.
TEST_F(CommandLineRuns, FailsWhenItsResultsCannotBeWritten) {
    for (const Strings& arguments : {Strings{"--list"}, Strings{"--install-all"}, Strings{"--help"}, Strings{"--version"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        std::string err;
        int writes = 0;
        // Standard output refuses each write while standard error takes it, so the program can
        // still say what went wrong. The counter goes up for the refused attempts.
        const int code = runProgram(arguments, windowsDesktop, [&](Stream stream, std::string_view text) {
            if (stream == Stream::Err) err.append(text);
            else ++writes;
            return stream == Stream::Err;
        });
        // Even --help and --version fail then, although they have nothing else to do.
        EXPECT_EQ(code, 1);
        EXPECT_EQ(writes, 1);  // nothing more is tried after a failed write
        EXPECT_NE(err.find("toravell: the results could not be written to standard output."), std::string::npos) << err;
    }
}

// A command line with anything beyond a plain --cache DIR is a script's: its
// problems never wait in a box for a click that never comes.
TEST_F(CommandLineRuns, ShowsNoBoxForAnythingButAPlainCacheFolder) {
    const std::string missing = absolute("missing");
    std::vector<Strings> cases = {{"--cache", missing, "--"}, {"--cache", missing, "--list"}};
    // The cut at a quote belongs to the Windows reading; elsewhere the quote would be part of the
    // folder's name and the message would differ.
    if (kWindowsQuoting) {
        // A copied folder path with its closing backslash, as Windows hands it over.
        cases.push_back({"--cache", missing + "\" --install-all"});
        // Nothing follows the quote, yet it makes the folder no longer plain, so the problem goes
        // to standard error and not into a box.
        cases.push_back({"--cache", missing + "\""});
    }
    for (const Strings& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const Outcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "toravell: " + missing + " does not exist, so it cannot be the Cache folder." + kLineEnd);
    }
    if (!kWindowsQuoting) return;
    // The copied path of an existing Cache folder just works.
    makeFolder("elsewhere");
    std::filesystem::current_path(root / "elsewhere");
    // The argument is cut at the quote into the folder and --list, so the maps are listed although
    // the run starts elsewhere.
    const Outcome r = run({"--cache", absolute(".") + "\" --list"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, lines({"DM-One", "CTF-Two", "WAR-Three"}));
}

TEST_F(CommandLineRuns, PrintsHelpVersionAndUsage) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: toravell [--cache DIR]", 0), 0u);
    // Joined with kLineEnd to check that the help, too, ends its lines as the system does.
    EXPECT_NE(help.out.find(std::string("  --install NAME  install the maps of these names") + kLineEnd), std::string::npos);
    // Every accepted form is named.
    for (const char* form : {"-h, --help", "--cache=DIR", "  --  ", "--version", "--empty", "--list", "--install-all", "--needs NAME"}) {
        EXPECT_NE(help.out.find(form), std::string::npos) << form;
    }
    // --help and --version win over whatever follows them.
    EXPECT_EQ(run({"--help", "--version"}).out, help.out);
    EXPECT_EQ(run({"--version", "--bogus"}).exitCode, 0);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("Toravell 1.0.0") + kLineEnd);
    // The valid --list before the unknown option is not carried out: standard output stays empty,
    // and usage errors give code 2.
    const Outcome wrong = run({"--list", "--bogus"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err,
              lines({"toravell: unknown option --bogus",
                     "Usage: toravell [--cache DIR] [--list | --install-all [--empty] | --install [--empty] [--] NAME... | "
                     "--needs [--] NAME]",
                     "Try \"toravell --help\" for more."}));
}

// The bytes of a package that needs the given ones. The flags say whether it contains a map or
// script; with 0 it claims neither.
std::string package(const Strings& needs, std::uint32_t flags = 0,
                    testkit::Compression compression = testkit::Compression::None) {
    testkit::PackageSpec spec = testkit::packageNeeding(needs, flags);
    spec.compression = compression;
    return testkit::writePackage(spec).bytes;
}

TEST_F(CommandLineRuns, NeedsPrintsEachPackageTheMapNeedsAndWhereItIs) {
    // DM-One needs FooTex, Core and Gone; FooTex needs shared, Scripts and Broken; Scripts needs
    // Core and Extra. g1 is in the index but has no file, so Gone is absent.
    write("Cache.ini", "[Cache]\r\nk1=DM-One\r\nk3=CTF-Two\r\nt1=FooTex\r\ns1=Shared\r\ng1=Gone\r\n");
    write("k1.uxx", package({"FooTex", "Core", "Gone"}, kPackageContainsMap, testkit::Compression::Zlib));
    write("t1.uxx", package({"shared", "Scripts", "Broken"}));
    // Shared needs FooTex, which needs it in turn: the walk has to remember what it has seen, or
    // it would never end.
    write("s1.uxx", package({"FooTex"}, 0, testkit::Compression::Lzo));
    write("CustomMaps/Scripts.u", package({"Core", "Extra"}, kPackageContainsScript));
    write("CustomMaps/Extra.upk", package({}));
    write("CustomMaps/Broken.upk", "no package");
    write("CustomMaps/DM-Installed.ut3", package({"FooTex"}, kPackageContainsMap));
    struct Case {
        Strings arguments;
        int exitCode;
        Strings out, err;
    };
    // The packages come level by level, each one once: first those the map names, then what these
    // need. Core, met again through Scripts, is not repeated. "shared" finds the index's Shared
    // whatever the case and is printed as the package that needs it spells it. An unreadable
    // Broken is still listed, and the run succeeds with a message; when the map itself cannot be
    // read, the run fails without a list.
    const Case cases[] = {
        {{"--needs", "DM-One"},
         0,
         {"FooTex\tcache t1.uxx", "Core\tabsent", "Gone\tabsent", "shared\tcache s1.uxx", "Scripts\tinstalled Scripts.u",
          "Broken\tinstalled Broken.upk", "Extra\tinstalled Extra.upk"},
         {"toravell: Broken.upk cannot be read as a package: the file ends inside its summary."}},
        {{"--needs", "--", "DM-Installed"},
         0,
         {"FooTex\tcache t1.uxx", "shared\tcache s1.uxx", "Scripts\tinstalled Scripts.u", "Broken\tinstalled Broken.upk",
          "Core\tabsent", "Extra\tinstalled Extra.upk"},
         {"toravell: Broken.upk cannot be read as a package: the file ends inside its summary."}},
        {{"--needs", "CTF-Two"}, 1, {}, {"toravell: k3.uxx cannot be read as a package: the file is too short to be a package."}},
        {{"--needs", "DM-Nowhere"},
         1,
         {},
         {"toravell: DM-Nowhere is neither in the Cache folder nor in the custom maps folder."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out.empty() ? "" : lines(c.out));
        EXPECT_EQ(r.err, lines(c.err));
    }
    // Nothing was touched.
    EXPECT_TRUE(exists("k1.uxx"));
    // FooTex was found in the cache and is still not installed: --needs reports and copies
    // nothing.
    EXPECT_FALSE(exists("CustomMaps/FooTex.upk"));
}

TEST_F(CommandLineRuns, InstallsEachMapWithThePackagesItNeedsAndNamesWhatIsMissing) {
    // Both maps need FooTex, one of them as "footex"; it is installed once, under the index's
    // spelling.
    write("Cache.ini", "[Cache]\r\nk1=DM-One\r\nk3=CTF-Two\r\nt1=FooTex\r\ng1=Gone\r\n");
    write("k1.uxx", package({"FooTex", "Gone", "Core"}, kPackageContainsMap, testkit::Compression::Lzo));
    write("k3.uxx", package({"footex"}, kPackageContainsMap));
    // The script flag decides the ending: the package becomes FooTex.u.
    write("t1.uxx", package({}, kPackageContainsScript));
    const std::string maps = absolute("CustomMaps") + kFolderSeparator;
    const Outcome r = run({"--install-all", "--empty"});
    // A needed package that is not there does not make the install fail: Gone is reported, and the
    // code stays 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Maps come before packages, and the last line counts the two apart. The three deleted files
    // are k1, k3 and t1.
    EXPECT_EQ(r.out, lines({"Installed DM-One as " + maps + "DM-One.ut3", "Installed CTF-Two as " + maps + "CTF-Two.ut3",
                            "Installed the package FooTex as " + maps + "FooTex.u",
                            "Deleted because installed: 3, moved to the trash: 3, kept: 0.",  // k2, k4 and the index
                            "Installed 2 of 2 maps. Also installed 1 package that these maps need. The Cache folder "
                            "was emptied."}));
    EXPECT_EQ(r.err, lines({"DM-One needs Gone, which is not in the Cache folder."}));
    // The contents are read back from the same files, so what this compares is which files remain.
    EXPECT_EQ(tree(), (Tree{{"CustomMaps", "<folder>"},
                            {"CustomMaps/DM-One.ut3", read("CustomMaps/DM-One.ut3")},
                            {"CustomMaps/CTF-Two.ut3", read("CustomMaps/CTF-Two.ut3")},
                            {"CustomMaps/FooTex.u", read("CustomMaps/FooTex.u")},
                            {"quillane.zq", absolute("CustomMaps") + "\r\n"}}));
}

TEST_F(CommandLineRuns, NeedsTakesOneMapName) {
    // No name, two names, a second mode, and --empty, which belongs to the installing modes.
    const std::vector<Strings> wrong = {{"--needs"}, {"--needs", "DM-One", "CTF-Two"}, {"--needs", "DM-One", "--list"},
                                        {"--needs", "DM-One", "--empty"}};
    for (const Strings& given : wrong) {
        SCOPED_TRACE(given.back());
        const Outcome r = run(given);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("toravell: ", 0), 0u);
    }
}

// How many bytes this process has read so far, where the system tells.
std::optional<long long> bytesRead() {
    // On Linux this file holds pairs of a name and a number, and rchar counts the bytes that read
    // calls returned, cached or not. Where it cannot be opened the loop does not run and the
    // answer is empty.
    std::ifstream io("/proc/self/io");
    for (std::string field; io >> field;) {
        long long value = 0;
        io >> value;
        if (field == "rchar:") return value;
    }
    return std::nullopt;
}

TEST_F(CommandLineRuns, NeedsReadsNoMoreOfABigMapThanItsHeader) {
    if (!bytesRead()) GTEST_SKIP() << "this system does not count the bytes a process reads";
    // Each form of compression is tried, since the names a package needs are read in a different
    // way when they are packed.
    for (const auto compression : {testkit::Compression::None, testkit::Compression::Zlib, testkit::Compression::Lzo}) {
        SCOPED_TRACE(static_cast<int>(compression));
        testkit::PackageSpec spec = testkit::packageNeeding({"FooTex"});
        spec.compression = compression;
        const testkit::WrittenPackage map = testkit::writePackage(spec);
        write("k1.uxx", map.bytes);
        // 100 MB of export data after it, never to be read (a sparse file: nothing to write).
        std::filesystem::resize_file(root / "k1.uxx", 100 << 20);
        // Taken after the map is written and just before the run, so the difference holds little
        // more than the run's own reading.
        const long long before = *bytesRead();
        const Outcome r = run({"--needs", "DM-One"});
        const long long read = *bytesRead() - before;
        EXPECT_EQ(r.out, lines({"FooTex\tabsent"}));
        // The header, and the index and the settings: a stream buffer refilled on each seek would pass this.
        EXPECT_LT(read, static_cast<long long>(map.headerSize) + (16 << 10));
    }
}

TEST_F(CommandLineRuns, AWindowedStartInAFolderThatIsNoneShowsWhyAndEnds) {
    // A plain --cache DIR is what a user types for the windows, so the problem is shown in a box;
    // the exit code is 2 as without one.
    EXPECT_EQ(run({"--cache", absolute("missing")}).exitCode, 2);
    // Stops the test here if no desktop was made, as the lines below read through the pointer.
    ASSERT_NE(shownDesktop, nullptr);
    EXPECT_EQ(shownDesktop->boxes, std::vector<testkit::Box>{testkit::errorBox(
                                       absolute("missing") + " does not exist, so it cannot be the Cache folder.")});
    // The box is the sole event, so no window was opened before or after it.
    EXPECT_EQ(shownDesktop->events, Strings{"box " + absolute("missing") +
                                            " does not exist, so it cannot be the Cache folder."});
    // This test wanted the desktop; without the reset TearDown would report it as a failure.
    shownDesktop = nullptr;
}

}  // namespace
}  // namespace toravell
