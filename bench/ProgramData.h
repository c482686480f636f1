#pragma once
// Where a bench that draws finds what the program reads, wherever it is started from:
// the program folder beside the bench folder (build/bin for build/bench), found from the
// bench's own path, entered as the program enters it; and a home of its own, filled as
// the first start fills every user's (uniforms, flags, drums... copied from the program
// folder). A bench run in an empty home, or away from the pictures and models, would
// measure a program no user runs.
#include "app/ContentFolders.h"
#include "foundation/Misc.h"

#include <wx/string.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace cdz::bench {

// The program folder beside the folder of the running bench.
inline std::filesystem::path ProgramFolder() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return {};
    }
    return std::filesystem::path(std::string(self, size_t(n))).parent_path().parent_path() / "bin";
}

// Files whose absence means the program folder is not (fully) built: the bodies' models,
// the field's pictures and the uniforms, flags and drums a start copies to the home.
inline const char* const kProgramDataFiles[] = {
    "data/Male01Bottom.cfg", "data/Male01Top.cfg", "data/LowPolyMarker.cfg", "bitmaps", "Uniforms", "Flags", "Drums",
};

// Removes the bench's home when the process ends.
struct BenchHome {
    std::filesystem::path path;
    ~BenchHome() {
        if (!path.empty() && std::getenv("CDZ_KEEP_BENCH_HOME") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

// Enters the program folder and makes a fresh home that one start of the program has
// filled. False, with a word on the standard error, when the program's data is missing.
// Call after the toolkit has started (the folder helpers ask it for the documents folder).
inline bool EnterProgramDataAndHome() {
    namespace fs = std::filesystem;
    const fs::path program = ProgramFolder();
    for (const char* file : kProgramDataFiles) {
        std::error_code error;
        if (!fs::exists(program / file, error)) {
            std::fprintf(stderr, "the program's data is missing: no %s (build the program and its assets)\n",
                         (program / file).c_str());
            return false;
        }
    }
    if (!wxSetWorkingDirectory(wxString(program.string()))) {
        std::fprintf(stderr, "cannot enter the program folder %s\n", program.c_str());
        return false;
    }
    static BenchHome home;
    std::string pattern = (fs::temp_directory_path() / "cdz-bench-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a home for the bench\n");
        return false;
    }
    home.path = pattern;
    fs::create_directories(home.path / "Documents");
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home.path / ".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home.path / ".local/state").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home.path / "Documents").c_str(), 1);
    cdz::misc::ForgetCdzDocumentsDir();
    // What the start copies on a worker, copied here before anything reads it.
    cdz::misc::CopyContent(cdz::misc::MakeContentFolders(wxString(program.string())), cdz::misc::GetJournalsDir(true));
    if (!fs::exists(fs::path(cdz::misc::GetUniformsDir(true).utf8_string()) / "Male" / "Cadenzia.uni")) {
        std::fprintf(stderr, "the bench's home holds no uniforms after the start's copy\n");
        return false;
    }
    return true;
}

}  // namespace cdz::bench
