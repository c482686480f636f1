#pragma once

#include "foundation/PromptService.h"

#include <functional>

class wxDialog;
class wxWindow;

// The window the program's prompts sit over. The model asks with no window in
// mind; the window side names one for the prompts asked while a PromptOver
// lives, for one call:
//     PromptOver(this)->ShowMessage(message, caption, wxOK);
// or for a block (a named PromptOver). Without one, a prompt sits over the
// program's dialog being run (RunDialog), and when none runs, the toolkit puts
// it over the active window, else the main one.
class PromptOver {
public:
    explicit PromptOver(wxWindow* window);
    ~PromptOver();
    PromptOver(const PromptOver&) = delete;
    PromptOver& operator=(const PromptOver&) = delete;

    PromptService* operator->() const { return &PromptService::Get(); }

    // The top-level window a prompt asked now sits over; null leaves the choice to the toolkit.
    static wxWindow* Window();
};

namespace cdz {

// Runs one of the program's own modal dialogs (the wizard, the export, music
// sync, about and prompt dialogs) with the prompts asked meanwhile over it, and
// returns its modal result. Until a runner is set it shows nothing and answers
// wxID_CANCEL: the program sets the modal one, the tests answer from a script.
int RunDialog(wxDialog& dialog);

// Replaces how RunDialog runs a dialog and hands back the runner in use, to be put back the same way.
std::function<int(wxDialog&)> SetDialogRunner(std::function<int(wxDialog&)> runner);

}  // namespace cdz
