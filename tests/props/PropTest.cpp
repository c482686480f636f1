/*
 * Checks single props, groups of props and prop files: defaults, standing height, JSON, archives,
 * copying and damaged input. Props are written to text through a pointer to their base and read
 * back the same way, so the record itself must tell a single prop from a group. Groups are handed
 * raw pointers that the tests don't delete. Two small structs write records in older layouts,
 * which Prop then reads by the version stamped on them. Pictures are real files on disk, since
 * faces are loaded by path.
 */
#include "documents/PropFile.h"
#include "props/Prop.h"
#include "props/PropMulti.h"

#include "ArchiveRoundTrip.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

// A picture file of its own in the test's home.
wxString Picture(const std::string& name, int width, int height) {
    // Handlers are global to wxImage, which takes ownership of the new one, and several tests come
    // through here, so it is added once.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    const wxString path = wxString::FromUTF8(cdz::test::FreshHome() + "/" + name);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    return path;
}

// Props stored as the performers store them: through a pointer to their base.
std::string ArchiveOfBase(const PropBase* prop) {
    // The inner block ends the archive before the text is taken, so that anything it writes on
    // closing is in the string.
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        archive << prop;
    }
    return out.str();
}

// The archive creates the object and sets the raw pointer, which goes straight into a unique_ptr
// for the caller to own. On a damaged record the exception passes through to the caller.
std::unique_ptr<PropBase> FromArchiveOfBase(const std::string& text) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive archive(in);
    PropBase* prop = nullptr;
    archive >> prop;
    return std::unique_ptr<PropBase>(prop);
}

}  // namespace

TEST(Prop, ANewPropIsAYellowStandableMarimbaBox) {
    Prop prop;
    EXPECT_EQ(prop.GetPropType(), Prop::kRectangularPrism);
    EXPECT_EQ(prop.GetSize(), VECTOR3(0.375f, 0.025f, 0.5f));
    EXPECT_EQ(prop.GetColour(), wxColour(255, 255, 0));
    EXPECT_TRUE(prop.IsStandable());
    EXPECT_EQ(prop.GetModelName(), "Marimba");
    for (int face = 0; face < Prop::kFaceCount; ++face) {
        EXPECT_FALSE(prop.GetFace(face).show);
        EXPECT_TRUE(prop.GetFace(face).path.empty());
    }
    // A bare model name gets the data/Pit folder and the .cfg ending; a name that is already a
    // path comes back as it is.
    EXPECT_EQ(Prop::GetModelPath("Marimba"), "data/Pit/Marimba.cfg");
    EXPECT_EQ(Prop::GetModelPath("data/Extras/Stands.cfg"), "data/Extras/Stands.cfg");
    // No model control, no model: the prop stays a box to draw.
    prop.SetPropType(Prop::kModel, false);
    EXPECT_FALSE(prop.HasModel());
}

// x and y are the point asked about, for a carrier at (10, 10); expected is the height there, 0
// when the point is off the prop.
struct HeightCase {
    float x, y, carrierAngle, propAngle, expected;
};
class PropStandingHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(PropStandingHeight, InsideTheTurnedFootprintOnly) {
    const HeightCase c = GetParam();
    Prop prop;
    // Sizes are half extents: the footprint reaches 1 either way from (10, 10), and the height is
    // 2 * 0.5 = 1.
    prop.SetSize(VECTOR3(1, 1, 0.5f));
    prop.SetAngle(c.propAngle);
    EXPECT_NEAR(prop.GetStandingHeight(VECTOR3(c.x, c.y, 0), VECTOR3(10, 10, 0), c.carrierAngle), c.expected, 1e-5);
    prop.SetStandable(false);
    EXPECT_EQ(prop.GetStandingHeight(VECTOR3(c.x, c.y, 0), VECTOR3(10, 10, 0), c.carrierAngle), 0.0f);
}

