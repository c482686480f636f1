// The settings and a canvas are saved twice among files of the user's: files
// named as a writer might name its temporary file, the same names as links to a
// file elsewhere, a saved file that is a link, one kept private. The user's
// files and what their links lead to stay as they were, a link stays a link,
// the saved file keeps its permissions, and nothing is left beside it.
#include "view/GUI.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "support/ArchiveRoundTrip.h"
#include "support/FileText.h"
#include "support/ScriptedPrompts.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Writer { Settings, Canvas };
// What surrounds the saved file: ordinary files or links under look-alike names, the saved path
// itself a link to a 0640 file, or a saved file with mode 0600.
enum class Around { UsersFiles, UsersLinks, LinkedGroupReadable, PrivateFile };

struct SaveCase {
    Writer writer;
    Around around;
};

// GoogleTest finds this by its name and signature when it prints a parameter, and the suite below
// uses it for test names too. The array is indexed by the enum's value, so its order must follow
// Around: Canvas with PrivateFile gives "CanvasPrivateFile".
void PrintTo(const SaveCase& c, std::ostream* os) {
    static const char* const kAround[] = {"UsersFiles", "UsersLinks", "LinkedGroupReadable", "PrivateFile"};
    *os << (c.writer == Writer::Settings ? "Settings" : "Canvas") << kAround[static_cast<int>(c.around)];
}

// Names a writer of its own might give the file it writes first.
const std::vector<std::string> kLookAlikes = {".new", ".part", ".tmp", ".renaming"};

// Follows links, so for a linked path this is the target's mode. The mask drops the file type
// bits, and a failed stat gives 0, which matches neither mode the test expects.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class SaveAmongUsersFiles : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override {
        // The new home has to come first: the paths asked for below and the instances made later
        // are meant to belong to it, not to an earlier test's home.
        _home = cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
        GlobalSettings::DeleteInstance();
        Gui::DeleteInstance();
        cdz::test::ScriptedPrompts::Install();
        _elsewhere = _home + "/elsewhere/";
        fs::create_directories(_elsewhere);
        _path = GetParam().writer == Writer::Settings
                    ? std::string(GlobalSettings::GetSettingsFilePath().fn_str())
                    : std::string(cdz::misc::GetCanvasesDir(true).fn_str()) + "Practice Field.cnv";
        fs::create_directories(fs::path(_path).parent_path());
    }
    void TearDown() override {
        cdz::test::ScriptedPrompts::Uninstall();
        GlobalSettings::DeleteInstance();
        Gui::DeleteInstance();
    }

    // Saves with a change that tells this save from the one before; what the save must have written.
    std::string Save(int mark) {
        // Each writer changes one value by the mark before saving; for a canvas, mark 2 makes the
        // field 102 wide. The returned text is the archive of the object in memory, taken after
        // the save.
        if (GetParam().writer == Writer::Settings) {
            GlobalSettings::Instance()->SetSceneryType(mark);
            GlobalSettings::Instance()->Save();
            return cdz::test::ArchiveOf(*GlobalSettings::Instance());
        }
        Gui* gui = Gui::Instance();
        gui->SetFieldSize(100.0f + static_cast<float>(mark), 50.0f);
        EXPECT_TRUE(gui->SaveField(_path));
        return cdz::test::ArchiveOf(*gui);
    }

    std::string _home;
    std::string _elsewhere;
    std::string _path;
};

TEST_P(SaveAmongUsersFiles, KeepsTheUsersFilesLinksAndPermissions) {
    const Around around = GetParam().around;
    // The first save creates the file, so that there is something to move, link to or restrict
    // before the saves under test.
    Save(1);
    const std::string usersFile = _elsewhere + "mine.txt";
    cdz::test::WriteAll(usersFile, "the user's own file");
    // The regular file that holds the saved data; it differs from _path only when _path is turned
    // into a link.
    std::string written = _path;
    if (around == Around::UsersFiles) {
        for (const std::string& ending : kLookAlikes) {
            cdz::test::WriteAll(_path + ending, "the user's " + ending);
        }
    } else if (around == Around::UsersLinks) {
        // All four links lead to the same file, so writing through any one of them would show in
        // its text.
        for (const std::string& ending : kLookAlikes) {
            fs::create_symlink(usersFile, _path + ending);
        }
    } else if (around == Around::LinkedGroupReadable) {
        written = _elsewhere + "kept.cfg";
        // The saved file is moved away before the link takes its place, since a symlink cannot be
        // created over an existing name.
        fs::rename(_path, written);
        ASSERT_EQ(::chmod(written.c_str(), 0640), 0);
        fs::create_symlink(written, _path);
    } else {
        ASSERT_EQ(::chmod(_path.c_str(), 0600), 0);
    }

    // The file already holds mark 1, so going to 2 and back to 1 makes each save differ from the
    // one before. The second one also meets whatever the first left behind.
    for (int mark : {2, 1}) {
        EXPECT_EQ(cdz::test::ReadAll(written), Save(mark)) << "save " << mark;
    }

    EXPECT_EQ(cdz::test::ReadAll(usersFile), "the user's own file");
    // symlink_status looks at the name itself without following it, so a link put in the file's
    // place would not pass as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(usersFile)));
    for (const std::string& ending : kLookAlikes) {
        if (around == Around::UsersFiles) {
            EXPECT_EQ(cdz::test::ReadAll(_path + ending), "the user's " + ending);
        } else if (around == Around::UsersLinks) {
            // Stops the test here if the link is gone, because read_symlink throws on anything
            // that is not a link.
            ASSERT_TRUE(fs::is_symlink(_path + ending)) << ending;
            EXPECT_EQ(fs::read_symlink(_path + ending), usersFile);
        }
    }
    // Works both ways: the linked path must still be a link, and in the other three cases the path
    // must not have become one.
    EXPECT_EQ(fs::is_symlink(_path), around == Around::LinkedGroupReadable);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written)));
    if (around == Around::LinkedGroupReadable) {
        // A file newly created with the common umask 022 would usually be 0644, so 0640 shows that
        // the earlier mode was carried over.
        EXPECT_EQ(ModeOf(written), 0640u);
    } else if (around == Around::PrivateFile) {
        EXPECT_EQ(ModeOf(written), 0600u);
    }
    // Both folders are searched because in the linked case the data lies in the other folder, away
    // from the path given to the writer.
    EXPECT_TRUE(cdz::test::HiddenFilesBelow(fs::path(_path).parent_path().string()).empty());
    EXPECT_TRUE(cdz::test::HiddenFilesBelow(_elsewhere).empty());
}

INSTANTIATE_TEST_SUITE_P(BothWriters, SaveAmongUsersFiles,
                         ::testing::Values(SaveCase{Writer::Settings, Around::UsersFiles},
                                           SaveCase{Writer::Settings, Around::UsersLinks},
                                           SaveCase{Writer::Settings, Around::LinkedGroupReadable},
                                           SaveCase{Writer::Settings, Around::PrivateFile},
                                           SaveCase{Writer::Canvas, Around::UsersFiles},
                                           SaveCase{Writer::Canvas, Around::UsersLinks},
                                           SaveCase{Writer::Canvas, Around::LinkedGroupReadable},
                                           SaveCase{Writer::Canvas, Around::PrivateFile}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             // GoogleTest needs unique test names made of letters, digits and
                             // underscores; joining the writer and the surroundings gives eight
                             // different ones.
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

}  // namespace
