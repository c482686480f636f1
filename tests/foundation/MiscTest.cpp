/*
 * Tests the file and folder helpers of cdz::misc against real files in a fresh home folder, and
 * the naming helpers on plain strings. The fixtures build on one another: DocumentsFolders
 * prepares the home, ZipExpansion adds an archive path and a target folder, and MissingFilePrompt
 * adds scripted answers to dialogs. The zip tests write an archive with wxWidgets, sometimes patch
 * its raw headers to get contents the writer would not produce, then expand it and look at what
 * lies on disk. The documents folder is remembered for the whole process, so it has to be
 * forgotten before a test asks for it.
 */
#include "foundation/Misc.h"

#include "ScriptedPrompts.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

class DocumentsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        _home = cdz::test::FreshHome();
        // Without this, a test would be given the documents folder found under the home of an
        // earlier test.
        cdz::misc::ForgetCdzDocumentsDir();
    }
    std::string _home;
};

// The first call makes the folder, and the flag only decides whether a trailing slash is added.
// Deleting the folder then shows that later calls answer from memory: the name is still given, but
// the folder is not made again.
TEST_F(DocumentsFolders, ProgramFolderIsMadeOnceAndRemembered) {
    const wxString dir = cdz::misc::GetCdzDocumentsDir(false);
    EXPECT_EQ(dir, wxString(_home + "/Documents/Cadenzia"));
    EXPECT_TRUE(fs::is_directory(_home + "/Documents/Cadenzia"));
    EXPECT_EQ(cdz::misc::GetCdzDocumentsDir(true), dir + "/");

    fs::remove_all(_home + "/Documents/Cadenzia");
    EXPECT_EQ(cdz::misc::GetCdzDocumentsDir(false), dir);
    EXPECT_FALSE(fs::exists(_home + "/Documents/Cadenzia"));
}

TEST_F(DocumentsFolders, KindSubfoldersAreNamedButNotMade) {
    const wxString base = wxString(_home + "/Documents/Cadenzia/");
    EXPECT_EQ(cdz::misc::GetDrillsDir(false), base + "Drills");
    EXPECT_EQ(cdz::misc::GetDrillsDir(true), base + "Drills/");
    EXPECT_EQ(cdz::misc::GetPerformerMarkersDir(false), base + "PerformerMarkers");
    EXPECT_EQ(cdz::misc::GetAutoSavePath(), base + "Drills/__autoSave.tmp");
    EXPECT_FALSE(fs::exists(_home + "/Documents/Cadenzia/Drills"));
}

TEST_F(DocumentsFolders, UserDataAndResourcesFolders) {
    EXPECT_EQ(cdz::misc::GetUserDataDir(true), wxString(_home + "/.local/share/Cadenzia/"));
    // Compares the identity of the folders on disk, not their spelling, so a link or a trailing
    // slash makes no difference.
    EXPECT_TRUE(fs::equivalent(cdz::misc::GetResourcesDir(false).utf8_string(), cdz::test::ProgramDir()));
}

// ---- relative paths and separators

struct RelativePathCase {
    const char* path;
    const char* parent;
    // Either the rest of `path` below `parent`, without a leading slash, or the tidied absolute
    // path when `path` lies outside.
    const char* expected;
};

class RelativePaths : public ::testing::TestWithParam<RelativePathCase> {};

TEST_P(RelativePaths, InsideGivesTheRestOutsideGivesAbsolute) {
    const RelativePathCase& c = GetParam();
    EXPECT_EQ(cdz::misc::RemoveParentDir(c.path, c.parent), wxString(c.expected));
}

