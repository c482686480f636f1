// Where a test program finds the files it reads: in the clone it was built from,
// whichever clones the machine holds and whichever of them built last.
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
namespace fs = std::filesystem;

// A test program reads the data of the clone it was built from, named by its real path:
// through a link it would read whatever the link points at by the time it runs.
TEST(BuiltTree, TestsReadTheDataOfTheirOwnClone) {
    const fs::path tests = cdz::test::TestSourceDir();
    EXPECT_EQ(fs::weakly_canonical(tests), tests) << "the path goes through a link";
    EXPECT_TRUE(fs::is_regular_file(tests / "data/fonts.conf")) << tests;
    // A build folder inside a clone (as the build scripts make it) belongs to that clone.
    const fs::path program = fs::canonical(cdz::test::ProgramDir());
    for (fs::path folder = program; folder.has_relative_path(); folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / "CMakeLists.txt") && fs::is_directory(folder / "tests/data")) {
            EXPECT_EQ(folder / "tests", tests) << "built in " << folder;
            break;
        }
    }
}

}  // namespace
