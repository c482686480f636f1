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

}  // namespace
