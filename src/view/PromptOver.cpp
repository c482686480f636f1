/*
 * Keeps a stack of windows for prompts to sit over, pushed and popped with each PromptOver's
 * lifetime, and runs dialogs through a replaceable function while the dialog itself is on that
 * stack.
 */
#include "view/PromptOver.h"

#include <wx/defs.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <vector>

namespace {
// Innermost last; a null entry names no window and leaves the choice to the ones outside it.
std::vector<wxWindow*>& PromptOverWindows() {
    static std::vector<wxWindow*> windows;
    return windows;
}

std::function<int(wxDialog&)>& InstalledDialogRunner() {
    static std::function<int(wxDialog&)> runner;
    return runner;
}
}  // namespace

PromptOver::PromptOver(wxWindow* window) { PromptOverWindows().push_back(window); }

// Removes whatever is last, so these objects must end in the reverse order of their creation.
PromptOver::~PromptOver() { PromptOverWindows().pop_back(); }

wxWindow* PromptOver::Window() {
    const auto& windows = PromptOverWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it != nullptr) {
            return wxGetTopLevelParent(*it);
        }
    }
    return nullptr;
}

namespace cdz {

int RunDialog(wxDialog& dialog) {
    // Named, so the entry stays until the runner has returned or thrown.
    const PromptOver over(&dialog);
    const auto& runner = InstalledDialogRunner();
    return runner ? runner(dialog) : wxID_CANCEL;
}

std::function<int(wxDialog&)> SetDialogRunner(std::function<int(wxDialog&)> runner) {
    // Moving leaves the stored runner unspecified until the next line assigns it.
    std::function<int(wxDialog&)> previous = std::move(InstalledDialogRunner());
    InstalledDialogRunner() = std::move(runner);
    return previous;
}

}  // namespace cdz
