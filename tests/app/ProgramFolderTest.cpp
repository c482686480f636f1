// The program folder the build makes holds every picture that the code names by its
// whole path: a picture left out shows as nothing at all (a dialog without its
// background, a control without its look), with no message.
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {
namespace fs = std::filesystem;

TEST(ProgramFolder, HoldsEveryPictureTheCodeNamesByItsWholePath) {
    const fs::path sources = fs::path(cdz::test::TestSourceDir()).parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(sources)) << sources;
    const std::regex picture(R"re("(bitmaps/[^"*%]+\.(gif|png|jpg|bmp|tga|GIF|PNG|JPG|BMP|TGA))")re");
    std::set<std::string> named;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), picture), end; it != end; ++it) {
            named.insert((*it)[1].str());
        }
    }
    EXPECT_GT(named.size(), 30u) << "the code names its pictures by their paths";
    for (const std::string& path : named) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(cdz::test::ProgramDir()) / path)) << path;
    }
}

// A test program reads the data of the clone it was built from, named by its real path:
// through a link it would read whatever the link points at by the time it runs.
TEST(ProgramFolder, TestsReadTheDataOfTheirOwnClone) {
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
