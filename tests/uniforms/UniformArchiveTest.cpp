/*
 * Exports a uniform to a zip archive and imports archives again, comparing snapshots of the folder
 * tree before and after. The fixture writes one uniform into a fresh documents folder for each
 * test; Export packs it, and NewDocuments carries the archive over to another fresh folder, where
 * an import has to recreate the files. An archive that is refused or declined must leave the tree
 * as it was, clear the returned path and give a reason. After each change of home the documents
 * folder has to be forgotten before it is asked for again.
 */
#include "support/LogCapture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestHome.h"
#include "support/ZipBytes.h"
#include "UniformTestFiles.h"
#include "foundation/Misc.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformArchive.h"
#include "uniforms/UniformFile.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>

namespace {

using cdz::test::ReadBytes;
using cdz::test::Snapshot;
using cdz::test::WriteBytes;

// Lists the entries in the order they are stored, with forward slashes on every platform.
std::vector<wxString> EntryNames(const wxString& archive) {
    wxFFileInputStream in(archive);
    wxZipInputStream zip(in);
    std::vector<wxString> names;
    std::unique_ptr<wxZipEntry> entry;
    // GetNextEntry hands each entry over to the caller and gives null at the end; the comma
    // expression stores the entry first and then tests it.
    while (entry.reset(zip.GetNextEntry()), entry) {
        names.push_back(entry->GetName(wxPATH_UNIX));
    }
    return names;
}

// Builds an archive from names and contents without checking either, so that the tests can make
// archives an import has to refuse.
void WriteZip(const wxString& path, const std::vector<std::pair<wxString, std::string>>& entries) {
    wxFFileOutputStream out(path);
    wxZipOutputStream zip(out);
    for (const auto& [name, bytes] : entries) {
        zip.PutNextEntry(name);
        zip.Write(bytes.data(), bytes.size());
    }
    // Closing writes the zip's central directory, which needs the file stream below it to be still
    // open.
    zip.Close();
}

const char* kMaterial = "<MATERIAL VERSION=\"1000\" NUMMAPS=\"2\">\n <MAP>ShirtFront.png</MAP>\n"
                        " <MAP>ShirtFrontAlpha.png</MAP>\n</MATERIAL>\n";
const char* kLegMaterial = "<MATERIAL VERSION=\"1000\" NUMMAPS=\"1\">\n <MAP>ShirtFront.png</MAP>\n</MATERIAL>\n";

// A uniform Blue of the male model in a fresh documents folder; its two
// materials share the shirt's texture, and it has no preview image.
class UniformArchives : public ::testing::Test {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        // Must stand between the change of home and the next lookup, or the paths below could
        // still belong to the previous test's home.
        cdz::misc::ForgetCdzDocumentsDir();
        _documents = cdz::misc::GetCdzDocumentsDir(true);
        _uniforms = _documents + "Uniforms/";
        // Preview.jpg is named here but not written, which is what Export's check of the log
        // relies on.
        WriteBytes(_uniforms + "Male/Blue.uni", "Directory = Blue/\nName = Blue\nCreator = Ann\nLogo = Banner.jpg\n"
                                                "Preview = Preview.jpg\n5\t=\tShirtFront_material.xrf\n"
                                                "4001\t=\tLegLeft_material.xrf\n\n#");
        WriteBytes(_uniforms + "Male/Blue/Banner.jpg", "banner");
        WriteBytes(_uniforms + "Male/Blue/ShirtFront_material.xrf", kMaterial);
        WriteBytes(_uniforms + "Male/Blue/LegLeft_material.xrf", kLegMaterial);
        WriteBytes(_uniforms + "Male/Blue/ShirtFront.png", "texture");
        WriteBytes(_uniforms + "Male/Blue/ShirtFrontAlpha.png", "shape");
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion, so scripted answers do not leak into the
        // next test.
        cdz::test::ScriptedPrompts::Uninstall();
        cdz::misc::ForgetCdzDocumentsDir();
    }
    // Reads Blue back from its file and exports it under a bare file name, which lands in the
    // uniforms folder. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    wxString Export() {
        Uniform blue;
        EXPECT_TRUE(UniformFile::Read(_uniforms + "Male/Blue.uni", blue, UniformFile::Reading::Profile));
        cdz::test::LogCapture log;
        wxString error;
        EXPECT_TRUE(blue.ExportUniform(wxFileName("Blue.uniform"), "Male", error)) << error;
        EXPECT_TRUE(log.Contains("Preview file")) << "the missing preview is named";
        return _uniforms + "Blue.uniform";
    }
    // Moves the uniform away into a new documents folder.
    void NewDocuments(const wxString& archive, wxString& moved) {
        // Built before FreshHome runs, so the archive is put in the old home. The path goes out
        // through a parameter because ASSERT_TRUE needs a void function; if it fails, only this
        // helper is left, not the test.
        moved = wxString::FromUTF8(cdz::test::CurrentHome()) + "/moved.uniform";
        ASSERT_TRUE(wxRenameFile(archive, moved));
        cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
        _documents = cdz::misc::GetCdzDocumentsDir(true);
        _uniforms = _documents + "Uniforms/";
    }

    wxString _documents;
    wxString _uniforms;
};

