/*
 * Shows the dialog without a modal loop, sends each answer's button a made click event, and checks
 * that the dialog hides itself and keeps that button's id as its return code.
 */
#include "widgets/DialogOverwrite.h"

#include <gtest/gtest.h>
#include <wx/button.h>

namespace {

TEST(DialogOverwriteTest, EachButtonGivesItsAnswer) {
    for (int answer : {wxID_YES, wxID_NO, wxID_YESTOALL}) {
        DialogOverwrite dialog(nullptr, "The file 'x' Already Exists!\nDo you want to overwrite it?", wxID_ANY,
                               "Overwrite?", wxDEFAULT_DIALOG_STYLE, wxDefaultPosition, wxSize(423, 146));
        dialog.Show();
        wxCommandEvent click(wxEVT_BUTTON, answer);
        click.SetEventObject(dialog.GetButton(answer));
        dialog.GetButton(answer)->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dialog.GetReturnCode(), answer);
        EXPECT_FALSE(dialog.IsShown());
    }
}

}  // namespace
