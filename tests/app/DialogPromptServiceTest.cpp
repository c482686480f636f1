#include "app/DialogPromptService.h"

#include "foundation/wxTranslationHelper.h"
#include "view/PromptOver.h"

#include "ProgramPrompts.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>

namespace {
using cdz::test::ProgramPrompts;

// The open choice dialog, or null.
wxSingleChoiceDialog* OpenChoice() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(window); choice != nullptr && choice->IsModal()) {
            return choice;
        }
    }
    return nullptr;
}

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

// The language dialog opens on the language in use, so that OK alone keeps it.
TEST(DialogPromptService, TheLanguageDialogOpensOnTheLanguageInUse) {
    const ProgramPrompts program;
    cdz::test::FreshHome();
    wxTranslationHelper::SetResourcesDirForTesting(cdz::test::ProgramDir());
    std::vector<wxString> shown;
    // Notes what the dialog shows selected, then picks the named language and presses OK.
    auto answer = [&](const wxString& pick) {
        wxTheApp->CallAfter([&shown, pick] {
            wxSingleChoiceDialog* dialog = OpenChoice();
            ASSERT_NE(dialog, nullptr);
            wxListBox* list = nullptr;
            for (wxWindow* child : dialog->GetChildren()) {
                if (auto* found = dynamic_cast<wxListBox*>(child)) list = found;
            }
            if (list == nullptr) {
                ADD_FAILURE() << "the language dialog has no list";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            shown.push_back(list->GetStringSelection());
            const wxArrayString items = list->GetStrings();
            dialog->SetSelection(items.Index(pick));
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->ProcessWindowEvent(ok);
        });
    };
    {
        wxTranslationHelper helper(nullptr);
        wxArrayString names;
        wxArrayLong ids;
        helper.GetInstalledLanguages(names, ids);
        ASSERT_NE(names.Index("German"), wxNOT_FOUND);
        ASSERT_NE(names.Index("Spanish"), wxNOT_FOUND);
        for (const char* pick : {"German", "Spanish", "English", "English"}) {
            answer(pick);
            EXPECT_TRUE(helper.AskUserForLanguage(names, ids)) << pick;
        }
    }
    wxTranslationHelper::SetResourcesDirForTesting(wxString());
    EXPECT_EQ(shown, (std::vector<wxString>{"English", "German", "Spanish", "English"}));
}

// The language list shows every language whole, not two rows and part of a third.
TEST(DialogPromptService, AChoiceListShowsEveryChoiceWhole) {
    const ProgramPrompts program;
    for (int count : {3, 6}) {
        wxArrayString choices;
        for (int i = 0; i < count; ++i) choices.Add(wxString::Format("Language %d", i + 1));
        int rowHeight = 0;
        int height = 0;
        wxTheApp->CallAfter([&] {
            wxSingleChoiceDialog* dialog = OpenChoice();
            ASSERT_NE(dialog, nullptr);
            wxListBox* list = nullptr;
            for (wxWindow* child : dialog->GetChildren()) {
                if (auto* found = dynamic_cast<wxListBox*>(child)) list = found;
            }
            if (list != nullptr) {
                // Where the second row starts, as the list finds its rows under the pointer.
                for (int y = 0; y < 200 && rowHeight == 0; ++y) {
                    if (list->HitTest(wxPoint(5, y)) == 1) rowHeight = y;
                }
                height = list->GetClientSize().y;
            }
            dialog->EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(PromptService::Get().ChooseOne("Select the language", "Language", choices, 0), -1);
        ASSERT_GT(rowHeight, 0) << count;
        EXPECT_GE(height, count * rowHeight) << count << " rows of " << rowHeight << " pixels";
    }
}
