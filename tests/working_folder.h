// A temporary folder that is the working folder while a test runs, as the
// game's Cache folder is for the program: by default a folder UTGame/Cache, as
// the game lays it out. Removed afterwards, with whatever the test made read-only.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace toravell::testkit {

class WorkingFolder : public ::testing::Test {
protected:
    WorkingFolder() : WorkingFolder("UTGame/Cache") {}
    // The working folder at that path below a new temporary folder, made in
    // `under` (the system's temporary folder when empty).
    explicit WorkingFolder(const std::string& layout, const std::filesystem::path& under = {});
    ~WorkingFolder() override;

    // Writes a file (creating its folders), relative to the working folder.
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    void makeFolder(const std::string& name) const;
    void makeReadOnly(const std::string& name) const;
    // Removes everything in the working folder.
    void clear() const;

    // The whole tree under a folder: relative path -> content, "<folder>" for folders.
    std::map<std::string, std::string> tree(const std::string& folder = ".") const;

    // An absolute path in the platform's own spelling.
    std::string absolute(const std::string& name) const;

    std::filesystem::path base;  // the temporary folder
    std::filesystem::path root;  // the working folder, inside it

private:
    static void makeWritable(const std::filesystem::path& folder);
    std::filesystem::path previous_;
};

}  // namespace toravell::testkit
