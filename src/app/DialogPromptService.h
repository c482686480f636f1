#pragma once

#include "foundation/PromptService.h"

// The program's prompts as the toolkit's modal dialogs, over the window
// PromptOver names.
class DialogPromptService : public PromptService {
public:
    // Makes the dialogs the default prompts of the program, and runs the
    // program's own dialogs (RunDialog) modally.
    static void Install();

    int ShowMessage(const wxString& message, const wxString& caption, long style) override;
    wxString ChooseFile(const wxString& title, const wxString& defaultDir, const wxString& defaultFile,
                        const wxString& wildcard, long style) override;
    wxString ChooseFolder(const wxString& message, const wxString& defaultPath) override;
    int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
                  int initialSelection) override;
    bool AskText(const wxString& message, const wxString& caption, wxString& text) override;
    bool ChooseFont(wxFont& font) override;
    bool SetUpPage(wxPageSetupDialogData& data) override;
    bool OpenWebPage(const wxString& url) override;
};
