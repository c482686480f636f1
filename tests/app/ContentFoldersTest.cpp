#include "app/ContentFolders.h"
#include "archive/SafeFileWriter.h"
#include "foundation/Misc.h"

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

// The content copy of one start, from program/Uniforms into documents/Uniforms.
void CopyUniforms(const fs::path& program, const fs::path& documents) {
    cdz::misc::CopyContent({{program, documents}}, cdz::misc::GetJournalsDir(true));
}

// Whatever stands at a default file's name stays, start after start: a file the copy
// finished is the user's, however they cut it (to nothing, to a beginning of the shipped
// file, by its last byte), and so is a link of theirs. A default file that is missing is
// copied whole, with the usual permissions.
TEST(ContentCopy, EveryStartKeepsWhatStandsAtADefaultFilesName) {
    const fs::path home = cdz::test::FreshHome();
    const fs::path program = home / "program" / "Uniforms";
    const fs::path documents = home / "Documents" / "Cadenzia" / "Uniforms";
    struct Found {
        const char* name;
        size_t shipped;
        std::string there;
    };
    const auto shipped = [](const char* name, size_t size) { return ShippedBytes(name, size); };
    std::string changed = shipped("Male/Gold/Shoes.tga", 200000);
    changed[100000] ^= 1;
    const std::vector<Found> cases = {
        {"Male/Crimson.uni", 943, ""},
        {"Male/Cadenzia/Hands.tga", 65554, shipped("Male/Cadenzia/Hands.tga", 65554).substr(0, 65536)},
        {"Male/Gold/Helmet.tga", 200000, shipped("Male/Gold/Helmet.tga", 200000).substr(0, 100000)},
        {"Male/Gold/Flag1.tga", 4000, shipped("Male/Gold/Flag1.tga", 4000).substr(0, 3999)},
        {"Male/Blue.uni", 500, std::string(500, 'u')},
        {"Male/Red.uni", 500, shipped("Male/Red.uni", 500) + "\nmine"},
        {"Male/Gold/Shoes.tga", 200000, changed},
        {"Male/Gold/Hands.tga", 4000, shipped("Male/Gold/Hands.tga", 4000)},
    };
    const std::vector<std::pair<const char*, size_t>> missing = {
        {"Male/Emerald/Preview.jpg", 1724}, {"Male/Emerald/ShirtBack.tga", 65554}, {"Female/.hidden", 10}};
    for (const Found& each : cases) {
        fs::create_directories((program / each.name).parent_path());
        cdz::test::WriteAll((program / each.name).string(), ShippedBytes(each.name, each.shipped));
        fs::create_directories((documents / each.name).parent_path());
        cdz::test::WriteAll((documents / each.name).string(), each.there);
    }
    for (const auto& [name, size] : missing) {
        fs::create_directories((program / name).parent_path());
        cdz::test::WriteAll((program / name).string(), ShippedBytes(name, size));
    }
    // A link of the user's that leads to an empty file is no copy of ours.
    cdz::test::WriteAll((program / "Female" / "Blue.uni").string(), ShippedBytes("Female/Blue.uni", 300));
    fs::create_directories(documents / "Female");
    cdz::test::WriteAll((home / "empty.uni").string(), "");
    fs::create_symlink(home / "empty.uni", documents / "Female" / "Blue.uni");
    struct stat whole {};
    ASSERT_EQ(::stat((documents / "Male/Gold/Hands.tga").c_str(), &whole), 0);
    const mode_t mask = cdz::files::ProcessUmask();

    for (int start = 1; start <= 2; ++start) {
        CopyUniforms(program, documents);

        for (const Found& each : cases) {
            const std::string now = cdz::test::ReadAll((documents / each.name).string());
            EXPECT_TRUE(now == each.there) << "start " << start << ": " << each.name << " holds " << now.size()
                                           << " bytes, not the " << each.there.size() << " found";
        }
        for (const auto& [name, size] : missing) {
            EXPECT_TRUE(cdz::test::ReadAll((documents / name).string()) == ShippedBytes(name, size)) << name;
            struct stat info {};
            ASSERT_EQ(::stat((documents / name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << name;
        }
        EXPECT_TRUE(fs::is_symlink(documents / "Female" / "Blue.uni"));
        EXPECT_EQ(cdz::test::ReadAll((home / "empty.uni").string()), "");
        struct stat after {};
        ASSERT_EQ(::stat((documents / "Male/Gold/Hands.tga").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, whole.st_ino) << "a whole copy is not written again";
        EXPECT_EQ(cdz::test::HiddenFilesBelow(documents.string()),
                  std::vector<std::string>{(documents / "Female" / ".hidden").string()});
        EXPECT_TRUE(fs::is_empty(cdz::misc::GetJournalsDir(false).ToStdString())) << "the copy's record stayed";
    }
}

}  // namespace
