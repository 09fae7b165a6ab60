/*
 * Gives each test object a folder of its own with a random name and makes it the process's working
 * folder until destruction. The file helpers resolve names against `root`, while the destructor
 * takes down everything from `base`, the folder above it. Cleanup gives write permission back
 * before it deletes.
 */
#include "working_folder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace toravell::testkit {

WorkingFolder::WorkingFolder(const std::string& layout, const fs::path& under) {
    previous_ = fs::current_path();
    std::random_device random;
    base = (under.empty() ? fs::temp_directory_path() : under) / ("toravell-test-" + std::to_string(random()) + std::to_string(random()));
    root = base / layout;
    fs::create_directories(root);
    fs::current_path(root);
}

WorkingFolder::~WorkingFolder() {
    clear();
    // Step out before the removal: Windows does not delete a process's current folder.
    fs::current_path(previous_);
    std::error_code ignored;
    // This walk from `base` also reaches `root` itself, which the one in clear() leaves out.
    makeWritable(base);
    fs::remove_all(base, ignored);
}

void WorkingFolder::makeWritable(const fs::path& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        if (!entry.is_symlink(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
}

void WorkingFolder::clear() const {
    std::error_code ignored;
    makeWritable(root);
    for (const auto& entry : fs::directory_iterator(root, ignored)) fs::remove_all(entry.path(), ignored);
}

void WorkingFolder::write(const std::string& name, const std::string& content) const {
    fs::path path = root / name;
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the bytes can be read back at
    // once.
    std::ofstream(path, std::ios::binary) << content;
}

// A missing file reads as an empty string, just like an empty one; exists() tells them apart.
std::string WorkingFolder::read(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool WorkingFolder::exists(const std::string& name) const { return fs::exists(root / name); }

void WorkingFolder::makeFolder(const std::string& name) const { fs::create_directories(root / name); }

void WorkingFolder::makeReadOnly(const std::string& name) const {
    fs::permissions(root / name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

std::map<std::string, std::string> WorkingFolder::tree(const std::string& folder) const {
    std::map<std::string, std::string> result;
    const fs::path base = root / folder;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        // With folder "A", the file A/b/c.txt gets the key "b/c.txt", with forward slashes on
        // every platform; read() needs it relative to `root` instead.
        const std::string relative = fs::relative(entry.path(), base).generic_string();
        result[relative] = entry.is_directory() ? "<folder>" : read(fs::relative(entry.path(), root).string());
    }
    return result;
}

std::string WorkingFolder::absolute(const std::string& name) const { return (root / name).make_preferred().string(); }

}  // namespace toravell::testkit