TEST_F(UniformArchives, ExportPacksTheUniformOnceInOrderAndImportRecreatesIt) {
    const auto original = Snapshot(_uniforms + "Male/");
    const wxString archive = Export();
    // The uniform file comes first, then the logo, then each material followed by its images.
    // ShirtFront.png is named by both materials but is packed once, after the first, so the leg's
    // material brings no image of its own.
    EXPECT_EQ(EntryNames(archive),
              (std::vector<wxString>{"Uniforms/Male/Blue.uni", "Uniforms/Male/Blue/Banner.jpg",
                                     "Uniforms/Male/Blue/ShirtFront_material.xrf", "Uniforms/Male/Blue/ShirtFront.png",
                                     "Uniforms/Male/Blue/ShirtFrontAlpha.png",
                                     "Uniforms/Male/Blue/LegLeft_material.xrf"}));
    wxString moved;
    NewDocuments(archive, moved);
    wxString uni;
    wxString reason;
    // Asking is on, but the empty callback is enough: nothing in the new folder is in the way, so
    // there is nothing to ask about.
    ASSERT_TRUE(UniformArchive::Import(moved, _documents, true, {}, uni, &reason)) << reason;
    EXPECT_TRUE(wxFileName(uni).SameAs(wxFileName(_uniforms + "Male/Blue.uni")));
    EXPECT_EQ(Snapshot(_uniforms + "Male/"), original);
}

TEST_F(UniformArchives, ImportOverAnExistingUniformAsksOnceAndKeepsItOnNo) {
    const wxString archive = Export();
    // Makes the file on disk differ from the packed one, so that keeping it and overwriting it
    // give different bytes.
    WriteBytes(_uniforms + "Male/Blue/ShirtFront.png", "changed since");
    const auto kept = Snapshot(_uniforms);
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    wxString asked;
    prompts.AnswerDialog([&](wxDialog& dialog) {
        asked = dialog.GetTitle();
        return wxID_NO;
    });
    // Goes through the real dialog, which the scripted answer above closes with No; the recorded
    // title shows that it was opened.
    auto question = [](const wxString& path) { return UniformArchive::AskOverwrite(nullptr, path); };
    wxString uni;
    wxString reason;
    EXPECT_FALSE(UniformArchive::Import(archive, _documents, true, question, uni, &reason));
    EXPECT_EQ(asked, "Overwrite?");
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(uni.empty());
    EXPECT_EQ(Snapshot(_uniforms), kept);

    // Counts the calls: six files are in the way, yet one question about the uniform file covers
    // them.
    int questions = 0;
    auto yes = [&](const wxString& path) {
        ++questions;
        EXPECT_TRUE(path.EndsWith("Blue.uni")) << path;
        return UniformArchive::Overwrite::Yes;
    };
    ASSERT_TRUE(UniformArchive::Import(archive, _documents, true, yes, uni, &reason)) << reason;
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ReadBytes(_uniforms + "Male/Blue/ShirtFront.png"), "texture");
    // Without asking, the same archive replaces everything again.
    ASSERT_TRUE(UniformArchive::Import(archive, _documents, false, yes, uni, &reason));
    EXPECT_EQ(questions, 1);
}

