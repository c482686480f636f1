// The window side's readers of files from outside (uniforms, drum sets, flags, music,
// pictures): each refuses a link to a device, a named pipe or a folder at once, as the
// model's readers do (RegularFileTest). A uniform file linked to /dev/zero was read without end.
#include "models/DrumSet.h"
#include "models/Flag.h"
#include "support/NotRegularFiles.h"
#include "support/TestHome.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/MusicFileLength.h"
#include "tools/view/PictureCheck.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformArchive.h"
#include "uniforms/UniformFile.h"
#include "view/TgaImage.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(FileReaders, EveryWindowSideReaderRefusesWhatIsNoRegularFileAtOnce) {
    // The paths below are built from CurrentHome, so the fresh home has to be made first.
    cdz::test::FreshHome();
    wxLogNull quiet;
    const fs::path folder = fs::path(cdz::test::CurrentHome()) / "outside";
    const fs::path documents = folder / "documents";
    // One row per reader; each adapter turns its reader's own way of reporting into a single bool.
    struct Reader {
        const char* name;
        const char* file;
        std::function<bool(const wxString&)> read;  // true: the reader took the file
    };
    // The checks that return a problem text count as taking the file when that text is empty, and
    // the length reader when its result is not 0.
    const std::vector<Reader> readers{
        {"the uniform file", "Blue.uni",
         [](const wxString& p) {
             Uniform uniform;
             return UniformFile::Read(p, uniform, UniformFile::Reading::Profile);
         }},
        {"the uniform archive", "Blue.cuz",
         [&](const wxString& p) {
             wxString uni;
             // The lambda holds documents by reference, which works because the path outlives the
             // table. The overwrite question is answered No.
             return UniformArchive::Import(p, wxString::FromUTF8(documents.string()), false,
                                           [](const wxString&) { return UniformArchive::Overwrite::No; }, uni);
         }},
        {"the drum set", "Blue.drum", [](const wxString& p) { return DrumSet().LoadDrumSet(wxFileName(p), true); }},
        {"the drum set's profile", "Blue.drum", [](const wxString& p) { return DrumSet().LoadProfile(wxFileName(p)); }},
        {"the flag", "Blue.flag", [](const wxString& p) { return Flag().LoadFlag(wxFileName(p), true); }},
        {"the music check", "Blue.wav", [](const wxString& p) { return DrillMediaCtrl::CheckMusicFile(p).empty(); }},
        {"the music length", "Blue.wav", [](const wxString& p) { return cdz::music::ReadMusicFileLength(p) != 0; }},
        {"the picture check", "Blue.png", [](const wxString& p) { return cdz::tools::CheckPicture(p).empty(); }},
        {"the TGA picture", "Blue.tga", [](const wxString& p) { return TgaImage().Load(p.utf8_str()); }},
    };
    for (const cdz::test::NotRegularFile& kind : cdz::test::NotRegularFiles()) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.name) + " given " + kind.what);
            // Some readers share a file name, such as Blue.wav, so the entry of the previous round
            // must go before a new one is made under that name. It also empties documents for the
            // check at the end.
            fs::remove_all(folder);
            fs::create_directories(documents);
            const fs::path path = folder / reader.file;
            // Stops the test if the entry could not be made: a reader would refuse a missing file
            // too, and the check would pass for the wrong reason.
            ASSERT_TRUE(kind.make(path.string()));
            // Must stand before the read: opening a named pipe for reading blocks until a writer
            // comes, and freed() tells afterwards whether the reader had to be let go.
            cdz::test::PipeReleaser releaser(path.string());
            EXPECT_FALSE(reader.read(wxString::FromUTF8(path.string())));
            EXPECT_FALSE(releaser.freed()) << "the reader waited at the open";
            // Only the archive import is given this folder; refusing must leave nothing unpacked
            // in it.
            EXPECT_TRUE(fs::is_empty(documents));
        }
    }
}

}  // namespace
