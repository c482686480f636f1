#include "printing/DrillPanel.h"

#include "sets/DrillTextCtrlObj.h"

#include "ArchiveRoundTrip.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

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

// The line under the field as the page made it by measuring the whole line once for every
// name it tried: the reference the line found from its pieces' widths must equal.
wxString NamesLineMeasuredWhole(const wxString& head, const wxArrayString& names, int room,
                                const std::function<int(const wxString&)>& width) {
    const size_t count = names.size();
    wxString line = head;
    for (size_t i = 0; i < count; ++i) {
        const wxString next = line + (i > 0 ? ", " : "") + names[i];
        const size_t left = count - i - 1;
        const wxString tail = left > 0 ? wxString::Format(" and %d more", int(left)) : wxString();
        if (i > 0 && width(next + tail) > room) {
            line += wxString::Format(" and %d more", int(count - i));
            break;
        }
        line = next;
    }
    return line;
}

wxArrayString Names(std::initializer_list<const char*> names) {
    wxArrayString list;
    for (const char* name : names) list.Add(name);
    return list;
}

// Tags as a band's are made, A1 … Z1, A2 …: the counts left run through two digits and one.
wxArrayString Tags(int count) {
    wxArrayString list;
    for (int n = 0; n < count; ++n) list.Add(wxString::Format("%c%d", 'A' + n % 26, n / 26 + 1));
    return list;
}

// Faces of fixed widths, no fonts: the sum of the pieces is exact, or each text measured
// is rounded up (pieces sum wider than their line), or a whole line runs wider or
// narrower than its pieces (kerning across the joins).
struct Face {
    const char* name;
    std::function<int(const wxString&)> width;
};
const Face kFaces[] = {
    {"fixed", [](const wxString& s) { return 6 * int(s.length()); }},
    {"proportional",
     [](const wxString& s) {
         int w = 0;
         for (const wxUniChar c : s) w += c == ' ' || c == ',' ? 3 : (c >= 'A' && c <= 'Z' ? 8 : 5);
         return w;
     }},
    {"roundedUp", [](const wxString& s) { return (int(s.length()) * 23 + 3) / 4; }},
    {"wholeWider", [](const wxString& s) { return 6 * int(s.length()) + int(s.length()) / 5; }},
    {"wholeNarrower", [](const wxString& s) { return 6 * int(s.length()) - int(s.length()) / 5 + 4; }},
};

struct NamesLineCase {
    const char* what;
    wxString head;
    wxArrayString names;
};

TEST(PageNamesLine, CutWhereMeasuringTheWholeLineForEachNameCutIt) {
    const wxString beyond = "120 performers are beyond this page: ";
    const NamesLineCase cases[] = {
        {"no names: the staging count alone", "3 performers wait in the staging area. ", {}},
        {"one name", "1 performer is beyond this page: ", Names({"A1"})},
        {"a first name wider than any page", beyond, Names({"AVeryLongNameIndeedThatNoPageHolds", "B1", "C1"})},
        {"a short last name after long ones", beyond, Names({"Alexandra", "Bartholomew", "Cy"})},
        {"counts of two digits and one", beyond, Tags(14)},
        {"a band", "2 more performers wait in the staging area, beyond this page. " + beyond, Tags(120)},
    };
    for (const Face& face : kFaces) {
        for (const NamesLineCase& c : cases) {
            const int whole = face.width(NamesLineMeasuredWhole(c.head, c.names, 1 << 30, face.width));
            for (int room = 0; room <= whole + 20; room += std::max(1, whole / 300)) {
                EXPECT_EQ(DrillPanel::FitNamesLine(c.head, c.names, room, face.width),
                          NamesLineMeasuredWhole(c.head, c.names, room, face.width))
                    << face.name << ", " << c.what << ", room " << room;
            }
        }
    }
}

// Where the pieces sum to the line they make, two whole lines are measured, however many
// names there are: the line's cost grows with its length, not its square.
TEST(PageNamesLine, MeasuresTwoWholeLinesWhereThePiecesAddUp) {
    const wxString head = "300 performers are beyond this page: ";
    const wxArrayString names = Tags(300);
    for (const int room : {200, 700, 1500, 4000, 100000}) {
        int whole = 0;
        size_t measured = 0;
        const wxString line = DrillPanel::FitNamesLine(head, names, room, [&](const wxString& s) {
            if (s.StartsWith(head) && s.Mid(head.length()).Contains(", ")) ++whole;
            measured += s.length();
            return kFaces[0].width(s);
        });
        EXPECT_EQ(line, NamesLineMeasuredWhole(head, names, room, kFaces[0].width)) << room;
        EXPECT_LE(whole, 2) << room;
        EXPECT_LE(measured, 4 * line.length() + 100) << room;
    }
}

}  // namespace
