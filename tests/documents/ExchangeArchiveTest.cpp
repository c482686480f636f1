#include "documents/ExchangeArchive.h"
#include "documents/ExchangeExport.h"
#include "archive/ArchiveLimits.h"
#include "archive/FileSetTransaction.h"
#include "foundation/Misc.h"
#include "KillHarness.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <memory>
#include <set>
#include <vector>

namespace {

std::vector<wxString> EntryNames(wxMemoryOutputStream& written) {
    wxMemoryInputStream in(written);
    wxZipInputStream zip(in);
    std::vector<wxString> names;
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) names.push_back(entry->GetName(wxPATH_UNIX));
    return names;
}

// Each picture goes in once under Props, the faces name it there, and a missing
// picture is logged and left as it was without stopping the others. A picture whose
// name an earlier file took goes in under a name of its own (it was dropped, and its
// face showed the earlier file).
TEST(ExchangeArchive, PropPicturesGoUnderPropsOnceAndMissingOnesAreLeftAlone) {
    const wxString home = cdz::test::FreshHome();
    std::ofstream((home + "/front.png").ToStdString()) << "front";
    std::ofstream((home + "/side.png").ToStdString()) << "side";
    const wxString missing = home + "/gone.png";
    auto* first = new Prop;
    first->SetFacePath(Prop::kFront, home + "/front.png");
    first->SetFacePath(Prop::kBack, home + "/front.png");
    first->SetFacePath(Prop::kTop, missing);
    auto* second = new Prop;
    second->SetFacePath(Prop::kLeft, home + "/side.png");
    PropMulti group;
    group.AddProp(first, 0, VECTOR3(0, 0, 0));
    group.AddProp(second, 0, VECTOR3(1, 0, 0));

    std::ofstream((home + "/earlier.png").ToStdString()) << "earlier";
    const wxString archive = home + "/props.Cadenzia";
    cdz::test::LogCapture log;
    wxString error;
    ASSERT_TRUE(ExchangeExport::Write(
        archive,
        [&](ExchangeExport& zip) {
            zip.AddFile(home + "/earlier.png", "Props/side.png");  // an earlier prop's side.png
            ExchangeArchive::AddPropMultiFilesToZip(group, zip);
        },
        error))
        << error;
    wxMemoryOutputStream written;
    {
        wxFFileInputStream in(archive);
        written.Write(in);
    }
    const wxString props = "Props" + wxString(wxFileName::GetPathSeparator());
    EXPECT_EQ(EntryNames(written), (std::vector<wxString>{"Props/side.png", "Props/front.png", "Props/side-2.png"}));
    EXPECT_EQ(first->GetFace(Prop::kFront).path, props + "front.png");
    EXPECT_EQ(first->GetFace(Prop::kBack).path, props + "front.png");
    EXPECT_EQ(first->GetFace(Prop::kTop).path, missing);
    EXPECT_EQ(second->GetFace(Prop::kLeft).path, props + "side-2.png");
    EXPECT_TRUE(log.Contains("gone.png")) << "the missing picture is logged";
}