// Dots are resolved before the comparison: /data/docs/../show.drl begins with the parent's text,
// yet becomes /data/show.drl and so lies outside. Whole folder names are compared, which keeps
// docsx apart from docs, and case counts, which keeps /Data apart from /data. The parent may come
// with or without its trailing slash.
INSTANTIATE_TEST_SUITE_P(
    Misc, RelativePaths,
    ::testing::Values(RelativePathCase{"/data/docs/Drills/show.drl", "/data/docs/", "Drills/show.drl"},
                      RelativePathCase{"/data/docs/Drills/show.drl", "/data/docs", "Drills/show.drl"},
                      RelativePathCase{"/data/docs/Music/../Drills/./show.drl", "/data/docs/", "Drills/show.drl"},
                      RelativePathCase{"/data/docs/show.drl", "/data/other/../docs/", "show.drl"},
                      RelativePathCase{"/data/docs/../show.drl", "/data/docs/", "/data/show.drl"},
                      RelativePathCase{"/data/docsx/show.drl", "/data/docs/", "/data/docsx/show.drl"},
                      RelativePathCase{"/elsewhere/show.drl", "/data/docs/", "/elsewhere/show.drl"},
                      RelativePathCase{"/Data/docs/show.drl", "/data/docs/", "/Data/docs/show.drl"}));

TEST_F(DocumentsFolders, RelativeToDocumentsHomeAndWorkingFolder) {
    EXPECT_EQ(cdz::misc::RemoveDocDir(cdz::misc::GetDrillsDir(true) + "show.drl"), "Drills/show.drl");
    EXPECT_EQ(cdz::misc::RemoveHomeDir(wxString(_home + "/Documents/x.frm")), "Documents/x.frm");
    EXPECT_EQ(cdz::misc::RemoveHomeDir("~/Documents/x.frm"), "Documents/x.frm");

    const wxString cwd = wxGetCwd();
    // A relative path is taken from the working folder. Below that folder it comes back unchanged,
    // and against an unrelated parent it comes back absolute.
    EXPECT_EQ(cdz::misc::RemoveParentDir("rel/x.frm", cwd), "rel/x.frm");
    EXPECT_EQ(cdz::misc::RemoveParentDir("rel/x.frm", "/nowhere/"), cwd + "/rel/x.frm");
}

TEST(Misc, FixPathSeparatorsTurnsBackslashes) {
    wxString stored = "Drills\\2024\\show.drl";
    cdz::misc::FixPathSeparators(stored);
    EXPECT_EQ(stored, "Drills/2024/show.drl");
    wxString plain = "/home/user/show.drl";
    cdz::misc::FixPathSeparators(plain);
    EXPECT_EQ(plain, "/home/user/show.drl");
}

// ---- file copy

