// The reference of the install benchmarks: a plain copy loop, each cache file
// copied to its map's name with the standard library, nothing flushed, nothing
// checked. Reads "source<TAB>destination" lines.
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream list(argv[1]);
    std::string from, to;
    while (std::getline(list, from, '\t') && std::getline(list, to))
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    return 0;
}
