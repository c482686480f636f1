#include "printing/DrillPanel.h"

#include "sets/DrillTextCtrlObj.h"

#include "ArchiveRoundTrip.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

// The text boxes' editors the page holds (not its notes editor), in the order it made them.
std::vector<wxTextCtrl*> Editors(const wxWindow& page) {
    std::vector<wxTextCtrl*> editors;
    for (wxWindow* child : page.GetChildren()) {
        auto* text = dynamic_cast<wxTextCtrl*>(child);
        if (text != nullptr && text->GetId() == DrillPanel::kTextBoxControlId) editors.push_back(text);
    }
    return editors;
}

class PageTextBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(500, 400));
        _page = new DrillPanel(_frame, wxID_ANY);
        _frame->Show();
    }
    // Deleted now, not at the next idle time: a page left waiting would still
    // hear the next test's boxes ask for their editors.
    void TearDown() override { delete _frame; }
    wxFrame* _frame = nullptr;
    DrillPanel* _page = nullptr;
};

TEST_F(PageTextBoxes, ABoxGetsAHiddenEditorAtItsRectangleInItsFont) {
    DrillTextCtrlObj box(true);
    box.SetRect(wxRect(30, 40, 120, 60));
    wxFont font = box.GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    box.SetFont(font);
    box.SetContent("kept");
    box.CreateTextControl();
    ASSERT_TRUE(box.HasControl());
    const auto editors = Editors(*_page);
    ASSERT_EQ(editors.size(), 1u);
    wxTextCtrl* editor = editors[0];
    EXPECT_EQ(editor->GetId(), 1250);
    EXPECT_EQ(editor->GetName(), "text");
    EXPECT_FALSE(editor->IsShown());
    EXPECT_TRUE(editor->IsMultiLine());
    EXPECT_EQ(editor->GetPosition(), wxPoint(30, 40));
    EXPECT_EQ(editor->GetSize(), wxSize(120, 60));
    EXPECT_TRUE(editor->GetValue().empty());
    EXPECT_EQ(editor->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(box.GetFont(), editor->GetFont());

    // A second request for the same box makes nothing more.
    box.CreateTextControl();
    EXPECT_EQ(Editors(*_page).size(), 1u);

    // Typing goes into the editor, and the box's text is the editor's.
    editor->ChangeValue("typed\ntwo lines");
    EXPECT_EQ(box.GetText(), "typed\ntwo lines");
    box.PushTextToControl();
    EXPECT_EQ(editor->GetValue(), "kept");
}

TEST_F(PageTextBoxes, AReadBoxShowsItsTextInItsEditorAndKeepsNoneOfItsOwn) {
    DrillTextCtrlObj box(true);
    box.SetRect(wxRect(5, 5, 100, 40));
    box.SetContent("first\nsecond");
    int changes = 0;
    _page->Bind(wxEVT_TEXT, [&changes](wxCommandEvent&) { ++changes; });
    const auto back = cdz::test::FromArchive<DrillTextCtrlObj>(cdz::test::ArchiveOf(box));
    const auto editors = Editors(*_page);
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0]->GetValue(), "first\nsecond");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(back.GetContent().empty());
    EXPECT_EQ(back.GetText(), "first\nsecond");
}

TEST_F(PageTextBoxes, WhenTheEditorOrThePageGoesTheBoxFallsBackOnItsOwnText) {
    DrillTextCtrlObj box(true);
    box.SetContent("own");
    box.CreateTextControl();
    ASSERT_EQ(_page->GetTextBoxControlCount(), 1);
    Editors(*_page)[0]->ChangeValue("typed");
    EXPECT_EQ(box.GetText(), "typed");
    delete Editors(*_page)[0];
    EXPECT_FALSE(box.HasControl());
    EXPECT_EQ(_page->GetTextBoxControlCount(), 0);
    EXPECT_EQ(box.GetText(), "own");

    DrillTextCtrlObj other(true);
    other.CreateTextControl();
    ASSERT_TRUE(other.HasControl());
    delete _frame;
    _frame = nullptr;
    EXPECT_FALSE(other.HasControl());
}

}  // namespace