std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An archive with any entry that would land outside the documents folder is
// refused whole: nothing arrives, not even its sound entries, and the reason
// names the entry; a file that is no zip is an error, not an empty success.
TEST(ExchangeArchive, ImportKeepsEveryEntryInsideTheDocumentsFolder) {
    const std::string home = cdz::test::FreshHome();
    const std::string documents = home + "/Documents/Cadenzia";
    wxFileName::Mkdir(documents, 0777, wxPATH_MKDIR_FULL);
    const std::string absolute = home + "/absolute.txt";
    const std::string archive = home + "/show.Cadenzia";
    {
        wxFFileOutputStream file(archive);
        wxZipOutputStream zip(file);
        for (const std::string& name : {std::string("../climbed.txt"), std::string("Drills/../../climbed2.txt"),
                                        "X" + absolute.substr(1)}) {
            auto* entry = new wxZipEntry(name);
            entry->SetMethod(wxZIP_METHOD_STORE);
            zip.PutNextEntry(entry);
            zip.Write("bad", 3);
        }
        auto* link = new wxZipEntry("Drills/link");
        link->SetSystemMadeBy(wxZIP_SYSTEM_UNIX);
        link->SetExternalAttributes(0120777u << 16);
        zip.PutNextEntry(link);
        zip.Write(home.data(), home.size());
        zip.PutNextEntry("Drills/link/planted.txt");
        zip.Write("x", 1);
        zip.PutNextEntry("Drills/show.drl");
        zip.Write("drill", 5);
    }
    // The zip writer drops a leading slash: put it back by hand.
    std::string bytes = ReadText(archive);
    for (size_t at = bytes.find("X" + absolute.substr(1)); at != std::string::npos;
         at = bytes.find("X" + absolute.substr(1), at + 1)) {
        bytes[at] = '/';
    }
    std::ofstream(archive, std::ios::binary) << bytes;

    wxString drill;
    wxString reason;
    cdz::test::LogCapture log;
    EXPECT_FALSE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason));
    EXPECT_TRUE(reason.Contains("../climbed.txt")) << reason;
    EXPECT_FALSE(wxFileExists(home + "/Documents/climbed.txt"));
    EXPECT_FALSE(wxFileExists(home + "/Documents/climbed2.txt"));
    EXPECT_FALSE(wxFileExists(absolute));
    EXPECT_FALSE(wxFileExists(home + "/planted.txt"));
    EXPECT_FALSE(wxFileExists(documents + "/Drills/show.drl"));
    EXPECT_TRUE(drill.empty());
    // The link entry arrives as a plain file and nothing is written through it.
    {
        wxFFileOutputStream file(archive);
        wxZipOutputStream zip(file);
        auto* link = new wxZipEntry("Drills/link");
        link->SetSystemMadeBy(wxZIP_SYSTEM_UNIX);
        link->SetExternalAttributes(0120777u << 16);
        zip.PutNextEntry(link);
        zip.Write(home.data(), home.size());
        zip.PutNextEntry("Drills/show.drl");
        zip.Write("drill", 5);
    }
    EXPECT_TRUE(ExchangeArchive::Import(archive, documents, false, {}, drill));
    EXPECT_FALSE(std::filesystem::is_symlink(documents + "/Drills/link"));
    EXPECT_EQ(ReadText(documents + "/Drills/show.drl"), "drill");
    EXPECT_EQ(drill, documents + "/Drills/show.drl");

    for (const std::string& foreign : {std::string(), std::string("plain text"), std::string("PK")}) {
        std::ofstream(archive, std::ios::binary | std::ios::trunc) << foreign;
        EXPECT_FALSE(ExchangeArchive::Import(archive, documents, false, {}, drill)) << foreign;
    }
}

// A small archive whose entry expands far beyond any file of the program's (a zip bomb)
// was unpacked whole: a megabyte became a gigabyte drill. It is refused and nothing is kept.
TEST(ExchangeArchive, AnEntryExpandingBeyondAnyRealFileIsRefused) {
    const std::string home = cdz::test::FreshHome();
    const std::string documents = home + "/Documents/Cadenzia";
    wxFileName::Mkdir(documents + "/Drills", 0777, wxPATH_MKDIR_FULL);
    std::ofstream(documents + "/Drills/show.drl") << "kept";
    const std::string archive = home + "/bomb.Cadenzia";
    {
        wxFFileOutputStream file(archive);
        wxZipOutputStream zip(file, 9);
        zip.PutNextEntry("Drills/other.drl");
        zip.Write("other", 5);
        zip.PutNextEntry("Drills/show.drl");
        const std::vector<char> zeros(1 << 20, 0);
        for (long long written = 0; written <= cdz::files::FileLimits::kMostZipEntryBytes;
             written += static_cast<long long>(zeros.size())) {
            zip.Write(zeros.data(), zeros.size());
        }
    }
    ASSERT_LT(std::filesystem::file_size(archive), 2u << 20);

    wxString drill;
    wxString reason;
    cdz::test::LogCapture log;
    EXPECT_FALSE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason));
    EXPECT_TRUE(reason.Contains("'Drills/show.drl' expands to more than 536870912 bytes")) << reason;
    EXPECT_EQ(ReadText(documents + "/Drills/show.drl"), "kept");
    std::vector<std::string> left;
    for (const auto& item : std::filesystem::directory_iterator(documents + "/Drills")) {
        left.push_back(item.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"show.drl"});
    EXPECT_TRUE(drill.empty());
}

