/*
 * Answers the program's questions with wxWidgets dialogs. Each prompt opens over the window that
 * PromptOver gives at that moment, waits for the user and turns the outcome into a plain value: a
 * cancelled file or folder prompt gives an empty string, a cancelled list -1, and a cancelled
 * text, font or page prompt false. Install makes this service the default one and has the
 * program's own dialogs run through ShowModal as well.
 */
#include "app/DialogPromptService.h"

#include "view/PromptOver.h"

#include <wx/printdlg.h>

#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/textdlg.h>

#include <algorithm>

static_assert(PromptService::kOpenFile == wxFD_OPEN && PromptService::kSaveFile == wxFD_SAVE &&
                  PromptService::kAskBeforeOverwrite == wxFD_OVERWRITE_PROMPT &&
                  PromptService::kFileMustExist == wxFD_FILE_MUST_EXIST,
              "the prompt service's file flags are handed to wxFileDialog as they are");

void DialogPromptService::Install() {
    PromptService::SetDefaultFactory([] { return std::make_unique<DialogPromptService>(); });
    cdz::SetDialogRunner([](wxDialog& dialog) { return dialog.ShowModal(); });
}

int DialogPromptService::ShowMessage(const wxString& message, const wxString& caption, long style) {
    return wxMessageBox(message, caption, style, PromptOver::Window());
}

wxString DialogPromptService::ChooseFile(const wxString& title, const wxString& defaultDir, const wxString& defaultFile,
                                         const wxString& wildcard, long style) {
    wxFileDialog dialog(PromptOver::Window(), title, defaultDir, defaultFile, wildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) {
        return wxString();
    }
    return dialog.GetPath();
}

wxString DialogPromptService::ChooseFolder(const wxString& message, const wxString& defaultPath) {
    wxDirDialog dialog(PromptOver::Window(), message, defaultPath, wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize,
                       "wxDirCtrl");
    if (dialog.ShowModal() != wxID_OK) {
        return wxString();
    }
    return dialog.GetPath();
}

int DialogPromptService::ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices,
                                   int initialSelection) {
    wxSingleChoiceDialog dialog(PromptOver::Window(), message, caption, choices);
    // The toolkit sizes the list for rows shorter than GTK draws them: the last one shows in part.
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* list = dynamic_cast<wxListBox*>(child); list != nullptr && dialog.GetSizer() != nullptr) {
            // Makes room for at least 3 and at most 10 rows, each 8 pixels taller than a
            // character: 2 choices still get 3 rows, and 25 choices get 10. With a character
            // height of 16, 5 choices need 5 * 24 = 120 pixels.
            const int rows = std::clamp(static_cast<int>(choices.size()), 3, 10);
            list->SetMinClientSize(wxSize(-1, rows * (list->GetCharHeight() + 8)));
            // The dialog was laid out before the list grew, so its sizer has to fit the window
            // again.
            dialog.GetSizer()->SetSizeHints(&dialog);
        }
    }
    dialog.SetSelection(initialSelection);
    if (dialog.ShowModal() != wxID_OK) {
        return -1;
    }
    return dialog.GetSelection();
}

bool DialogPromptService::AskText(const wxString& message, const wxString& caption, wxString& text) {
    wxTextEntryDialog dialog(PromptOver::Window(), message, caption, text, wxOK | wxCANCEL);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    // Written only on OK: a cancelled prompt leaves the caller's text as it was.
    text = dialog.GetValue();
    return true;
}

bool DialogPromptService::ChooseFont(wxFont& font) {
    wxFontData data;
    data.SetInitialFont(font);
    wxFontDialog dialog(PromptOver::Window(), data);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    font = dialog.GetFontData().GetChosenFont();
    return true;
}

bool DialogPromptService::SetUpPage(wxPageSetupDialogData& data) {
    wxPageSetupDialog dialog(PromptOver::Window(), &data);
    const bool accepted = dialog.ShowModal() == wxID_OK;
    // Copied back whether or not the user accepted, unlike the text and the font above; only the
    // result tells the two cases apart.
    data = dialog.GetPageSetupDialogData();
    return accepted;
}

bool DialogPromptService::OpenWebPage(const wxString& url) {
    // The toolkit's own complaint would only reach the log; the caller tells the user.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(url);
}
