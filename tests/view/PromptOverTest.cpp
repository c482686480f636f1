#include "view/PromptOver.h"

#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <vector>

// A prompt sits over the top-level window of the innermost window named; a scope
// that names none leaves the choice to the ones outside it, and none at all to the toolkit.
TEST(PromptOver, APromptSitsOverTheInnermostNamedWindowsTopLevel) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    auto* button = new wxButton(frame, wxID_ANY, "button");
    auto* dialog = new wxDialog(frame, wxID_ANY, "dialog");
    EXPECT_EQ(PromptOver::Window(), nullptr);
    {
        const PromptOver overButton(button);
        EXPECT_EQ(PromptOver::Window(), frame);
        {
            const PromptOver overDialog(dialog);
            EXPECT_EQ(PromptOver::Window(), dialog);
            const PromptOver overNothing(nullptr);
            EXPECT_EQ(PromptOver::Window(), dialog);
        }
        EXPECT_EQ(PromptOver::Window(), frame);
    }
    EXPECT_EQ(PromptOver::Window(), nullptr);
    dialog->Destroy();
    frame->Destroy();
}

// The program's own dialog, while it runs, is what its prompts sit over, even when
// the asker (the model) names no window; a window named inside it wins. One call's
// PromptOver ends with the call.
TEST(PromptOver, TheDialogBeingRunIsWhatItsPromptsSitOver) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    auto* dialog = new wxDialog(frame, wxID_ANY, "dialog");
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    std::vector<wxWindow*> over;
    prompts.AnswerDialog([&](wxDialog& shown) {
        over.push_back(PromptOver::Window());
        {
            const PromptOver overFrame(frame);
            over.push_back(PromptOver::Window());
        }
        over.push_back(PromptOver::Window());
        return shown.GetId() == dialog->GetId() ? int(wxID_OK) : int(wxID_ABORT);
    });
    prompts.AnswerMessage(wxOK);
    EXPECT_EQ(cdz::RunDialog(*dialog), wxID_OK);
    EXPECT_EQ(over, (std::vector<wxWindow*>{dialog, frame, dialog}));
    EXPECT_EQ(PromptOver::Window(), nullptr);
    EXPECT_EQ(PromptOver(frame)->ShowMessage("asked", "caption", wxOK), wxOK);
    EXPECT_EQ(PromptOver::Window(), nullptr);
    cdz::test::ScriptedPrompts::Uninstall();
    dialog->Destroy();
    frame->Destroy();
}