// Entries named like the program's journals and temporary files steered the next
// start: a journal unpacked among the documents named a file anywhere, and the
// start deleted or replaced it. Such an archive is refused whole, and the start
// after it leaves every file as it was.
TEST(ExchangeArchive, AnArchiveBringingOurJournalsOrTemporariesIsRefused) {
    const std::string home = cdz::test::FreshHome();
    const std::string documents = home + "/Documents/Cadenzia/";
    const std::string victim = home + "/victim.txt";
    const std::string journal = "cadenzia file set 1\nfile\t" + victim + "\tx\n";
    for (const std::string planted :
         {".fileset.999999999.abcdef.journal", "Uniforms/Male/.fileset.999999999.abcdef.journal",
          "Drills/.fileset.999999999.a.journal/x", "Drills/.show.drl.cdz-tmp-12345-AbCdEf",
          "Uniforms/Male/.Shirt.png.cdz-tmp-1-AbCdEf"}) {
        SCOPED_TRACE(planted);
        wxFileName::Mkdir(documents + "Drills", 0777, wxPATH_MKDIR_FULL);
        std::ofstream(documents + "Drills/show.drl") << "kept";
        std::ofstream(victim) << "victim";
        const std::string archive = home + "/show.Cadenzia";
        std::ofstream(archive, std::ios::binary)
            << cdz::test::Zip({{"Drills/show.drl", "imported"}, {planted, journal}, {"Props/a.png", "a"}});
        wxString drill;
        wxString reason;
        cdz::test::LogCapture log;
        EXPECT_FALSE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason));
        EXPECT_TRUE(reason.Contains(planted) && reason.Contains("named like the files the program keeps")) << reason;
        cdz::files::TidyUnfinishedWrites(cdz::misc::GetJournalsDir(true), {wxString::FromUTF8(documents)}, 4);
        EXPECT_EQ(ReadText(victim), "victim");
        EXPECT_EQ(ReadText(documents + "Drills/show.drl"), "kept");
        EXPECT_FALSE(wxDirExists(documents + "Props"));
        EXPECT_FALSE(wxDirExists(documents + "Uniforms"));
        EXPECT_FALSE(wxFileExists(documents + ".fileset.999999999.abcdef.journal"));
    }
}

// Hidden files of the user's in an archive, named however, are no files of the
// program's: they come in, and neither the import nor the start after it removes them.
TEST(ExchangeArchive, TheUsersHiddenFilesComeInAndStay) {
    const std::string home = cdz::test::FreshHome();
    const std::string documents = home + "/Documents/Cadenzia/";
    const std::vector<std::pair<std::string, std::string>> entries = {{"Drills/show.drl", "imported"},
                                                                      {"Drills/.show.drl.backup", "backup"},
                                                                      {"Drills/.show.drl.12345.AbCdEf", "old"},
                                                                      {"Drills/.Show.drl.12.Final1", "final"},
                                                                      {".notes.2024.backup", "notes"}};
    const std::string archive = home + "/show.Cadenzia";
    std::ofstream(archive, std::ios::binary) << cdz::test::Zip(entries);
    wxString drill;
    wxString reason;
    ASSERT_TRUE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason)) << reason;
    cdz::files::TidyUnfinishedWrites(cdz::misc::GetJournalsDir(true), {wxString::FromUTF8(documents)}, 4);
    for (const auto& [name, content] : entries) {
        EXPECT_EQ(ReadText(documents + name), content) << name;
    }
}