namespace {
// A file that cannot be opened reads as an empty string, just like an empty file, so tests for
// absence ask fs::exists instead.
std::string MiscTestReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
// An existing file is emptied first, but missing parent folders are not made.
void MiscTestWriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST_F(DocumentsFolders, CopyFileCopiesEveryByte) {
    std::string bytes;
    for (int i = 0; i < 100; ++i) {
        // The cast keeps the low byte: 19 * 7 = 133 is a high byte, and 37 * 7 = 259 wraps to 3.
        bytes.push_back(static_cast<char>(i * 7));  // zeros and high bytes included
    }
    const std::string source = _home + "/source.bin";
    const std::string copy = _home + "/copy.bin";
    MiscTestWriteAll(source, bytes);
    MiscTestWriteAll(copy, std::string(500, 'x'));  // replaced, not appended to

    EXPECT_TRUE(cdz::misc::CopyFile(source, copy));
    EXPECT_EQ(fs::file_size(copy), 100u);
    EXPECT_EQ(MiscTestReadAll(copy), bytes);
}

TEST_F(DocumentsFolders, CopyFileRefusesWithoutHarm) {
    const std::string file = _home + "/keep.txt";
    MiscTestWriteAll(file, "precious");

    EXPECT_FALSE(cdz::misc::CopyFile(file, file));
    // Another spelling of the same file would otherwise be emptied.
    EXPECT_FALSE(cdz::misc::CopyFile(_home + "/./keep.txt", file));
    // A missing source leaves an existing destination alone.
    EXPECT_FALSE(cdz::misc::CopyFile(_home + "/missing.txt", file));
    // One look at the end covers all three refusals, since each of them had this file as its
    // destination.
    EXPECT_EQ(MiscTestReadAll(file), "precious");
}

// ---- zip archives

namespace {
struct MiscTestZipEntry {
    std::string name;
    std::string data;
    // When set, the entry is written as a folder and `data` is ignored.
    bool folder = false;
};

// Writes the archive; names may carry a placeholder that PatchZipBytes replaces
// afterwards, for names the zip writer itself would clean up.
void MiscTestWriteZip(const std::string& path, const std::vector<MiscTestZipEntry>& entries) {
    wxFFileOutputStream file(path);
    // Declared after `file` so that it is destroyed first: closing the zip stream writes the
    // central directory, which needs the file still open.
    wxZipOutputStream zip(file);
    for (const auto& entry : entries) {
        if (entry.folder) {
            zip.PutNextDirEntry(wxString::FromUTF8(entry.name));
        } else {
            // The stream takes ownership of the entry in PutNextEntry, so it is not deleted here.
            auto* zipEntry = new wxZipEntry(wxString::FromUTF8(entry.name));
            zipEntry->SetMethod(wxZIP_METHOD_STORE);
            zip.PutNextEntry(zipEntry);
            zip.Write(entry.data.data(), entry.data.size());
        }
    }
}

// Patches bytes of the local and central headers of the entry with the given name.
void MiscTestPatchZip(const std::string& path, const std::string& name, int methodOrMinus1, char firstNameChar) {
    std::string bytes = MiscTestReadAll(path);
    // A zip names each entry twice, in a local header and in the central directory. The number is
    // where the name starts, counted from the signature: 30 bytes in the local header, 46 in the
    // central one.
    const std::pair<std::string, size_t> headers[] = {{std::string("PK\x03\x04", 4), 30},
                                                      {std::string("PK\x01\x02", 4), 46}};
    for (const auto& [signature, nameOffset] : headers) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            // Only the length of `name` is compared, so an entry whose name merely begins with it
            // is patched as well. Names within one test archive should therefore not be prefixes
            // of one another.
            if (bytes.compare(at + nameOffset, name.size(), name) != 0) {
                continue;
            }
            if (methodOrMinus1 >= 0) {
                // The compression method sits at byte 8 of a local header and at byte 10 of a
                // central one; the name offset tells which kind this is. It is a two-byte
                // little-endian field, and only its low byte is set.
                bytes[at + (nameOffset == 30 ? 8 : 10)] = static_cast<char>(methodOrMinus1);
            }
            if (firstNameChar != 0) {
                // One byte replaces another, so lengths and offsets recorded elsewhere in the
                // archive stay right.
                bytes[at + nameOffset] = firstNameChar;
            }
        }
    }
    MiscTestWriteAll(path, bytes);
}
}  // namespace

class ZipExpansion : public DocumentsFolders {
protected:
    void SetUp() override {
        DocumentsFolders::SetUp();
        _zip = _home + "/archive.zip";
        // Two levels below the home, so that an entry climbing one level up lands in `out`, where
        // a test can find it. Neither the archive nor the target exists yet.
        _target = _home + "/out/target";
    }
    // DirName makes the last part of the path a folder; the plain constructor would take it for a
    // file name.
    bool Expand() { return cdz::misc::ExpandZippedFile(wxFileName(_zip), wxFileName::DirName(_target)); }
    std::string _zip;
    std::string _target;
};

