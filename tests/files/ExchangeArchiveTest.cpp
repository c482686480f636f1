/*
 * Gives two props faces that name pictures on disk, adds them to a zip held in memory and reads
 * the zip back for its entry names. The set of added names is what keeps a picture from going in
 * twice, and the faces are rewritten whether or not their picture was written in this call.
 */
#include "files/ExchangeArchive.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "sets/Prop.h"
#include "sets/PropMulti.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace {

// Each entry returned by the zip stream belongs to the caller, so reset frees the one before; null
// ends the loop. Names are asked for in Unix form so that they compare equal on each platform.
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
        // Close writes the zip's directory, so the entries are read after it.
        ASSERT_TRUE(zip.Close());
    }
    // Faces use the platform's separator, while zip entries and the added set use a forward slash.
    const wxString props = "Props" + wxString(wxFileName::GetPathSeparator());
    EXPECT_EQ(EntryNames(written), std::vector<wxString>{"Props/front.png"});
    EXPECT_EQ(first->GetFace(Prop::kFront).path, props + "front.png");
    EXPECT_EQ(first->GetFace(Prop::kBack).path, props + "front.png");
    EXPECT_EQ(first->GetFace(Prop::kTop).path, missing);
    EXPECT_EQ(second->GetFace(Prop::kLeft).path, props + "side.png");
    EXPECT_TRUE(log.Contains("gone.png")) << "the missing picture is logged";
}

}  // namespace
