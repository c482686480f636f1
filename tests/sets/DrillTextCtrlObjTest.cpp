#include "sets/DrillTextCtrlObj.h"

#include "foundation/DrillListener.h"

#include "ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A page control as the print-layout page would give: it holds a value and counts events.
class FakeTextControl : public TextBoxControl {
public:
    wxString GetValue() const override { return value; }
    void ChangeValue(const wxString& text) override { value = text; }
    void SetValue(const wxString& text) override {
        value = text;
        ++changeEvents;
    }
    wxFont ApplyFont(const wxFont& font) override { return font; }
    wxString value;
    int changeEvents = 0;
};

// A print-layout page that makes a control for every box asking for one.
class FakePage : public DrillListener {
public:
    FakePage() { DrillListener::Add(this); }
    ~FakePage() override { DrillListener::Remove(this); }
    void OnCreateTextBoxControl(DrillTextCtrlObj& box) override {
        controls.push_back(std::make_shared<FakeTextControl>());
        box.LinkControl(controls.back());
    }
    std::vector<std::shared_ptr<FakeTextControl>> controls;
};

// The layout of a version 0 record: the font as its description, no handles.
struct TextBoxVersion0 {
    std::string font;
    float maxCorner[2] = {5, 6};
    float minCorner[2] = {1, 2};
    int rect[4] = {10, 20, 30, 40};
    float fontHeight = 1.5f;
    std::string text = "old\x0Ftext";
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& font& maxCorner& minCorner& rect[0] & rect[1] & rect[2] & rect[3] & fontHeight& text;
    }
};

}  // namespace
BOOST_CLASS_VERSION(TextBoxVersion0, 0)

TEST(DrillTextCtrlObj, RecordKeepsGeometryAndLineBreaksAndSavesTheSameBytesAgain) {
    DrillTextCtrlObj box(true);
    box.SetCorners(1, 2, 5, 6);
    box.SetRect(wxRect(10, 20, 30, 40));
    box.SetFontHeight(1.5f);
    box.GetExpand().SetFirstCorner(4, 4);
    box.GetExpand().SetSecondCorner(0, 2);
    box.SetContent("two\nlines and \x0F one more");
    const std::string text = cdz::test::ArchiveOf(box);
    EXPECT_NE(text.find("two\x0Flines"), std::string::npos);

    const auto back = cdz::test::FromArchive<DrillTextCtrlObj>(text);
    EXPECT_EQ(back.GetId(), 0);
    EXPECT_EQ(back.GetContent(), "two\nlines and \n one more");
    EXPECT_EQ(back.GetRect(), wxRect(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(back.GetMaxCorner()[1], 6);
    EXPECT_FLOAT_EQ(back.GetMinCorner()[0], 1);
    EXPECT_FLOAT_EQ(back.GetFontHeight(), 1.5f);
    DrillTextCtrlObj copy = back;
    EXPECT_EQ(copy.GetExpand().GetFirst(), VECTOR2(4, 4));
    // The rotate handle sits between the corners.
    EXPECT_EQ(copy.GetRotate().GetCentre(), VECTOR2(2, 3));
    EXPECT_EQ(cdz::test::ArchiveOf(back), cdz::test::ArchiveOf(box));
}

TEST(DrillTextCtrlObj, AnOldRecordKeepsDefaultHandles) {
    TextBoxVersion0 old;
    old.font = DrillTextCtrlObj().GetFont().GetNativeFontInfoDesc().utf8_string();
    const auto back = cdz::test::FromArchive<DrillTextCtrlObj>(cdz::test::ArchiveOf(old));
    DrillTextCtrlObj box = back;
    EXPECT_EQ(box.GetExpand().GetFirst(), VECTOR2(1, 1));
    EXPECT_EQ(box.GetExpand().GetSecond(), VECTOR2(-1, -1));
    EXPECT_EQ(box.GetRotate().GetCentre(), VECTOR2(0, 0));
    EXPECT_EQ(back.GetRect(), wxRect(10, 20, 30, 40));
    EXPECT_EQ(back.GetContent(), "old\ntext");
}

TEST(DrillTextCtrlObj, ThePagesControlHoldsTheTextWhileItLives) {
    FakePage page;
    DrillTextCtrlObj box(true);
    box.SetContent("kept");
    box.CreateTextControl();
    ASSERT_EQ(page.controls.size(), 1u);
    page.controls[0]->value = "typed\ntext";
    JsonValue array = JsonValue::array();
    box.EmitJson(array);
    EXPECT_EQ(array[0]["content"], "typed\x0Ftext");

    // Reading gives the box a control holding the text, with one change event.
    const auto back = cdz::test::FromArchive<DrillTextCtrlObj>(cdz::test::ArchiveOf(box));
    ASSERT_EQ(page.controls.size(), 2u);
    EXPECT_EQ(page.controls[1]->value, "typed\ntext");
    EXPECT_EQ(page.controls[1]->changeEvents, 1);
    EXPECT_TRUE(back.GetContent().empty());

    // Assignment links to the source's control and keeps the target's own text.
    DrillTextCtrlObj target(false);
    target.SetContent("mine");
    target = box;
    EXPECT_EQ(target.GetContent(), "mine");
    EXPECT_EQ(target.GetText(), "typed\ntext");

    // Copying with text takes the control's text; with the control gone and no text, nothing.
    DrillTextCtrlObj other(false);
    other.CopyFrom(box, true);
    EXPECT_EQ(other.GetContent(), "typed\ntext");
    page.controls.clear();
    DrillTextCtrlObj empty(false);
    other.CopyFrom(empty, true);
    EXPECT_EQ(other.GetContent(), "typed\ntext");
    other.CopyFrom(box, false);
    EXPECT_EQ(other.GetContent(), "typed\ntext");
    // Without a control the box's own text is what it is saved with.
    EXPECT_EQ(cdz::test::FromArchive<DrillTextCtrlObj>(cdz::test::ArchiveOf(other)).GetText(), "typed\ntext");
}
