// The labels share their 10-pixel font between labels of one parent; each still gets
// exactly the font the old way made: its parent's font at 10 pixels.
#include "widgets/myStaticText.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

wxFont StaticTextFontOldWay(const wxFont& parentFont) {
    wxFont font = parentFont;
    font.SetPixelSize(wxSize(0, 10));
    return font;
}

// The label's text drawn with a font, as its paint draws it.
wxImage StaticTextFontDrawn(const wxFont& font, const wxString& text) {
    wxBitmap target(120, 16, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, 1, 1);
    dc.SelectObject(wxNullBitmap);
    return target.ConvertToImage();
}

TEST(StaticTextFont, EveryLabelGetsItsParentsFontAtTenPixels) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "labels", wxDefaultPosition, wxSize(300, 200));
    auto* plain = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(150, 200));
    auto* bold = new wxPanel(frame, wxID_ANY, wxPoint(150, 0), wxSize(150, 200));
    bold->SetFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS).Bold());
    // Alternating parents: a kept font must never leak to a label of another parent.
    wxPanel* parents[] = {plain, plain, bold, plain, bold, bold};
    for (wxPanel* parent : parents) {
        auto* label = new myStaticText(parent, wxID_ANY, "Largest Pace: ");
        const wxFont expected = StaticTextFontOldWay(parent->GetFont());
        EXPECT_EQ(label->GetFont().GetNativeFontInfoDesc(), expected.GetNativeFontInfoDesc());
        const wxImage shown = StaticTextFontDrawn(label->GetFont(), label->GetLabel());
        const wxImage old = StaticTextFontDrawn(expected, label->GetLabel());
        const size_t bytes = size_t(old.GetWidth()) * old.GetHeight() * 3;
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + bytes, old.GetData()));
        // Sized for that font, as a plain label given it.
        auto* reference = new wxStaticText(parent, wxID_ANY, label->GetLabel());
        reference->SetFont(expected);
        EXPECT_EQ(label->GetSize(), reference->GetBestSize());
        reference->Destroy();
    }
    frame->Destroy();
}

}  // namespace