// An import refused because one target could not be replaced (a folder where the
// archive has a file) had already replaced the files before it. It replaces none.
TEST(ExchangeArchive, ARefusedImportReplacesNoFile) {
    const std::string home = cdz::test::FreshHome();
    const std::string documents = home + "/Documents/Cadenzia/";
    wxFileName::Mkdir(documents + "Music", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(documents + "Drills", 0777, wxPATH_MKDIR_FULL);
    std::ofstream(documents + "Music/song.mp3") << "song";
    std::ofstream(documents + "Drills/show.drl") << "kept";
    const std::string archive = home + "/show.Cadenzia";
    std::ofstream(archive, std::ios::binary)
        << cdz::test::Zip({{"Drills/show.drl", "imported"}, {"Music", "a file"}, {"Props/a.png", "new"}});
    wxString drill;
    wxString reason;
    cdz::test::LogCapture log;
    EXPECT_FALSE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason));
    EXPECT_TRUE(reason.Contains("Music': Is a directory")) << reason;
    EXPECT_EQ(ReadText(documents + "Drills/show.drl"), "kept");
    EXPECT_EQ(ReadText(documents + "Music/song.mp3"), "song");
    EXPECT_FALSE(wxDirExists(documents + "Props"));
    EXPECT_TRUE(drill.empty());
    std::vector<std::string> hidden;
    for (const auto& item : std::filesystem::recursive_directory_iterator(home + "/Documents")) {
        if (item.path().filename().string()[0] == '.') {
            hidden.push_back(item.path().string());
        }
    }
    EXPECT_TRUE(hidden.empty()) << hidden.front();
}

// The bytes this process has handed to the system to write so far.
long long BytesWrittenSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") {
            return value;
        }
    }
    ADD_FAILURE() << "/proc/self/io tells no bytes written";
    return 0;
}

// A documents folder holding a drill of the user's, which refused imports must leave as
// it was, byte for byte, with no file of ours behind.
class ExchangeImportRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        home = cdz::test::FreshHome();
        documents = home + "/Documents/Cadenzia/";
        archive = home + "/show.Cadenzia";
        wxFileName::Mkdir(documents + "Drills", 0777, wxPATH_MKDIR_FULL);
        std::ofstream(documents + "Drills/show.drl") << "kept";
        int hidden = 0;
        before = cdz::test::ReadFolder(home + "/Documents", &hidden);
        ASSERT_EQ(hidden, 0);
    }
    // Imports the bytes as an archive, which must be refused with a reason holding each
    // of says and change nothing; the bytes the import wrote meanwhile.
    long long ExpectRefused(const std::string& bytes, const std::vector<std::string>& says) {
        std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
        wxString drill;
        wxString reason;
        cdz::test::LogCapture log;
        const long long written = BytesWrittenSoFar();
        EXPECT_FALSE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason));
        const long long wrote = BytesWrittenSoFar() - written;
        for (const std::string& part : says) {
            EXPECT_TRUE(reason.Contains(part)) << reason;
        }
        EXPECT_TRUE(drill.empty());
        int hidden = 0;
        EXPECT_EQ(cdz::test::ReadFolder(home + "/Documents", &hidden), before);
        EXPECT_EQ(hidden, 0);
        return wrote;
    }

    std::string home;
    std::string documents;
    std::string archive;
    cdz::test::FolderState before;
};

// A drill the user keeps in Drills as a link to a file outside the documents folder is not
// written through; the reason names where the link leads, not the link as lying outside.
TEST_F(ExchangeImportRefusal, ADrillLinkedOutsideTheDocumentsIsRefusedNamingWhereItLeads) {
    const std::filesystem::path elsewhere = std::filesystem::path(home) / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::ofstream((elsewhere / "mine.drl").string()) << "mine";
    std::filesystem::create_symlink(elsewhere / "mine.drl", documents + "Drills/linked.drl");
    before = cdz::test::ReadFolder(home + "/Documents");
    const std::string leads = (std::filesystem::canonical(elsewhere) / "mine.drl").string();
    const std::string root = std::filesystem::canonical(documents).string();
    ExpectRefused(cdz::test::Zip({{"Drills/linked.drl", "imported"}}),
                  {"The entry 'Drills/linked.drl' could not be written: '", "Drills/linked.drl' is a link to '" + leads +
                   "', which lies outside '" + root});
    EXPECT_EQ(ReadText((elsewhere / "mine.drl").string()), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(documents + "Drills/linked.drl"));
}