// x = 11 lies just on the edge and counts as outside. Turned by 45 degrees, the corner reaches out
// to 1.41 along x, so 11.2 is inside, while (0.9, 0.9) from the centre turns into (1.27, 0) and
// falls outside. The turn may come from the carrier or from the prop.
INSTANTIATE_TEST_SUITE_P(Points, PropStandingHeight,
                         ::testing::Values(HeightCase{10.5f, 10.5f, 0, 0, 1.0f}, HeightCase{11, 10, 0, 0, 0.0f},
                                           HeightCase{12, 10, 0, 0, 0.0f}, HeightCase{11.2f, 10, 0, 45, 1.0f},
                                           HeightCase{11.2f, 10, 45, 0, 1.0f}, HeightCase{10.9f, 10.9f, 0, 45, 0.0f}));

TEST(PropMulti, HeightIsTheHighestPartAndEmptyGroupsAreNotStandable) {
    PropMulti group;
    EXPECT_FALSE(group.IsStandable());
    EXPECT_EQ(group.GetStandingHeight(VECTOR3(0, 0, 0), VECTOR3(0, 0, 0), 0), 0.0f);
    auto* low = new Prop;
    low->SetSize(VECTOR3(1, 1, 0.25f));
    auto* high = new Prop;
    high->SetSize(VECTOR3(1, 1, 1));
    group.AddProp(low, 0, VECTOR3(0, 0, 0));
    group.AddProp(high, 0, VECTOR3(1.5f, 0, 0));
    EXPECT_TRUE(group.IsStandable());
    // The low part covers x from -1 to 1 and the high one from 0.5 to 2.5. At 0.2 there is just
    // the low part, 2 * 0.25 = 0.5; at 0.8 they overlap and the higher one wins, 2 * 1 = 2.
    EXPECT_FLOAT_EQ(group.GetStandingHeight(VECTOR3(0.2f, 0, 0), VECTOR3(0, 0, 0), 0), 0.5f);
    EXPECT_FLOAT_EQ(group.GetStandingHeight(VECTOR3(0.8f, 0, 0), VECTOR3(0, 0, 0), 0), 2.0f);
    group.SetStandable(false);
    EXPECT_FALSE(high->IsStandable());
    EXPECT_EQ(group.GetProp(2), nullptr);
    // Removing a part moves the later ones down, so index 0 is now the high prop.
    group.RemovePropAt(0);
    EXPECT_EQ(group.GetProp(0), high);
}

TEST(Prop, JsonScalesSizesAndPositionsAndListsShownFaces) {
    const wxString front = Picture("front.png", 30, 20);
    Prop box;
    box.SetSize(VECTOR3(1, 2, 3));
    box.SetPosition(VECTOR3(0.5f, -1, 0));
    box.SetAngle(30);
    ASSERT_TRUE(box.LoadFaceImage(front, Prop::kFront, false));
    box.SetFaceShow(Prop::kFront, true);
    JsonValue parent = JsonValue::object();
    box.ToJson(parent);
    ASSERT_EQ(parent["props"].size(), 1u);
    const JsonValue& object = parent["props"][0];
    // Size goes out times 20 and position times 10, so the half extents become full ones on the
    // same scale. The position's z isn't written.
    EXPECT_EQ(object["size"], JsonValue::parse("[20.0, 40.0, 60.0]"));
    EXPECT_EQ(object["position"], JsonValue::parse("[5.0, -10.0]"));
    EXPECT_EQ(object["type"], "rectangularPrism");
    EXPECT_EQ(object["images"].size(), 1u);
    EXPECT_EQ(object["images"]["front"]["path"], front.utf8_string());

    Prop read;
    read.FromJson(object);
    EXPECT_EQ(read.GetSize(), VECTOR3(1, 2, 3));
    EXPECT_EQ(read.GetPosition(), VECTOR3(0.5f, -1, 0));
    EXPECT_FLOAT_EQ(read.GetAngle(), 30);
    EXPECT_TRUE(read.GetFace(Prop::kFront).show);
    EXPECT_TRUE(read.GetFace(Prop::kFront).image.IsOk());
    EXPECT_FALSE(read.GetFace(Prop::kBack).show);
}

