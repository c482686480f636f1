/*
 * Checks that the control's background follows the pointer alone: entering tints it, leaving turns
 * it white, and appended text changes neither state.
 */
#include "printing/HighlightTextCtrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(HighlightTextCtrl, OnlyTheMouseEnteringAndLeavingChangesTheBackground) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "page");
    auto* text = new HighlightTextCtrl(frame, 1250, "notes", wxDefaultPosition, wxSize(200, 80), wxTE_MULTILINE);
    frame->Show();
    const wxColour before = text->GetBackgroundColour();

    text->AppendText(" typed");
    EXPECT_EQ(text->GetBackgroundColour(), before);

    // ProcessEvent runs the handlers before it returns, so the colour can be checked at once,
    // without an event loop.
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(text->GetBackgroundColour(), wxColour(226, 236, 255));

    text->AppendText(" more");
    EXPECT_EQ(text->GetBackgroundColour(), wxColour(226, 236, 255));

    // Leaving is held to plain white, not to the colour read at the start.
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(text->GetBackgroundColour(), wxColour(255, 255, 255));
    // The frame owns the text control, which goes with it.
    frame->Destroy();
}
