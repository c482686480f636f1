#pragma once

#include "app/DialogPromptService.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"

#include <functional>

namespace cdz::test {

// The program's own prompts and dialog runner for the length of a test, so that the toolkit's
// dialogs open for real; the test program's (none, and the script's runner) afterwards.
class ProgramPrompts {
public:
    ProgramPrompts() : _runner(cdz::SetDialogRunner(nullptr)) { DialogPromptService::Install(); }
    ~ProgramPrompts() {
        PromptService::SetDefaultFactory(nullptr);
        cdz::SetDialogRunner(_runner);
    }
    ProgramPrompts(const ProgramPrompts&) = delete;
    ProgramPrompts& operator=(const ProgramPrompts&) = delete;

private:
    std::function<int(wxDialog&)> _runner;
};

}  // namespace cdz::test