TEST(Prop, ACutOutsFrontPictureGivesTheBackItsMirror) {
    const wxString front = Picture("cut.png", 8, 8);
    Prop cutout;
    cutout.SetPropType(Prop::kCutout, false);
    ASSERT_TRUE(cutout.LoadFaceImage(front, Prop::kFront, true));
    // The mirrored back has a picture but no path, as no file of its own stands behind it.
    EXPECT_TRUE(cutout.GetFace(Prop::kBack).image.IsOk());
    EXPECT_TRUE(cutout.GetFace(Prop::kBack).path.empty());
    // Turning it into a box resets the side faces but keeps the bottom.
    cutout.SetFaceImage(Prop::kBottom, wxImage(4, 4));
    cutout.SetPropType(Prop::kRectangularPrism, false);
    EXPECT_FALSE(cutout.GetFace(Prop::kFront).image.IsOk());
    EXPECT_FALSE(cutout.GetFace(Prop::kBack).image.IsOk());
    EXPECT_TRUE(cutout.GetFace(Prop::kBottom).image.IsOk());
}

TEST(Prop, RecordsRoundTripThroughTheBasePointer) {
    const wxString front = Picture("face.png", 16, 16);
    auto* box = new Prop;
    box->SetSize(VECTOR3(1, 2, 3));
    box->SetColor(VECTOR3(0.5f, 0.25f, 1));
    box->SetAngle(45);
    box->SetStandable(false);
    ASSERT_TRUE(box->LoadFaceImage(front, Prop::kTop, false));
    box->SetFaceShow(Prop::kTop, true);
    auto* cutout = new Prop;
    cutout->SetPropType(Prop::kCutout, false);
    PropMulti group;
    group.AddProp(box, 45, VECTOR3(1, 0, 0));
    group.AddProp(cutout, 0, VECTOR3(-1, 2, 0.5f));

    const std::string text = ArchiveOfBase(&group);
    std::unique_ptr<PropBase> read = FromArchiveOfBase(text);
    ASSERT_TRUE(read && read->IsMulti());
    auto* multi = static_cast<PropMulti*>(read.get());
    ASSERT_EQ(multi->GetPropCount(), 2);
    const Prop* first = multi->GetProp(0);
    EXPECT_EQ(first->GetSize(), VECTOR3(1, 2, 3));
    EXPECT_EQ(first->GetColor(), VECTOR3(0.5f, 0.25f, 1));
    EXPECT_FALSE(first->IsStandable());
    EXPECT_EQ(first->GetPosition(), VECTOR3(1, 0, 0));
    EXPECT_TRUE(first->GetFace(Prop::kTop).show);
    EXPECT_EQ(first->GetFace(Prop::kTop).path, front);
    EXPECT_TRUE(first->GetFace(Prop::kTop).image.IsOk());
    EXPECT_EQ(multi->GetProp(1)->GetPropType(), Prop::kCutout);
    EXPECT_EQ(multi->GetProp(1)->GetPosition(), VECTOR3(-1, 2, 0.5f));
    // Writing the copy again and comparing the whole text catches fields that the checks above
    // leave out, such as the angle.
    EXPECT_EQ(ArchiveOfBase(read.get()), text);
}

TEST(Prop, ADamagedRecordIsAnArchiveError) {
    Prop box;
    std::string text = ArchiveOfBase(&box);
    for (const std::string& damaged : {text.substr(0, text.size() / 2), std::string("22 serialization::archive 18 1 0\n")}) {
        EXPECT_THROW(FromArchiveOfBase(damaged), boost::archive::archive_exception);
    }
}

TEST(Prop, CopiesKeepFacesOfTheirOwn) {
    Prop source;
    source.SetFaceImage(Prop::kFront, wxImage(4, 4));
    source.SetFaceShow(Prop::kFront, true);
    Prop copy(source);
    Prop assigned;
    assigned = source;
    EXPECT_TRUE(copy.GetFace(Prop::kFront).image.IsOk());
    EXPECT_TRUE(assigned.GetFace(Prop::kFront).show);
    // Changing the type clears the source's side faces; the copy must not lose its front with
    // them.
    source.SetPropType(Prop::kCutout, false);
    EXPECT_TRUE(copy.GetFace(Prop::kFront).image.IsOk());
}

