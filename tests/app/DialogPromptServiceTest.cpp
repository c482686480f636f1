#include "app/DialogPromptService.h"

#include "view/PromptOver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/frame.h>

namespace {
// The program's own prompts and dialog runner for the length of a test; the test
// program's (none, and the script's runner) afterwards.
class ProgramPrompts {
public:
    ProgramPrompts() : _runner(cdz::SetDialogRunner(nullptr)) { DialogPromptService::Install(); }
    ~ProgramPrompts() {
        PromptService::SetDefaultFactory(nullptr);
        cdz::SetDialogRunner(_runner);
    }

private:
    std::function<int(wxDialog&)> _runner;
};

// Cancels the open choice dialog and tells which window it was made over (null when none is open).
wxWindow* CancelChoice() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(window); choice != nullptr && choice->IsModal()) {
            choice->EndModal(wxID_CANCEL);
            return choice->GetParent();
        }
    }
    return nullptr;
}
}  // namespace

// The toolkit's dialogs open for real. A question asked inside one of the program's
// dialogs, by a caller that names no window (as the model asks), sits over that dialog,
// not over the main window behind it; a window named by the caller wins.
TEST(DialogPromptService, AQuestionAskedInsideTheProgramsDialogSitsOverIt) {
    const ProgramPrompts program;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    auto* dialog = new wxDialog(frame, wxID_ANY, "outer");
    wxArrayString choices;
    choices.Add("one");
    choices.Add("two");
    std::vector<wxWindow*> over;
    std::vector<int> answers;
    wxTheApp->CallAfter([&] {
        wxTheApp->CallAfter([&] { over.push_back(CancelChoice()); });
        answers.push_back(PromptService::Get().ChooseOne("Which?", "Choice", choices, 0));
        wxTheApp->CallAfter([&] { over.push_back(CancelChoice()); });
        answers.push_back(PromptOver(frame)->ChooseOne("Which?", "Choice", choices, 1));
        dialog->EndModal(wxID_OK);
    });
    EXPECT_EQ(cdz::RunDialog(*dialog), wxID_OK) << "the program's runner shows the dialog modally";
    EXPECT_EQ(over, (std::vector<wxWindow*>{dialog, frame}));
    EXPECT_EQ(answers, (std::vector<int>{-1, -1}));
    dialog->Destroy();
    frame->Destroy();
}
