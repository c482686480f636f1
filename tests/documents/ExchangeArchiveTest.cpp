#include "documents/ExchangeArchive.h"
#include "archive/ArchiveLimits.h"
#include "archive/FileSetTransaction.h"
#include "foundation/Misc.h"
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
// picture is logged and left as it was without stopping the others.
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

    wxMemoryOutputStream written;
    cdz::test::LogCapture log;
    {
        wxZipOutputStream zip(written);
        std::set<wxString> added{"Props/side.png"};  // an earlier prop's side.png
        ExchangeArchive::AddPropMultiFilesToZip(group, zip, added);
        ASSERT_TRUE(zip.Close());
    }
    const wxString props = "Props" + wxString(wxFileName::GetPathSeparator());
    EXPECT_EQ(EntryNames(written), std::vector<wxString>{"Props/front.png"});
    EXPECT_EQ(first->GetFace(Prop::kFront).path, props + "front.png");
    EXPECT_EQ(first->GetFace(Prop::kBack).path, props + "front.png");
    EXPECT_EQ(first->GetFace(Prop::kTop).path, missing);
    EXPECT_EQ(second->GetFace(Prop::kLeft).path, props + "side.png");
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

}  // namespace