const std::string kBlueUni = "Directory = Blue/\nName = Blue\n";

// A uniform archive inside an exchange archive was unpacked from a copy on the disk, and
// a uniform archive inside that one in its turn, without end: thousands of levels
// overflowed the stack and left gigabytes of copies behind. The exchange archive's
// uniform archives are unpacked from memory, and one that holds another uniform archive
// refuses the import whatever the depth; nothing changes and nothing is left behind.
TEST_F(ExchangeImportRefusal, AUniformArchiveHoldingAnotherRefusesTheImportAtAnyDepth) {
    const std::string uniform = cdz::test::Zip({{"Uniforms/Male/Blue.uni", kBlueUni}});
    // The exchange archive is the outermost of the depth archives.
    for (const int depth : {2, 3, 6000}) {
        SCOPED_TRACE(depth);
        ExpectRefused(cdz::test::NestedZip(uniform, "Uniforms/Male/Nest.uniform", depth),
                      {"The uniform archive 'Uniforms/Male/Nest.uniform' in the archive cannot be unpacked: The "
                       "uniform archive holds another uniform archive, 'Uniforms/Male/Nest.uniform'"});
    }
    // One level is what an exported production holds.
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        << cdz::test::NestedZip(uniform, "Uniforms/Male/Nest.uniform", 1);
    wxString drill;
    wxString reason;
    ASSERT_TRUE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason)) << reason;
    EXPECT_EQ(ReadText(documents + "Uniforms/Male/Blue.uni"), kBlueUni);
    EXPECT_FALSE(wxFileExists(documents + "Uniforms/Male/Nest.uniform"));
    int hidden = 0;
    EXPECT_EQ(cdz::test::ReadFolder(home + "/Documents", &hidden).size(), before.size() + 1);
    EXPECT_EQ(hidden, 0);
}

