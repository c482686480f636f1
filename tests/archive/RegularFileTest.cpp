// Every reader of a file from outside opens it through RegularFile: a link to a device, a
// named pipe or a folder under a file's name is refused at once, where a link to /dev/zero
// was read without end and a pipe held the reader at its open for ever.
#include "archive/FileReadBuffer.h"
#include "archive/MappedFile.h"
#include "archive/RegularFile.h"
#include "archive/WholeFileReader.h"
#include "documents/DrillDocument.h"
#include "documents/DrillJson.h"
#include "documents/ExchangeArchive.h"
#include "foundation/ImageFile.h"
#include "foundation/ImageFileCheck.h"
#include "foundation/Misc.h"
#include "foundation/ZipListing.h"
#include "support/NotRegularFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test begins with a fresh home and puts its inputs in the folder `outside` beneath it, so
// nothing an earlier test left can decide the result.
class RegularFiles : public ::testing::Test {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        _folder = fs::path(cdz::test::CurrentHome()) / "outside";
        fs::create_directories(_folder);
    }
    fs::path _folder;
    // Silences wx's log messages for as long as it lives; as a member it covers SetUp and the
    // whole test body, where refusals are expected.
    wxLogNull _quiet;
};

TEST_F(RegularFiles, ARegularFileOpensAlsoThroughALinkAndTellsItsSize) {
    const fs::path file = _folder / "drill.json";
    std::ofstream(file) << "{\"a\": 1}";
    // A link is not refused for being a link: what counts is the file it leads to.
    fs::create_symlink(file, _folder / "link.json");
    for (const fs::path& path : {file, _folder / "link.json"}) {
        cdz::files::RegularFile opened(path.string());
        ASSERT_TRUE(opened.IsOpen()) << opened.Error();
        // The text {"a": 1} is 8 bytes long. The link must give 8 as well, so the size is that of
        // the file opened and not that of the link.
        EXPECT_EQ(opened.Size(), 8);
        // Reading waits again as a reader expects (the open did not).
        EXPECT_EQ(::fcntl(opened.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
    }
    cdz::files::RegularFile missing((_folder / "none.json").string());
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_NE(missing.Error().find("No such file"), std::string::npos) << missing.Error();
}

// Each reader, given what is no regular file under the name it reads, refuses it and returns.
TEST_F(RegularFiles, EveryReaderRefusesWhatIsNoRegularFileAtOnce) {
    // Lies beside the input, not around it, so that whatever a reader writes can be told from what
    // it was given.
    const wxString documents = wxString::FromUTF8((_folder / "documents").string());
    struct Reader {
        const char* name;
        std::function<bool(const std::string&)> read;  // true: the reader took the file
    };
    // Each entry turns its reader's own kind of answer into one bool. A reader added here is run
    // against every kind of input below.
    const std::vector<Reader> readers{
        {"the opening itself", [](const std::string& p) { return cdz::files::RegularFile(p).IsOpen(); }},
        {"the whole-file reader",
         [](const std::string& p) {
             std::string text, error;
             return cdz::files::ReadWholeFile(p, 1 << 20, "a test file", text, error);
         }},
        {"the mapped file",
         [](const std::string& p) {
             size_t length = 0;
             return cdz::files::MapWholeFile(p, length) != nullptr;
         }},
        {"the drill file's read buffer", [](const std::string& p) { return cdz::files::FileReadBuffer().Open(p); }},
        {"the drill file's description",
         [](const std::string& p) {
             // This call answers with a text in every case, so a refusal is known by its exact
             // sentence; rewording that sentence makes the reader count as having taken the file.
             return DrillDocument::DescribeUnreadable(wxString::FromUTF8(p), -1) != "The file cannot be opened.";
         }},
        {"the drill JSON",
         [](const std::string& p) {
             JsonValue document;
             std::vector<wxString> errors;
             return DrillJson::ReadFile(wxString::FromUTF8(p), document, errors);
         }},
        {"the zip check", [](const std::string& p) { return cdz::misc::IsZipFile(wxString::FromUTF8(p)); }},
        {"the zip listing",
         [](const std::string& p) {
             std::vector<std::unique_ptr<wxZipEntry>> entries;
             wxString unsafe;
             // Any result other than Listed counts as a refusal here.
             return cdz::misc::ListZipEntries(wxString::FromUTF8(p), entries, unsafe) == cdz::misc::ZipListing::Listed;
         }},
        {"the zip expansion",
         [&](const std::string& p) {
             return cdz::misc::ExpandZippedFile(wxFileName(wxString::FromUTF8(p)), wxFileName::DirName(documents));
         }},
        {"the file copy",
         [&](const std::string& p) { return cdz::misc::CopyFile(wxString::FromUTF8(p), documents + "/copy"); }},
        {"the picture",
         [](const std::string& p) {
             wxImage image;
             return cdz::image::LoadImageFile(image, wxString::FromUTF8(p));
         }},
        {"the picture's size",
         [](const std::string& p) {
             int width = 0, height = 0;
             return cdz::image::ReadImageSize(wxString::FromUTF8(p), width, height);
         }},
        {"the exchange import",
         [&](const std::string& p) {
             wxString drill;
             return ExchangeArchive::Import(
                 wxString::FromUTF8(p), documents, false,
                 [](const wxString&) { return ExchangeArchive::Overwrite::No; }, drill);
         }},
    };
    for (const cdz::test::NotRegularFile& kind : cdz::test::NotRegularFiles()) {
        const fs::path path = _folder / "input.file";
        // One path serves all kinds in turn, so the last one must go first. remove_all takes a
        // link away without touching its target, and does nothing in the first round, when the
        // path is still missing.
        fs::remove_all(path);
        fs::remove_all(_folder / "documents");
        fs::create_directories(_folder / "documents");
        ASSERT_TRUE(kind.make(path.string())) << kind.what;
        // Has to stand before the first reader runs. Afterwards `freed()` tells whether a reader
        // had to be let out of a waiting open, which fails the test even though that reader
        // returned.
        cdz::test::PipeReleaser releaser(path.string());
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.name) + " given " + kind.what);
            EXPECT_FALSE(reader.read(path.string()));
        }
        EXPECT_FALSE(releaser.freed()) << "a reader waited at the open of " << kind.what;
        // Refusing is not enough for the expansion, the copy and the import: none may leave a
        // file, even an empty one, in the folder it was to fill.
        EXPECT_TRUE(fs::is_empty(_folder / "documents")) << kind.what;
        cdz::files::RegularFile opened(path.string());
        EXPECT_NE(opened.Error().find("it is a "), std::string::npos) << opened.Error();
    }
}

}  // namespace