// "Uniforms/Male/Blue/d/d/.../x.txt" style names: "d/d/.../x.txt", levels deep.
wxString DeepName(int levels) {
    wxString name;
    // Runs levels - 1 times, as the file itself is the last level: 3 gives "d/d/x.txt". With 2000
    // levels below the three folders Uniforms/Male/Blue, the import reports 2003.
    for (int level = 1; level < levels; ++level) {
        name += "d/";
    }
    return name + "x.txt";
}

// One archive to be refused; the reason is a part of the expected message, not its whole text.
struct BadArchive {
    const char* what;
    std::vector<std::pair<wxString, std::string>> entries;  // none: not a zip
    const char* reason;
};

TEST_F(UniformArchives, DamagedArchivesChangeNothing) {
    // Some cases hide the fault behind a good first uniform file, so checking just that one would
    // not do. The two large uniform files have 600000 filler bytes each: either alone stays below
    // 1048576, together they exceed it.
    const std::vector<BadArchive> cases{
        {"not a zip", {}, "not a uniform archive"},
        {"an entry leaving the folder", {{"Uniforms/Male/../../../evil.uni", "Name = x\n"}}, "outside"},
        {"an entry outside the uniforms", {{"Drills/Show.drl", "x"}, {"Uniforms/Male/Red.uni", "Name = Red\n"}},
         "outside the uniforms folder"},
        {"a uniform file without =", {{"Uniforms/Male/Blue.uni", "Directory = Blue/\nName Blue\n"}}, "no \"=\""},
        {"a folder leaving the model folder", {{"Uniforms/Male/Blue.uni", "Directory = ../../x/\n"}}, "outside"},
        {"a second uniform file leaving the model folder",
         {{"Uniforms/Male/Blue.uni", "Directory = Blue/\nName = Blue\n"},
          {"Uniforms/Male/Evil.uni", "Directory = ../../../../escape/\nName = Evil\n"}},
         "'Uniforms/Male/Evil.uni' in the archive names the folder '../../../../escape/'"},
        {"uniform files larger together than any uniform's",
         {{"Uniforms/Male/Blue.uni", "Directory = Blue/\n#" + std::string(600000, 'x') + "\n"},
          {"Uniforms/Male/Red.uni", "Directory = Red/\n#" + std::string(600000, 'x') + "\n"}},
         "hold more than 1048576 bytes together"},
        {"an entry thousands of levels deep",
         {{"Uniforms/Male/Blue.uni", "Directory = Blue/\nName = Blue\n"},
          {"Uniforms/Male/Blue/" + DeepName(2000), "x"}},
         "2003 levels deep"},
        {"an empty uniform file", {{"Uniforms/Male/Blue.uni", ""}, {"Uniforms/Male/Blue/Banner.jpg", "x"}},
         "names no folder"},
        {"a journal of the program's",
         {{"Uniforms/Male/Blue.uni", "Directory = Blue/\nName = Blue\n"},
          {"Uniforms/Male/.fileset.999999999.abcdef.journal", "cadenzia file set 1\nfile\t/victim\tx\n"}},
         "named like the files the program keeps"},
        {"a temporary file of the program's",
         {{"Uniforms/Male/Blue.uni", "Directory = Blue/\nName = Blue\n"},
          {"Uniforms/Male/Blue/.Leg.png.cdz-tmp-7-AbCdEf", "x"}},
         "named like the files the program keeps"},
    };
    const auto kept = Snapshot(_documents);
    for (const BadArchive& c : cases) {
        SCOPED_TRACE(c.what);
        // Lies outside the documents folder; inside it, the archive itself would show up as a
        // difference in the snapshot.
        const wxString archive = wxString::FromUTF8(cdz::test::CurrentHome()) + "/bad.uniform";
        if (c.entries.empty()) {
            WriteBytes(archive, "this is no zip");
        } else {
            WriteZip(archive, c.entries);
        }
        // A value left over from before, so the check below proves that a failed import clears it.
        wxString uni = "stale";
        wxString reason;
        wxLogNull quiet;
        // With asking off, the refusal cannot come from a declined question.
        EXPECT_FALSE(UniformArchive::Import(archive, _documents, false, {}, uni, &reason));
        EXPECT_NE(reason.Find(c.reason), wxNOT_FOUND) << reason;
        EXPECT_TRUE(uni.empty());
        EXPECT_EQ(Snapshot(_documents), kept);
        wxRemoveFile(archive);
    }
}

