#pragma once

#include "foundation/PromptService.h"

// The program's prompts as the toolkit's modal dialogs.
class DialogPromptService : public PromptService {
public:
    // Makes the dialogs the default prompts of the program.
    static void Install();

    int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent) override;
    wxString ChooseFile(wxWindow* parent, const wxString& title, const wxString& defaultDir,
                        const wxString& defaultFile, const wxString& wildcard, long style) override;
    wxString ChooseFolder(wxWindow* parent, const wxString& message, const wxString& defaultPath) override;
    int ChooseOne(wxWindow* parent, const wxString& message, const wxString& caption, const wxArrayString& choices,
                  int initialSelection) override;
    bool AskText(wxWindow* parent, const wxString& message, const wxString& caption, wxString& text) override;
    bool ChooseFont(wxWindow* parent, wxFont& font) override;
    bool SetUpPage(wxWindow* parent, wxPageSetupDialogData& data) override;
    int RunDialog(wxDialog& dialog) override;
    bool OpenWebPage(const wxString& url) override;
};
