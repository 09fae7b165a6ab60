// Writes a Cache folder of maps that each need packages, for the install and
// --needs benchmarks: the maps' and packages' headers in the game's layout
// (the tests' writer), then random bytes as export data to the stated size.
//   package_cache FOLDER MAPS MAP_MB PACKAGES_PER_MAP PACKAGE_MB
//   package_cache --one FILE MB none|zlib|lzo      one map needing FooTex
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "package_files/package_writer.h"

namespace tk = toravell::testkit;

namespace {

// The package's header, then random bytes up to `bytes`: never read by --needs, copied whole by installs.
void writeFile(const std::string& path, const tk::PackageSpec& spec, std::size_t bytes, std::mt19937_64& random) {
    const std::string header = tk::writePackage(spec).bytes;
    std::ofstream out(path, std::ios::binary);
    out << header;
    std::vector<std::uint64_t> block(1 << 16);
    for (std::size_t left = bytes > header.size() ? bytes - header.size() : 0; left > 0;) {
        for (auto& word : block) word = random();
        const std::size_t n = std::min(left, block.size() * sizeof(std::uint64_t));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        left -= n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::mt19937_64 random(1);
    if (argc == 5 && std::string(argv[1]) == "--one") {
        tk::PackageSpec spec = tk::packageNeeding({"FooTex"});
        const std::string how = argv[4];
        spec.compression = how == "zlib" ? tk::Compression::Zlib : how == "lzo" ? tk::Compression::Lzo : tk::Compression::None;
        writeFile(argv[2], spec, std::stoull(argv[3]) << 20, random);
        std::printf("%zu\n", tk::writePackage(spec).headerSize);
        return 0;
    }
    if (argc != 6) return 2;
    const std::string folder = argv[1];
    const int maps = std::stoi(argv[2]), perMap = std::stoi(argv[4]);
    const std::size_t mapBytes = std::stoull(argv[3]) << 20, packageBytes = std::stoull(argv[5]) << 20;
    std::ofstream index(folder + "/Cache.ini", std::ios::binary);
    index << "[Cache]\r\n";
    for (int i = 0; i < maps; ++i) {
        std::vector<std::string> needs;
        for (int k = 0; k < perMap; ++k) {
            const std::string name = "Map" + std::to_string(i) + "Pack" + std::to_string(k);
            needs.push_back(name);
            writeFile(folder + "/p" + std::to_string(i) + "_" + std::to_string(k) + ".uxx", tk::packageNeeding({"Core"}, 0),
                      packageBytes, random);
            index << "p" << i << "_" << k << "=" << name << "\r\n";
        }
        needs.push_back("Core");  // the game's own: absent, and no matter
        writeFile(folder + "/k" + std::to_string(i) + ".uxx", tk::packageNeeding(needs), mapBytes, random);
        index << "k" << i << "=DM-Map" << i << "\r\n";
    }
    return 0;
}
