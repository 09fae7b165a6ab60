// Listing a large Cache.ini against grep -E selecting the same lines (in the
// process, and as whole processes), installing 20 large maps against cp of the
// same files, and the peak memory of listing huge files against their size:
// measured in one run and printed as ratios. Run it with scripts/bench.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "forms/application.h"
#include "quiet_desktop.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace toravell;

namespace {

using bench::QuietDesktop;

fs::path benchRoot() {
    static const fs::path root = fs::temp_directory_path() / "toravell-bench";
    return root;
}

std::string guid(std::mt19937_64& random) {
    static const char hex[] = "0123456789ABCDEF";
    std::string key;
    for (int i = 0; i < 32; ++i) key += hex[random() % 16];
    return key;
}

// A Cache.ini as a long-playing server visitor has it: maps of every kind mixed
// with the packages, music and textures that servers send along.
void writeLargeIndex(const fs::path& file, int lines) {
    static const char* const kinds[] = {"DM-", "WAR-", "CTF-", "VCTF-", "Engine-", "UTGame-", "Music-",
                                        "Tex-", "Snd-", "DMX-", "dm-", "Mutator"};
    std::mt19937_64 random(42);
    std::ofstream out(file, std::ios::binary);
    out << "[Cache]\r\n";
    for (int i = 0; i < lines - 1; ++i) {
        out << guid(random) << '=' << kinds[random() % std::size(kinds)] << "Map" << (random() % 100000) << "\r\n";
    }
}

// Runs a program with LC_ALL=C added to our environment, its output to a file.
int runCommand(std::vector<std::string> args, const char* outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFile) posix_spawn_file_actions_addopen(&actions, 1, outputFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string bytesLocale = "LC_ALL=C";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(bytesLocale.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

struct Program {
    QuietDesktop desktop;
    Application app{desktop};
    TForm1& form = app.createForm<TForm1>();
};

constexpr int kIndexLines = 100000;
constexpr int kMaps = 20;
constexpr std::size_t kMapBytes = 50u << 20;

void prepareIndexFolder() {
    const fs::path folder = benchRoot() / "index";
    if (fs::exists(folder / "Cache.ini")) return;
    fs::create_directories(folder);
    writeLargeIndex(folder / "Cache.ini", kIndexLines);
    std::ofstream(folder / "quillane.zq", std::ios::binary) << "/nowhere\r\n";
}

void BM_ListCachedMaps(benchmark::State& state) {
    prepareIndexFolder();
    fs::current_path(benchRoot() / "index");
    Program program;
    for (auto _ : state) benchmark::DoNotOptimize(program.form.ListCachedMaps());
    state.counters["maps"] = static_cast<double>(program.form.CheckListBox4.count());
}

void BM_GrepSameLines(benchmark::State& state) {
    prepareIndexFolder();
    fs::current_path(benchRoot() / "index");
    const std::string out = (benchRoot() / "grep.out").string();
    // A key of up to 99 characters, "=", then one of the four game types and "-".
    // Bytes, not characters, as the reader takes them: in a UTF-8 locale grep is
    // six times slower.
    for (auto _ : state)
        runCommand({"grep", "-E", "^[^=]{0,99}=(DM|WAR|CTF|VCTF)-", "Cache.ini"}, out.c_str());
    std::ifstream selected(out);
    state.counters["maps"] = static_cast<double>(
        std::count(std::istreambuf_iterator<char>(selected), std::istreambuf_iterator<char>(), '\n'));
}

void prepareMapsFolder() {
    const fs::path folder = benchRoot() / "maps";
    if (fs::exists(folder / "Cache.ini") && fs::file_size(folder / "m0.uxx") == kMapBytes) return;
    fs::create_directories(folder);
    std::ofstream index(folder / "Cache.ini", std::ios::binary);
    std::vector<char> bytes(kMapBytes);
    std::mt19937_64 random(7);
    for (int i = 0; i < kMaps; ++i) {
        for (auto& b : bytes) b = static_cast<char>(random());
        std::ofstream(folder / ("m" + std::to_string(i) + ".uxx"), std::ios::binary).write(bytes.data(), bytes.size());
        index << 'm' << i << "=DM-Map" << i << "\r\n";
    }
    std::ofstream(folder / "quillane.zq", std::ios::binary) << (benchRoot() / "installed").string() << "\r\n";
}

void freshDestination(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    runCommand({"sync"}, nullptr);
}

double secondsOf(const std::function<void()>& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds of one install and one cp each, their order alternating, each into a
// fresh folder after the previous writes reached the disk; returns the medians.
std::pair<double, double> installAgainstCp(int rounds) {
    prepareMapsFolder();
    fs::current_path(benchRoot() / "maps");
    Program program;
    for (std::size_t k = 0; k < program.form.CheckListBox4.count(); ++k) program.form.CheckListBox4.setChecked(k, true);
    std::vector<std::string> cp{"cp"};
    for (int i = 0; i < kMaps; ++i) cp.push_back("m" + std::to_string(i) + ".uxx");
    cp.push_back((benchRoot() / "copied").string());

    std::vector<double> install, copy;
    auto timeInstall = [&] {
        freshDestination(benchRoot() / "installed");
        install.push_back(secondsOf([&] { program.form.BitBtn1Click(); }));
    };
    auto timeCp = [&] {
        freshDestination(benchRoot() / "copied");
        copy.push_back(secondsOf([&] { runCommand(cp, nullptr); }));
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            timeInstall();
            timeCp();
        } else {
            timeCp();
            timeInstall();
        }
    }
    return {median(install), median(copy)};
}

// `toravell --list` and grep as whole processes, as a user waits for each, in
// pairs whose order alternates; the median of the pairs' ratios.
double listProcessAgainstGrep(int pairs) {
    prepareIndexFolder();
    fs::current_path(benchRoot() / "index");
    const std::string out = (benchRoot() / "list.out").string();
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        double list = 0, grep = 0;
        auto timeList = [&] { list = secondsOf([&] { runCommand({TORAVELL_PROGRAM_FILE, "--list"}, out.c_str()); }); };
        auto timeGrep = [&] {
            grep = secondsOf([&] { runCommand({"grep", "-E", "=(DM|WAR|CTF|VCTF)-", "Cache.ini"}, out.c_str()); });
        };
        if (pair % 2 == 0) {
            timeList();
            timeGrep();
        } else {
            timeGrep();
            timeList();
        }
        ratios.push_back(list / grep);
    }
    return median(ratios);
}

// Files far above any real size: a realistic index, one of bare line ends, and
// a settings file of bare line ends; each listed by a fresh process, whose peak
// memory is set against the file's size.
void memoryAgainstSize() {
    constexpr std::uintmax_t kBig = 200u << 20;
    struct Case {
        const char* what;
        const char* folder;
        std::function<void(const fs::path&)> make;
        double target;
    };
    const Case cases[] = {
        {"a realistic 200 MB Cache.ini", "memory-index",
         [](const fs::path& f) {
             writeLargeIndex(f / "Cache.ini", static_cast<int>(kBig / 46));
             std::ofstream(f / "quillane.zq", std::ios::binary) << "/nowhere\r\n";
         },
         2.0},
        {"200 MB of line ends in Cache.ini", "memory-line-ends",
         [](const fs::path& f) {
             std::ofstream(f / "Cache.ini", std::ios::binary) << std::string(kBig, '\n');
             std::ofstream(f / "quillane.zq", std::ios::binary) << "/nowhere\r\n";
         },
         1.2},
        {"100 MB of line ends in quillane.zq", "memory-settings",
         [](const fs::path& f) {
             std::ofstream(f / "Cache.ini", std::ios::binary) << "a=DM-A\r\n";
             std::ofstream(f / "quillane.zq", std::ios::binary) << std::string(kBig / 2, '\n');
         },
         1.2},
    };
    for (const Case& c : cases) {
        const fs::path folder = benchRoot() / c.folder;
        if (!fs::exists(folder)) {
            fs::create_directories(folder);
            c.make(folder);
        }
        std::uintmax_t size = 0;
        for (const char* name : {"Cache.ini", "quillane.zq"}) size = std::max(size, fs::file_size(folder / name));
        const std::string out = (benchRoot() / "probe.out").string();
        runCommand({TORAVELL_MEMORY_PROBE, folder.string()}, out.c_str());
        long maps = 0, peakKiB = 0;
        std::ifstream(out) >> maps >> peakKiB;
        const double peak = static_cast<double>(peakKiB) * 1024;
        std::printf("  peak memory listing %s (%ld maps): %.0f MB, %.2f x its size (target <= %.1f)\n", c.what, maps,
                    peak / 1e6, peak / static_cast<double>(size), c.target);
        fs::remove_all(folder);
    }
}

// Interleaved and repeated, so a slow moment of the machine hits both sides.
BENCHMARK(BM_ListCachedMaps)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_GrepSameLines)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps the median of each benchmark and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> median;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& m = reporter.median;
    std::printf("\nMeasured in this run:\n");
    if (m.count("BM_ListCachedMaps") && m.count("BM_GrepSameLines"))
        std::printf("  ListCachedMaps, %d lines: %.1f ms; grep -E: %.1f ms; ratio %.2f (target <= 1.5)\n",
                    kIndexLines, m["BM_ListCachedMaps"], m["BM_GrepSameLines"],
                    m["BM_ListCachedMaps"] / m["BM_GrepSameLines"]);
    std::printf("  toravell --list, %d lines, as a whole process / grep -E as a whole process: %.2f "
                "(median of 21 pairs; target <= 1.5)\n",
                kIndexLines, listProcessAgainstGrep(21));
    memoryAgainstSize();
    const auto [install, cp] = installAgainstCp(9);
    std::printf("  install of %d ticked maps of 50 MB: %.0f ms; cp of the same files: %.0f ms (medians of 9 rounds)\n"
                "  install throughput / cp throughput: %.2f (target >= 0.9)\n",
                kMaps, install * 1000, cp * 1000, cp / install);
    fs::current_path(fs::temp_directory_path());
    return 0;
}