TEST_F(ZipExpansion, FilesAndFoldersAreWrittenBelowTheTarget) {
    // No folder entries are given for sub and sub/deep, so the expansion has to make the parents
    // of a file itself.
    MiscTestWriteZip(_zip, {{"top.txt", "top"},
                            {"empty", "", true},
                            {"sub/deep/inner.txt", "inner"},
                            {"sub/second.txt", std::string(3000, 'z')}});
    fs::create_directories(_target);
    // Longer than the new text, so a file overwritten without being cut would keep a visible tail.
    MiscTestWriteAll(_target + "/top.txt", "old contents, longer than the new");

    EXPECT_TRUE(Expand());
    EXPECT_EQ(MiscTestReadAll(_target + "/top.txt"), "top");
    EXPECT_TRUE(fs::is_directory(_target + "/empty"));
    EXPECT_EQ(MiscTestReadAll(_target + "/sub/deep/inner.txt"), "inner");
    EXPECT_EQ(MiscTestReadAll(_target + "/sub/second.txt"), std::string(3000, 'z'));
}

// The one extractor reads an entry no further than the caller's limit, also when the
// archive understates the entry's size: nothing past the limit is kept.
TEST_F(ZipExpansion, AnEntryIsReadNoFurtherThanItsLimit) {
    const std::string data(100000, 'z');
    {
        wxFFileOutputStream file(_zip);
        wxZipOutputStream zip(file);
        zip.PutNextEntry("big.bin");
        zip.Write(data.data(), data.size());
    }
    const std::string out = _home + "/big.bin";
    // Opens the archive anew on each call, because a zip stream is read forward once, and copies
    // its first entry with `most` as the limit in bytes.
    auto copy = [&](long long most) {
        wxFFileInputStream file(_zip);
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        EXPECT_TRUE(entry && zip.OpenEntry(*entry));
        return cdz::misc::CopyZipEntryTo(zip, out, most);
    };
    // The same steps as `copy`, but into a string, so both ways of reading an entry are held to
    // the same limit.
    auto read = [&](long long most, std::string& content) {
        wxFFileInputStream file(_zip);
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        EXPECT_TRUE(entry && zip.OpenEntry(*entry));
        return cdz::misc::ReadZipEntry(zip, content, most);
    };
    // The entry has 100000 bytes, so 99999 is one too few and 100000 just enough: the limit itself
    // is still allowed. A refused copy leaves no partial file, and a refused read clears what the
    // string held before.
    EXPECT_EQ(copy(99999), cdz::misc::ZipEntryCopy::TooLarge);
    EXPECT_FALSE(fs::exists(out));
    std::string content = "stale";
    EXPECT_EQ(read(99999, content), cdz::misc::ZipEntryCopy::TooLarge);
    EXPECT_TRUE(content.empty());
    EXPECT_EQ(copy(100000), cdz::misc::ZipEntryCopy::Written);
    EXPECT_EQ(MiscTestReadAll(out), data);
    EXPECT_EQ(read(100000, content), cdz::misc::ZipEntryCopy::Written);
    EXPECT_EQ(content, data);
    // The successful copy has to go, or the later check that no file is left would find this one.
    fs::remove(out);

    // Both headers claim 10 bytes: the bytes are counted as they come.
    std::string bytes = MiscTestReadAll(_zip);
    // The uncompressed size is a four-byte little-endian field at byte 22 of the local header and
    // byte 24 of the central one.
    for (const auto& [signature, sizeAt] : {std::pair<std::string, size_t>{std::string("PK\x03\x04", 4), 22},
                                            std::pair<std::string, size_t>{std::string("PK\x01\x02", 4), 24}}) {
        const size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        // The length is passed explicitly because the text contains zero bytes and would otherwise
        // end after the first one.
        bytes.replace(at + sizeAt, 4, std::string("\x0a\0\0\0", 4));
    }
    MiscTestWriteAll(_zip, bytes);
    // The limit of 1000 lies above the claimed 10 bytes and below the real 100000, so trusting the
    // header would let the entry through. Any result but Written will do, as the false size may
    // also surface as a read error.
    EXPECT_NE(copy(1000), cdz::misc::ZipEntryCopy::Written);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_NE(read(1000, content), cdz::misc::ZipEntryCopy::Written);
    EXPECT_TRUE(content.empty());
}

