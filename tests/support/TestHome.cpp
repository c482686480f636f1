#include "TestHome.h"

#include "foundation/Misc.h"
#include "foundation/ProgramFolderTidy.h"
#include "foundation/Utf8Locale.h"

#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace cdz::test {
namespace {
// Removes every home it made when the process ends.
struct CreatedHomeList {
    std::vector<std::string> homes;
    ~CreatedHomeList() {
        if (std::getenv("CDZ_KEEP_TEST_HOME") != nullptr) {
            return;
        }
        std::error_code ignored;
        for (const auto& home : homes) {
            std::filesystem::remove_all(home, ignored);
        }
    }
};

std::vector<std::string>& CreatedHomes() {
    static CreatedHomeList list;
    return list.homes;
}
}  // namespace

std::string FreshHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cdz-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary home");
    }
    const std::filesystem::path home(pattern);
    std::filesystem::create_directories(home / "Documents");
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / ".local/share");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    CreatedHomes().push_back(home.string());
    // The program remembers its Documents folder once made; a new home needs a new one.
    cdz::misc::ForgetCdzDocumentsDir();
    // As the program's start does: writes outside the home's program folders are noted.
    cdz::misc::NoteWritesOutsideProgramFolders();
    return home.string();
}

std::string CurrentHome() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

std::string ProgramDir() {
    // The test programs are built into the program folder itself.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("cannot find the running test program: " + error.message());
    }
    return self.parent_path().string();
}

std::string TestDataDir() { return TestSourceDir() + "/data"; }

void PrepareTestProcess() {
    FreshHome();
    // The program reads its pictures and models relative to its folder; CTest starts
    // each test there, and so does a test program started from anywhere else.
    std::error_code ignored;
    std::filesystem::current_path(ProgramDir(), ignored);
    cdz::misc::EnsureUtf8Locale();
    // Pictures and text measures are compared with ones made on another machine:
    // the tests see only the faces the project installs, not whatever fonts this
    // machine has. A caller that names a configuration of its own keeps it.
    setenv("FONTCONFIG_FILE", (TestDataDir() + "/fonts.conf").c_str(), 0);
}

void LogToStderr() {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::SetVerbose(true);
}

}  // namespace cdz::test
