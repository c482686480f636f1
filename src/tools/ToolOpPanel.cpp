/*
 * Shows a handful of preferences as check boxes and writes each change back to the settings. The
 * settings objects hold the truth and the boxes only mirror them: a handler stores the new value,
 * UpdateToolDisplay reads all the boxes back from the settings, and Save writes them out. The
 * operative box differs, since ticking it takes effect only after a matching code has been
 * entered.
 */
#include "tools/ToolOpPanel.h"

#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "view/PromptOver.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/myStaticText.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

ToolOpPanel::ToolOpPanel(wxWindow* parent)
    : ToolPanel(parent, true), _administration(GlobalSettings::Instance()->GetAdministrationSettings()) {
    // The section has to exist before its sizer can be fetched and filled.
    CreateSection0(_("General"));
    wxSizer* section = GetSectionSizer(0);
    section->Add(new myStaticText(this, wxID_ANY, _("Preferences:")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    _autoScroll = new mySkinCheckBox(this, wxID_ANY, _("Auto Scroll"), wxDefaultPosition, wxDefaultSize, 0,
                                     _("wxSkinCheckBox"));
    auto* preferences = new wxBoxSizer(wxVERTICAL);
    preferences->Add(_autoScroll, 0, wxLEFT, 10);
    section->Add(preferences, 0, wxTOP | wxBOTTOM, 5);
    section->Add(new myStaticText(this, wxID_ANY, _("Logging:")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    auto* logging = new wxBoxSizer(wxVERTICAL);
    _sendLogs = new mySkinCheckBox(this, wxID_ANY, _("Send Logs"), wxDefaultPosition, wxDefaultSize, 0,
                                   _("wxSkinCheckBox"));
    _askToSendLogs = new mySkinCheckBox(this, wxID_ANY, _("Ask To Send Logs"), wxDefaultPosition, wxDefaultSize, 0,
                                        _("wxSkinCheckBox"));
    logging->Add(_sendLogs, 0, wxLEFT, 10);
    logging->Add(_askToSendLogs, 0, wxLEFT | wxTOP, 10);
    section->Add(logging, 0, wxTOP | wxBOTTOM, 5);
    section->Add(new myStaticText(this, wxID_ANY, _("Cadenzia Operatives:")), 0, wxRIGHT | wxTOP, 5);
    _operate = new mySkinCheckBox(this, wxID_ANY, _("Operate"), wxDefaultPosition, wxDefaultSize, 0,
                                  _("wxSkinCheckBox"));
    section->Add(_operate, 0, wxLEFT | wxTOP, 10);
    AddSectionsToSizer();
    Layout();
    // The boxes get their first values before the handlers are connected, so this fill cannot
    // reach the handlers and cause a save.
    UpdateToolDisplay();
    _autoScroll->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnAutoScroll), nullptr, this);
    _sendLogs->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnSendLogs), nullptr, this);
    _askToSendLogs->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnAskToSendLogs), nullptr, this);
    _operate->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnOperate), nullptr, this);
}

// Each Disconnect repeats the arguments of its Connect, since wxWidgets finds the binding by them.
// The boxes still exist here: child windows are destroyed later, in the base class destructors.
ToolOpPanel::~ToolOpPanel() {
    _autoScroll->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnAutoScroll), nullptr, this);
    _sendLogs->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnSendLogs), nullptr, this);
    _askToSendLogs->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnAskToSendLogs), nullptr, this);
    _operate->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolOpPanel::OnOperate), nullptr, this);
}

void ToolOpPanel::UpdateToolDisplay() {
    {
        // The inner block ends the freeze before the repaint below; while the window is frozen,
        // Update could not show the new values.
        wxWindowUpdateLocker freeze(this);
        _autoScroll->SetValue(GlobalSettings::Instance()->IsAutoScroll());
        _sendLogs->SetValue(_administration->IsSendLogs());
        _askToSendLogs->SetValue(_administration->IsAskToSendLogs());
        _operate->SetValue(_administration->IsOperative());
    }
    // Invalidates without erasing the background, then Update paints at once instead of waiting
    // for the next paint event.
    Refresh(false);
    Update();
}

// The setting is stored before the refresh, because UpdateToolDisplay reads it back into the box;
// in the other order the box would jump to its old state.
void ToolOpPanel::OnAutoScroll(wxCommandEvent& event) {
    GlobalSettings::Instance()->SetAutoScroll(event.IsChecked());
    UpdateToolDisplay();
    GlobalSettings::Instance()->Save();
}

void ToolOpPanel::OnSendLogs(wxCommandEvent& event) {
    _administration->SetSendLogs(event.IsChecked());
    UpdateToolDisplay();
    GlobalSettings::Instance()->Save();
}

void ToolOpPanel::OnAskToSendLogs(wxCommandEvent& event) {
    _administration->SetAskToSendLogs(event.IsChecked());
    UpdateToolDisplay();
    GlobalSettings::Instance()->Save();
}

// Unticking takes effect at once and returns early, while ticking goes through the prompt and then
// reaches the refresh and save at the end.
void ToolOpPanel::OnOperate(wxCommandEvent& event) {
    if (!event.IsChecked()) {
        // Written with the next save of the settings.
        _administration->SetOperative(false);
        return;
    }
    wxString code;
    if (PromptOver(this)->AskText(_("Please enter the password to enable Cadenzia Operative Status."),
                                  _("Cadenzia Operatives password"), code)) {
        // The comparison is exact, including upper and lower case. Only a match changes the
        // setting.
        if (code == wxString::FromUTF8(kAccessCode)) {
            _administration->SetOperative(true);
            PromptOver(this)->ShowMessage(_("Cadenzia Operative Status has been enabled"), _("Congratulations!"),
                                          wxOK | wxICON_INFORMATION);
        } else {
            PromptOver(this)->ShowMessage(_("You have not entered the correct password."), _("Invalid password"),
                                          wxOK | wxICON_INFORMATION);
        }
    }
    // The click has already ticked the box. If the prompt returned false or the code did not
    // match, the setting is unchanged and this refresh puts the box back to it.
    UpdateToolDisplay();
    GlobalSettings::Instance()->Save();
}