TEST_F(ZipExpansion, EntriesLeavingTheTargetAreRefused) {
    // The absolute name is written as "X..." and patched to "/..." afterwards.
    const std::string outside = _home + "/out/abs.txt";
    MiscTestWriteZip(_zip, {{"../escaped.txt", "bad"},
                            {"sub/../../escaped2.txt", "bad"},
                            {"X" + outside.substr(1), "abs"},
                            {"ok.txt", "ok"}});
    // The placeholder is as long as the slash it stands for, and -1 leaves the compression method
    // alone.
    MiscTestPatchZip(_zip, "X" + outside.substr(1), -1, '/');

    // Refused entries make the result false but do not stop the run: ok.txt comes last and is
    // still written.
    EXPECT_FALSE(Expand());
    EXPECT_FALSE(fs::exists(_home + "/out/escaped.txt"));
    EXPECT_FALSE(fs::exists(_home + "/escaped2.txt"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(MiscTestReadAll(_target + "/ok.txt"), "ok");
    // Whatever became of the absolute name, nothing lies outside the target but the archive.
    for (const auto& item : fs::recursive_directory_iterator(_home + "/out")) {
        // True when the path starts with the target, which the target folder itself does too.
        EXPECT_EQ(item.path().string().rfind(_target, 0), 0u) << item.path();
    }
}

TEST_F(ZipExpansion, UnreadableEntryStopsTheExpansion) {
    MiscTestWriteZip(_zip, {{"a.txt", "first"}, {"b.txt", "second"}, {"c.txt", "third"}});
    MiscTestPatchZip(_zip, "b.txt", 99, 0);  // a compression method nobody knows

    // Unlike a refused name, an entry that cannot be read ends the run. What came before it stays
    // on disk, nothing is left of the entry itself, and c.txt is never reached.
    EXPECT_FALSE(Expand());
    EXPECT_EQ(MiscTestReadAll(_target + "/a.txt"), "first");
    EXPECT_FALSE(fs::exists(_target + "/b.txt"));
    EXPECT_FALSE(fs::exists(_target + "/c.txt"));
}

TEST_F(ZipExpansion, ForeignFilesAreNotAnEmptySuccess) {
    // The last text is just the first two bytes of a zip signature, so a glance at the start is
    // not enough to accept a file.
    for (const std::string& text : {std::string(), std::string("plain text, not a zip"), std::string("PK")}) {
        MiscTestWriteAll(_zip, text);
        EXPECT_FALSE(Expand()) << text;
    }
    MiscTestWriteZip(_zip, {});
    EXPECT_TRUE(Expand()) << "an archive with no entries is a zip all the same";
}

// A link entry comes out as a plain file holding its target, so nothing can be
// written through it.
TEST_F(ZipExpansion, SymbolicLinkEntriesNeverBecomeLinks) {
    {
        wxFFileOutputStream file(_zip);
        wxZipOutputStream zip(file);
        auto* link = new wxZipEntry("link");
        link->SetSystemMadeBy(wxZIP_SYSTEM_UNIX);
        // The upper 16 bits hold the Unix file mode, here 0120000 for a symbolic link plus 0777
        // for its permissions. They count as a Unix mode because the entry is marked as made on
        // Unix.
        link->SetExternalAttributes((0120777u) << 16);
        zip.PutNextEntry(link);
        zip.Write(_home.data(), _home.size());
        // If `link` became a real link to the home folder, this file would land there as
        // planted.txt.
        zip.PutNextEntry(new wxZipEntry("link/planted.txt"));
        zip.Write("x", 1);
        zip.PutNextEntry(new wxZipEntry("ok.txt"));
        zip.Write("ok", 2);
    }
    // As `link` is a plain file, the entry below it has no folder to go into, which makes the
    // result false. The entry after it is still written.
    EXPECT_FALSE(Expand());
    EXPECT_FALSE(fs::is_symlink(_target + "/link"));
    EXPECT_FALSE(fs::exists(_home + "/planted.txt"));
    EXPECT_EQ(MiscTestReadAll(_target + "/ok.txt"), "ok");
}

TEST_F(ZipExpansion, MissingArchiveFails) {
    EXPECT_FALSE(Expand());
    // A failure to open the archive must not leave an empty target folder behind.
    EXPECT_FALSE(fs::exists(_target));
}

// ---- missing files

class MissingFilePrompt : public DocumentsFolders {
protected:
    void SetUp() override {
        DocumentsFolders::SetUp();
        _prompts = &cdz::test::ScriptedPrompts::Install();
    }
    // The scripted prompts are installed globally, so they are taken out again before the next
    // test.
    void TearDown() override { cdz::test::ScriptedPrompts::Uninstall(); }
    cdz::test::ScriptedPrompts* _prompts = nullptr;
};

TEST_F(MissingFilePrompt, ShowFilePlaceholderThenAChosenFile) {
    // Answers are lined up beforehand, since LocateMissingFile asks its questions while it runs:
    // first the message, then the file dialog.
    _prompts->AnswerMessage(wxYES);
    _prompts->AnswerFile("/music/show.Cdz");
    wxString path = "DoesNotExist.Cdz";

    EXPECT_TRUE(cdz::misc::LocateMissingFile(path));
    EXPECT_EQ(path, "/music/show.Cdz");
    const auto& asked = _prompts->Asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message,
              "No show file (.Cdz) can be found for this drill,\nwould you like to find it or an alternative now?");
    EXPECT_EQ(asked[0].caption, cdz::misc::GetMessageCaption());
    // Masked so that both flags are required while other style bits may be set.
    EXPECT_EQ(asked[0].style & (wxYES_NO | wxICON_WARNING), wxYES_NO | wxICON_WARNING);
    EXPECT_EQ(asked[1].caption, "Choose a File to Open");
    EXPECT_EQ(asked[1].message, "");  // no folder part: the dialog opens where the system places it
    EXPECT_TRUE(asked[1].style & wxFD_FILE_MUST_EXIST);
}

TEST_F(MissingFilePrompt, NoAndCancelKeepThePath) {
    _prompts->AnswerMessage(wxNO);
    wxString path = "/old/music/show.mp3";
    EXPECT_FALSE(cdz::misc::LocateMissingFile(path));
    EXPECT_EQ(path, "/old/music/show.mp3");
    // After No, the file dialog is not opened at all.
    ASSERT_EQ(_prompts->Asked().size(), 1u);
    EXPECT_EQ(_prompts->Asked()[0].message,
              "The file \"show.mp3\" cannot be found,\nwould you like to find it or an alternative now?");

    _prompts->AnswerMessage(wxYES);
    // An empty answer stands for a cancelled dialog. The record keeps growing over both calls,
    // hence back() for the latest question.
    _prompts->AnswerFile("");
    EXPECT_FALSE(cdz::misc::LocateMissingFile(path));
    EXPECT_EQ(path, "/old/music/show.mp3");
    EXPECT_EQ(_prompts->Asked().back().message, "/old/music");  // the file dialog starts in the file's folder
}

// A capital or the start of a number begins a new word, and the first letter is raised: bass18
// becomes Bass 18, with the digits kept together. A leading capital gets no space before it, and
// an empty name stays empty.
TEST(Misc, ReadableNamesSpellOutStoredInstrumentNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"tenorDrums", "Tenor Drums"}, {"bass18", "Bass 18"},        {"tenorTrombone", "Tenor Trombone"},
        {"snare", "Snare"},           {"Flag", "Flag"},             {"bassClarinet", "Bass Clarinet"},
        {"", ""}};
    for (const auto& [stored, readable] : cases) EXPECT_EQ(cdz::misc::ReadableName(stored), readable) << stored;
}