// A uniform archive that could not be unpacked was passed over with a line in the log,
// and the import of the rest reported success. The import is all or nothing: such a
// uniform refuses it with the reason, and no file changes.
TEST_F(ExchangeImportRefusal, AUniformArchiveThatCannotBeUnpackedRefusesTheWholeImport) {
    const std::string blue =
        cdz::test::Zip({{"Uniforms/Male/Blue.uni", kBlueUni}, {"Uniforms/Male/Blue/Banner.jpg", "banner"}}, 0);
    std::string flipped = blue;
    flipped[flipped.find("banner")] = 'B';
    struct Damaged {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Damaged cases[] = {
        {"no zip", "this is no uniform", "The file is not a uniform archive."},
        {"cut short", blue.substr(0, blue.size() - 30), "damaged or cut short"},
        {"a damaged member", flipped, "'Uniforms/Male/Blue/Banner.jpg' could not be read whole"},
        {"a member outside the documents", cdz::test::Zip({{"../../climbed.txt", "x"}}),
         "'../../climbed.txt', which would be written outside the documents folder"},
        {"a journal of the program's", cdz::test::Zip({{"Uniforms/Male/.fileset.999999999.abcdef.journal", "x"}}),
         "named like the files the program keeps"},
        {"another uniform archive", cdz::test::NestedZip(blue, "Uniforms/Male/Red.uniform", 1),
         "holds another uniform archive, 'Uniforms/Male/Red.uniform'"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(cdz::test::Zip({{"Drills/show.drl", "imported"},
                                      {"Uniforms/Male/Blue.uniform", c.bytes},
                                      {"Props/a.png", "a"}}),
                      {"The uniform archive 'Uniforms/Male/Blue.uniform' in the archive cannot be unpacked: ",
                       c.says});
    }
}

// An archive of a few megabytes whose entries expand to gigabytes wrote them all before
// the expansion was refused, and an entry expanding beyond the size its header declares
// was written up to the cap. The declared sizes, each and all together, are checked before
// the first byte is written, and an entry is stopped at the first byte beyond its size.
TEST_F(ExchangeImportRefusal, AnArchiveDeclaringOrExpandingBeyondItsSizesIsRefusedBeforeItWrites) {
    const std::string zeros(2 << 20, '\0');
    struct Declared {
        const char* what;
        cdz::test::ZipMembers members;
        std::map<std::string, uint32_t> sizes;
        const char* says;
    };
    Declared together{"entries beyond any production together", {{"Drills/show.drl", zeros}}, {},
                      "The archive expands to more than 4294967296 bytes in all"};
    for (int part = 0; part < 12; ++part) {
        const std::string name = "Drills/part" + std::to_string(part) + ".drl";
        together.members.emplace_back(name, "x");
        together.sizes[name] = 450000000u;
    }
    const Declared cases[] = {
        together,
        {"an entry beyond any file of its kind",
         {{"Drills/show.drl", zeros}, {"Drills/big.drl", "x"}},
         {{"Drills/big.drl", 600000000u}},
         "'Drills/big.drl' expands to more than 536870912 bytes"},
        {"a uniform archive beyond any uniform",
         {{"Drills/show.drl", zeros}, {"Uniforms/Male/Blue.uniform", "x"}},
         {{"Uniforms/Male/Blue.uniform", 300000000u}},
         "'Uniforms/Male/Blue.uniform' expands to more than 268435456 bytes"},
        {"an entry expanding beyond its declared size",
         {{"Drills/show.drl", std::string(16 << 20, '\0')}},
         {{"Drills/show.drl", 1000u}},
         "'Drills/show.drl' could not be read whole"},
    };
    for (const Declared& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = cdz::test::WithDeclaredSizes(cdz::test::Zip(c.members, 9), c.sizes);
        ASSERT_LT(bytes.size(), 256u << 10);
        EXPECT_LT(ExpectRefused(bytes, {c.says}), 256 << 10);
    }
}

// An archive whose directory declared 1000 bytes for entries whose own headers and data
// held hundreds of megabytes wrote them whole before its total was refused, and a few of
// 64 MiB were accepted. Each entry is held to its directory's size: headers that disagree
// refuse it before it is read, and so does data beyond that size, at its first byte.
TEST_F(ExchangeImportRefusal, AnEntryIsHeldToTheSizeItsDirectoryDeclares) {
    const std::string mebibyte(1 << 20, '\0');
    const cdz::test::ZipMembers members{{"Drills/show.drl", "imported"}, {"Drills/big.drl", mebibyte}};
    struct Lie {
        const char* what;
        cdz::test::Records records;
        const char* says;
    };
    const Lie cases[] = {
        {"the directory alone", cdz::test::Records::DirectoryOnly,
         "'Drills/big.drl' declares 1048576 bytes in its header and 1000 bytes in the archive's directory"},
        {"both headers", cdz::test::Records::Both, "'Drills/big.drl' could not be read whole"},
    };
    for (const Lie& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes =
            cdz::test::WithDeclaredSizes(cdz::test::Zip(members, 9), {{"Drills/big.drl", 1000u}}, c.records);
        EXPECT_LT(ExpectRefused(bytes, {c.says}), 256 << 10);
    }
    // The same lie inside a uniform archive the exchange archive holds.
    const std::string uniform = cdz::test::WithDeclaredSizes(
        cdz::test::Zip({{"Uniforms/Male/Blue.uni", kBlueUni}, {"Uniforms/Male/Blue/Banner.jpg", mebibyte}}, 9),
        {{"Uniforms/Male/Blue/Banner.jpg", 1000u}}, cdz::test::Records::DirectoryOnly);
    EXPECT_LT(ExpectRefused(cdz::test::Zip({{"Drills/show.drl", "imported"}, {"Uniforms/Male/Blue.uniform", uniform}}),
                            {"'Uniforms/Male/Blue/Banner.jpg' declares 1048576 bytes in its header and 1000 bytes"}),
              256 << 10);
}

// A uniform archive inside an exchange archive was unpacked whatever its uniform file said,
// where the same archive imported alone is refused: it replaced the user's uniform and
// drill and reported success. It is checked as its own import checks it, and one that is
// refused refuses the whole import.
TEST_F(ExchangeImportRefusal, AUniformArchiveInsideIsRefusedAsItsOwnImportRefusesIt) {
    wxFileName::Mkdir(documents + "Uniforms/Male/Blue", 0777, wxPATH_MKDIR_FULL);
    std::ofstream(documents + "Uniforms/Male/Blue.uni") << kBlueUni;
    std::ofstream(documents + "Uniforms/Male/Blue/Banner.jpg") << "mine";
    before = cdz::test::ReadFolder(home + "/Documents");
    struct Damaged {
        const char* what;
        std::string uni;
        const char* says;
    };
    const Damaged cases[] = {
        {"a folder outside its own", "Directory = ../../../../escape/\nName = Blue\n",
         "names the folder '../../../../escape/', which lies outside its own folder"},
        {"a line without '='", "Directory Blue/\nName = Blue\n", "line 1 has no \"=\""},
        {"no folder", "Name = Blue\n", "it names no folder"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string uniform =
            cdz::test::Zip({{"Uniforms/Male/Blue.uni", c.uni}, {"Uniforms/Male/Blue/Banner.jpg", "theirs"}});
        ExpectRefused(cdz::test::Zip({{"Drills/show.drl", "imported"}, {"Uniforms/Male/Blue.uniform", uniform}}),
                      {"The uniform archive 'Uniforms/Male/Blue.uniform' in the archive cannot be unpacked: ", c.says});
    }
}

// Every folder below root, files left out: what ReadFolder does not show.
std::set<std::string> Folders(const std::string& root) {
    std::set<std::string> found;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.is_directory() && !item.is_symlink()) {
            found.insert(item.path().string());
        }
    }
    return found;
}

// "d/d/.../x.txt", levels deep.
std::string DeepName(int levels, const std::string& part = "d") {
    std::string name;
    for (int level = 1; level < levels; ++level) {
        name += part + "/";
    }
    return name + "x.txt";
}

// An archive of 12 KB whose one entry lay 2,000 levels deep held the program for minutes
// and left 2,002 folders; 6,000 levels took gigabytes before the system refused the path,
// and the same entry in a uniform archive inside ran longer still. A name longer or deeper
// than any file of the program's refuses the import before anything is made.
TEST_F(ExchangeImportRefusal, AnEntryNameDeeperOrLongerThanAnyFileIsRefusedBeforeAnythingIsMade) {
    const std::set<std::string> folders = Folders(home + "/Documents");
    const std::string uniform = "Uniforms/Male/Blue.uniform";
    struct Deep {
        const char* what;
        std::string bytes;
        std::vector<std::string> says;
    };
    const Deep cases[] = {
        {"2,000 levels", cdz::test::Zip({{"Drills/show.drl", "imported"}, {DeepName(2000), "x"}}),
         {"The archive holds the entry 'd/d/d/", "whose name is 4003 bytes long and 2000 levels deep"}},
        {"6,000 levels", cdz::test::Zip({{DeepName(6000), "x"}}), {"6000 levels deep"}},
        {"one level past the program's deepest", cdz::test::Zip({{DeepName(33), "x"}}), {"33 levels deep"}},
        {"a long name of few levels", cdz::test::Zip({{DeepName(4, std::string(200, 'n')), "x"}}),
         {"608 bytes long and 4 levels deep", "more than 512 bytes or 32 levels"}},
        {"2,000 levels in a uniform archive inside",
         cdz::test::Zip({{"Drills/show.drl", "imported"},
                         {uniform, cdz::test::Zip({{"Uniforms/Male/Blue.uni", kBlueUni},
                                                   {"Uniforms/Male/Blue/" + DeepName(2000), "x"}})}}),
         {"The uniform archive '" + uniform + "' in the archive cannot be unpacked: ", "2003 levels deep"}},
    };
    for (const Deep& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(c.bytes, c.says);
        EXPECT_EQ(Folders(home + "/Documents"), folders);
    }
    // As deep as the program's files may lie, the entry comes in.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << cdz::test::Zip({{DeepName(32), "deep"}});
    wxString drill;
    wxString reason;
    ASSERT_TRUE(ExchangeArchive::Import(archive, documents, false, {}, drill, &reason)) << reason;
    EXPECT_EQ(ReadText(documents + DeepName(32)), "deep");
}

// A uniform archive inside an exchange archive had only its first uniform file checked:
// a second one naming a folder outside its own came in beside the good one, and so did
// the same file lying loose in the exchange archive. Every uniform file is checked as
// the import of a uniform archive checks it; one refused refuses the whole import, and
// the user's own uniform stays as it was.
TEST_F(ExchangeImportRefusal, EveryUniformFileIsCheckedNestedOrLoose) {
    wxFileName::Mkdir(documents + "Uniforms/Male/Blue", 0777, wxPATH_MKDIR_FULL);
    std::ofstream(documents + "Uniforms/Male/Blue.uni") << kBlueUni << "Creator = me\n";
    std::ofstream(documents + "Uniforms/Male/Blue/Banner.jpg") << "mine";
    before = cdz::test::ReadFolder(home + "/Documents");
    const std::string evil = "Directory = ../../../../escape/\nName = Evil\n";
    const std::string says = "'Uniforms/Male/Evil.uni' in the archive names the folder '../../../../escape/', "
                             "which lies outside its own folder";
    const cdz::test::ZipMembers uniform = {{"Uniforms/Male/Blue.uni", kBlueUni},
                                           {"Uniforms/Male/Blue/Banner.jpg", "theirs"},
                                           {"Uniforms/Male/Evil.uni", evil}};
    ExpectRefused(
        cdz::test::Zip({{"Drills/show.drl", "imported"}, {"Uniforms/Male/Blue.uniform", cdz::test::Zip(uniform)}}),
        {"The uniform archive 'Uniforms/Male/Blue.uniform' in the archive cannot be unpacked: ", says});
    cdz::test::ZipMembers loose = uniform;
    loose.insert(loose.begin(), {"Drills/show.drl", "imported"});
    ExpectRefused(cdz::test::Zip(loose), {says});
}

// Importing an archive asked whether to replace a file that already held the very same
// bytes. Only a file that differs is asked about; the same one stays as it is.
TEST_F(ExchangeImportRefusal, OnlyAFileThatDiffersIsAskedAbout) {
    wxFileName::Mkdir(documents + "Flags", 0777, wxPATH_MKDIR_FULL);
    std::ofstream(documents + "Flags/Same.flg") << "same flag";
    std::ofstream(documents + "Flags/Other.flg") << "my flag";
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << cdz::test::Zip(
        {{"Flags/Same.flg", "same flag"}, {"Flags/Other.flg", "their flag"}, {"Drills/show.drl", "kept"}});
    std::vector<std::string> asked;
    wxString drill;
    wxString reason;
    ASSERT_TRUE(ExchangeArchive::Import(
        archive, documents, true,
        [&asked](const wxString& path) {
            asked.push_back(wxFileName(path).GetFullName().utf8_string());
            return ExchangeArchive::Overwrite::No;
        },
        drill, &reason))
        << reason;
    EXPECT_EQ(asked, std::vector<std::string>{"Other.flg"});
    EXPECT_EQ(ReadText(documents + "Flags/Other.flg"), "my flag");
    // The drill already held the archive's bytes: it is the drill the import brings.
    EXPECT_EQ(drill, wxFileName(documents + "Drills/show.drl").GetFullPath());
}

}  // namespace