// A uniform archive holding a uniform archive, and so on, was unpacked level by level
// from copies on the disk: thousands of levels overflowed the stack. A uniform archive
// holds none; one that does is refused before the question, at any depth, and nothing changes.
TEST_F(UniformArchives, AnArchiveHoldingAnotherUniformArchiveIsRefusedAtAnyDepth) {
    const std::string inner = cdz::test::Zip({{"Uniforms/Male/Red.uni", "Directory = Red/\nName = Red\n"}});
    const wxString archive = wxString::FromUTF8(cdz::test::CurrentHome()) + "/nested.uniform";
    // Already in place under the nested archive's name, so unpacking over it would change the
    // snapshot.
    WriteBytes(_uniforms + "Male/Nest.uniform", "a file of the same name");
    const auto kept = Snapshot(_documents);
    for (const int depth : {2, 6000}) {
        SCOPED_TRACE(depth);
        WriteBytes(archive, cdz::test::NestedZip(inner, "Uniforms/Male/Nest.uniform", depth));
        int questions = 0;
        wxString uni = "stale";
        wxString reason;
        wxLogNull quiet;
        EXPECT_FALSE(UniformArchive::Import(archive, _documents, true,
                                            [&](const wxString&) {
                                                // The answer would allow overwriting, so the files
                                                // stay as they are only because the refusal comes
                                                // first.
                                                ++questions;
                                                return UniformArchive::Overwrite::Yes;
                                            },
                                            uni, &reason));
        EXPECT_TRUE(reason.Contains("holds another uniform archive, 'Uniforms/Male/Nest.uniform'")) << reason;
        EXPECT_EQ(questions, 0);
        EXPECT_TRUE(uni.empty());
        EXPECT_EQ(Snapshot(_documents), kept);
    }
}

// A missing material does not stop the import: region 3 names a file the archive lacks, which
// gives one warning while the uniform file is still written. The reason may be null.
TEST_F(UniformArchives, AnArchiveLackingAMaterialImportsAndSaysSo) {
    const wxString archive = wxString::FromUTF8(cdz::test::CurrentHome()) + "/red.uniform";
    WriteZip(archive, {{"Uniforms/Female/Red.uni", "Directory = Red/\nName = Red\n3\t=\tHead_material.xrf\n"}});
    wxString uni;
    std::vector<wxString> warnings;
    wxLogNull quiet;
    ASSERT_TRUE(UniformArchive::Import(archive, _documents, true, {}, uni, nullptr, &warnings));
    // Has to be an ASSERT, since the next line reads the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].Find("Head_material.xrf"), wxNOT_FOUND);
    EXPECT_TRUE(wxFileExists(_uniforms + "Female/Red.uni"));
}

}  // namespace
