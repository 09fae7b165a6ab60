// Files far larger than any real one must not take memory in proportion: the
// program reads them in pieces. Run in a child process with its address space
// capped, as a user's memory limit would.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "program.h"

namespace toravell {
namespace {

using Memory = testkit::ProgramTest;

// The address space this process takes now, in bytes.
rlim_t addressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    return 0;
}

TEST_F(Memory, ReadsHugeFilesWithinAFixedAllowance) {
    struct Case {
        const char* what;
        std::string index, settings;
    };
    const Case cases[] = {
        {"nothing but line ends", std::string(48u << 20, '\n'), std::string(48u << 20, '\n')},
        // Longer than any name: held by no one, whatever its length. The line is
        // there, but names nothing: no map, no folder.
        {"one huge line", "a=DM-" + std::string(160u << 20, 'x'), std::string(160u << 20, '/')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("Cache.ini", c.index);
        write("quillane.zq", c.settings);
        const rlim_t now = addressSpace();
        ASSERT_GT(now, 0u);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Room for the program and a few pieces, far less than the files.
            const rlimit cap{now + (32u << 20), now + (32u << 20)};
            ::setrlimit(RLIMIT_AS, &cap);
            try {
                testkit::Program program;
                const bool ok = program.desktop.boxes.empty() && program.form1().CheckListBox4.count() == 0 &&
                                program.form2().Edit1.text.empty();
                ::_exit(ok ? 0 : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child was killed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong lists or boxes, 2: out of memory";
    }
}

}  // namespace
}  // namespace toravell
