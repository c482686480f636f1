/*
 * Builds a modal question with a message, one check box and two buttons, and reports the answer
 * through the dialog's return code. The constructor lays the controls out, fixes the window size
 * and binds the three handlers, which the destructor unbinds. The buttons only end the dialog with
 * kSend or kDontSend, so sending anything is left to the caller, while the check box acts on the
 * settings by itself.
 */
#include "dialogs/DialogPrompts.h"

#include "widgets/DialogEnd.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

DialogAskToSendLog::DialogAskToSendLog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxString message = wxString(_("Oops!")) + "\n\n" + _("Cadenzia did not close properly last time.") + "\n" +
                             _("Would you like to send a report to Tarn Software? ") +
                             _("We would be grateful for your help.") + "\n\n" +
                             _("You can change this choice at any time in the Options found at:  Edit->Options..");
    _textMessage = new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    _textMessage->Wrap(500);
    sizer->Add(_textMessage, 0, wxEXPAND | wxALL, 5);
    sizer->Add(0, 10, 0, wxALL, 5);
    _checkDoNotAsk =
        new wxCheckBox(this, wxID_ANY, _("Do not ask me this again. (This can be changed later from Edit->Options..)"));
    sizer->Add(_checkDoNotAsk, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The empty stretching cell takes up the spare width and pushes both buttons to the right
    // edge.
    row->Add(0, 0, 1, wxEXPAND);
    _buttonSend = new wxButton(this, wxID_ANY, _("Send"));
    _buttonSend->SetDefault();
    _buttonDontSend = new wxButton(this, wxID_ANY, _("Don't Send"));
    row->Add(_buttonSend, 0, wxALL, 5);
    row->Add(_buttonDontSend, 0, wxALL, 5);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // This first pass gives the check box its real width, which the fitting below compares with
    // the width its text needs. With a window 520 wide, a box laid out at 510 and a text needing
    // 560, the window becomes 570 wide.
    Layout();
    // A check box's text never wraps: a longer translation widens the window instead of being cut.
    const wxSize fitted(size.x + std::max(0, _checkDoNotAsk->GetBestSize().x - _checkDoNotAsk->GetSize().x), size.y);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    SetSizeHints(fitted, fitted);
    SetSize(fitted);
    Layout();
    Centre(wxBOTH);
    _checkDoNotAsk->Bind(wxEVT_CHECKBOX, &DialogAskToSendLog::OnCheckDoNotAsk, this);
    _buttonSend->Bind(wxEVT_BUTTON, &DialogAskToSendLog::OnButtonSend, this);
    _buttonDontSend->Bind(wxEVT_BUTTON, &DialogAskToSendLog::OnButtonDontSend, this);
}

DialogAskToSendLog::~DialogAskToSendLog() {
    _checkDoNotAsk->Unbind(wxEVT_CHECKBOX, &DialogAskToSendLog::OnCheckDoNotAsk, this);
    _buttonSend->Unbind(wxEVT_BUTTON, &DialogAskToSendLog::OnButtonSend, this);
    _buttonDontSend->Unbind(wxEVT_BUTTON, &DialogAskToSendLog::OnButtonDontSend, this);
}

void DialogAskToSendLog::OnCheckDoNotAsk(wxCommandEvent&) {
    // The value is inverted: a ticked box stores false. It stays stored whichever button follows.
    GlobalSettings::Instance()->GetAdministrationSettings()->SetAskToSendLogs(!_checkDoNotAsk->GetValue());
}

void DialogAskToSendLog::OnButtonSend(wxCommandEvent&) { cdz::misc::EndDialog(this, kSend); }

void DialogAskToSendLog::OnButtonDontSend(wxCommandEvent&) { cdz::misc::EndDialog(this, kDontSend); }
