#include "app/ContentFolders.h"

#include "FileText.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bytes that differ from file to file and along each file, so that a piece of one is no
// piece of another.
std::string ShippedBytes(const std::string& name, size_t size) {
    std::string bytes(size, '\0');
    size_t seed = std::hash<std::string>{}(name);
    for (char& byte : bytes) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        byte = static_cast<char>(seed >> 56);
    }
    return bytes;
}

// What stands at a default file's name when the start copies again.
struct Found {
    const char* name;
    size_t shipped;
    std::string there;  // the bytes found there
    bool replaced;      // the start puts the shipped file in its place
};

// Copies that killed starts cut short (empty, or a beginning of the file, one block of the
// copy or more) are replaced; a file the user changed (same size, longer, shorter but no
// beginning of the shipped one) stays, and so does a whole copy.
TEST(ContentCopy, AStartReplacesCopiesCutShortAndKeepsTheUsersFiles) {
    const fs::path home = cdz::test::FreshHome();
    const fs::path program = home / "program" / "Uniforms";
    const fs::path documents = home / "Documents" / "Cadenzia" / "Uniforms";
    const auto shipped = [](const char* name, size_t size) { return ShippedBytes(name, size); };
    std::string changedLate = shipped("Male/Gold/Shoes.tga", 200000).substr(0, 150000);
    changedLate[100000] ^= 1;
    const std::vector<Found> cases = {
        {"Male/Crimson.uni", 943, "", true},
        {"Male/Emerald/Preview.jpg", 1724, "", true},
        {"Male/Cadenzia/Hands.tga", 65554, shipped("Male/Cadenzia/Hands.tga", 65554).substr(0, 65536), true},
        {"Male/Emerald/ShirtBack.tga", 65554, "", true},
        {"Male/Gold/Helmet.tga", 200000, shipped("Male/Gold/Helmet.tga", 200000).substr(0, 150001), true},
        {"Male/Blue.uni", 500, std::string(500, 'u'), false},
        {"Male/Red.uni", 500, shipped("Male/Red.uni", 500) + "\nmine", false},
        {"Male/Gold/Preview.jpg", 1724, "my own picture", false},
        {"Male/Gold/Shoes.tga", 200000, changedLate, false},
        {"Male/Gold/Hands.tga", 4000, shipped("Male/Gold/Hands.tga", 4000), false},
    };
    for (const Found& each : cases) {
        fs::create_directories((program / each.name).parent_path());
        cdz::test::WriteAll((program / each.name).string(), ShippedBytes(each.name, each.shipped));
        fs::create_directories((documents / each.name).parent_path());
        cdz::test::WriteAll((documents / each.name).string(), each.there);
    }
    // A link of the user's that leads to an empty file is no copy of ours.
    fs::create_directories(program / "Female");
    cdz::test::WriteAll((program / "Female" / "Blue.uni").string(), ShippedBytes("Female/Blue.uni", 300));
    fs::create_directories(documents / "Female");
    cdz::test::WriteAll((home / "empty.uni").string(), "");
    fs::create_symlink(home / "empty.uni", documents / "Female" / "Blue.uni");
    struct stat whole {};
    ASSERT_EQ(::stat((documents / "Male/Gold/Hands.tga").c_str(), &whole), 0);

    cdz::misc::CopyMissingFiles(program, documents);

    for (const Found& each : cases) {
        const std::string now = cdz::test::ReadAll((documents / each.name).string());
        const std::string expected = each.replaced ? ShippedBytes(each.name, each.shipped) : each.there;
        EXPECT_TRUE(now == expected) << each.name << " holds " << now.size() << " bytes, not the " << expected.size()
                                     << (each.replaced ? " shipped" : " found");
    }
    EXPECT_TRUE(fs::is_symlink(documents / "Female" / "Blue.uni"));
    EXPECT_EQ(cdz::test::ReadAll((home / "empty.uni").string()), "");
    struct stat after {};
    ASSERT_EQ(::stat((documents / "Male/Gold/Hands.tga").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, whole.st_ino) << "a whole copy is not written again";
    EXPECT_EQ(cdz::test::HiddenFilesBelow(documents.string()), std::vector<std::string>());
}

}  // namespace
