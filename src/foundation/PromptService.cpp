#include "foundation/PromptService.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>

namespace {
std::unique_ptr<PromptService>& PromptServiceSlot() {
    static std::unique_ptr<PromptService> service;
    return service;
}
}  // namespace

int PromptService::ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
    return wxMessageBox(message, caption, style, parent);
}

wxString PromptService::ChooseFile(wxWindow* parent, const wxString& title, const wxString& defaultDir,
                                   const wxString& defaultFile, const wxString& wildcard, long style) {
    wxFileDialog dialog(parent, title, defaultDir, defaultFile, wildcard, style, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK) {
        return wxString();
    }
    return dialog.GetPath();
}

int PromptService::ChooseOne(wxWindow* parent, const wxString& message, const wxString& caption,
                             const wxArrayString& choices, int initialSelection) {
    wxSingleChoiceDialog dialog(parent, message, caption, choices);
    dialog.SetSelection(initialSelection);
    if (dialog.ShowModal() != wxID_OK) {
        return -1;
    }
    return dialog.GetSelection();
}

bool PromptService::ChooseFont(wxWindow* parent, wxFont& font) {
    wxFontData data;
    data.SetInitialFont(font);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    font = dialog.GetFontData().GetChosenFont();
    return true;
}

PromptService& PromptService::Get() {
    auto& slot = PromptServiceSlot();
    if (!slot) {
        slot = std::make_unique<PromptService>();
    }
    return *slot;
}

void PromptService::Set(std::unique_ptr<PromptService> service) { PromptServiceSlot() = std::move(service); }