TEST(PropFile, PropFilesRoundTripAndDamagedOnesAreRefused) {
    const std::string home = cdz::test::FreshHome();
    auto path = [&home](const char* name) { return wxString::FromUTF8(home + "/" + name); };
    PropMulti group;
    auto* riser = new Prop;
    riser->SetSize(VECTOR3(2, 1, 0.25f));
    group.AddProp(riser, 15, VECTOR3(1, 1, 0));
    group.AddProp(new Prop, 0, VECTOR3(0, 3, 0));
    wxString error;
    ASSERT_TRUE(PropFile::Write(group, path("riser.prp"), error)) << error;

    std::unique_ptr<PropBase> read = PropFile::Read(path("riser.prp"), error);
    ASSERT_TRUE(read && read->IsMulti()) << error;
    auto* multi = static_cast<PropMulti*>(read.get());
    ASSERT_EQ(multi->GetPropCount(), 2);
    EXPECT_EQ(multi->GetProp(0)->GetSize(), VECTOR3(2, 1, 0.25f));
    EXPECT_FLOAT_EQ(multi->GetProp(0)->GetAngle(), 15);
    ASSERT_TRUE(PropFile::Write(*read, path("again.prp"), error));
    std::ifstream first(path("riser.prp").utf8_string()), second(path("again.prp").utf8_string());
    std::stringstream a, b;
    a << first.rdbuf();
    b << second.rdbuf();
    EXPECT_EQ(a.str(), b.str());
    // The text archive writes a string as its length and then its characters. The class name has
    // to be in the file for Read to create a group behind a base pointer.
    EXPECT_NE(a.str().find("9 PropMulti"), std::string::npos);

    // The temporary stream closes at the end of the statement, so the file is complete before Read
    // opens it.
    std::ofstream(path("cut.prp").utf8_string()) << a.str().substr(0, a.str().size() / 2);
    std::ofstream(path("foreign.prp").utf8_string()) << "not a prop at all";
    for (const char* name : {"cut.prp", "foreign.prp", "missing.prp"}) {
        // Clearing first makes each bad file set a message of its own.
        error.clear();
        EXPECT_EQ(PropFile::Read(path(name), error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// Older prop records, laid out as their versions wrote them.
struct PropVersion0 {
    // Reading this record keeps x and y but halves z, so 2 comes back as 1.
    VECTOR3 size{1, 1, 2};
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        VECTOR2 scale(1, 1);
        bool shown = false;
        VECTOR3 colour(0, 1, 0);
        std::string path;
        // The order of the fields is the record's layout: a field moved here no longer lines up
        // with what Prop reads for this version.
        ar& scale& scale& scale& shown& shown& shown& size& colour& path& path& path;
    }
};
BOOST_CLASS_VERSION(PropVersion0, 0)

struct PropVersion3 {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        VECTOR3 size(1, 2, 3);
        VECTOR3 colour(0, 0, 1);
        int type = Prop::kCutout;
        // The folder and the ending are dropped on reading, which leaves the model name
        // Vibraphone.
        wxString model = "Pit/Vibraphone.cfg";
        PropTexture faces[5];
        ar& size& colour& type& model;
        for (PropTexture& face : faces) ar& face;
    }
};
BOOST_CLASS_VERSION(PropVersion3, 3)

TEST(Prop, OlderRecordsReadTheirOwnFields) {
    // This record holds no type and no standable flag, so the prop is a box and, unlike a new one,
    // not standable.
    const Prop first = cdz::test::FromArchive<Prop>(cdz::test::ArchiveOf(PropVersion0()));
    EXPECT_EQ(first.GetPropType(), Prop::kRectangularPrism);
    EXPECT_EQ(first.GetSize(), VECTOR3(1, 1, 1));
    EXPECT_EQ(first.GetColor(), VECTOR3(0, 1, 0));
    EXPECT_FALSE(first.IsStandable());

    const Prop third = cdz::test::FromArchive<Prop>(cdz::test::ArchiveOf(PropVersion3()));
    EXPECT_EQ(third.GetPropType(), Prop::kCutout);
    EXPECT_EQ(third.GetModelName(), "Vibraphone");
    EXPECT_FALSE(third.GetFace(Prop::kBottom).image.IsOk());
    EXPECT_FALSE(third.IsStandable());
    EXPECT_EQ(third.GetPosition(), VECTOR3(0, 0, 0));
}
