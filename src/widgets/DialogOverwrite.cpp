/*
 * Asks a yes, no or yes-to-all question and returns the pressed button's id as the dialog's
 * result. The three buttons share one handler, bound in the constructor and unbound in the
 * destructor.
 */
#include "widgets/DialogOverwrite.h"

#include "widgets/DialogEnd.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

DialogOverwrite::DialogOverwrite(wxWindow* parent, const wxString& message, wxWindowID id, const wxString& title,
                                 long style, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, title, pos, size, style), _message(message) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    _textHeading = new wxStaticText(this, wxID_ANY, _("Warning!"));
    sizer->Add(_textHeading, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    sizer->Add(0, 20);
    _textMessage = new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    sizer->Add(_textMessage, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // This empty stretching item takes up spare height, which keeps the button row at the bottom.
    sizer->Add(0, 0, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _buttonYes = new wxButton(this, wxID_YES, _("Yes"));
    _buttonNo = new wxButton(this, wxID_NO, _("No"));
    _buttonYesToAll = new wxButton(this, wxID_YESTOALL, _("Yes To All"));
    for (wxButton* button : {_buttonYes, _buttonNo, _buttonYesToAll}) {
        row->Add(button, 0, wxALL, 5);
        button->Bind(wxEVT_BUTTON, &DialogOverwrite::OnButton, this);
    }
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    // Fitting comes before centring, because the centred position depends on the final size.
    SetSizerAndFit(sizer);
    Centre(wxBOTH);
}

DialogOverwrite::~DialogOverwrite() {
    for (wxButton* button : {_buttonYes, _buttonNo, _buttonYesToAll}) {
        // Unbind finds its entry by the same event, method and object that Bind was given.
        button->Unbind(wxEVT_BUTTON, &DialogOverwrite::OnButton, this);
    }
}

// The button ids double as results, so GetButton accepts the same values and gives null for
// others.
void DialogOverwrite::OnButton(wxCommandEvent& event) { cdz::misc::EndDialog(this, event.GetId()); }

wxButton* DialogOverwrite::GetButton(int result) const {
    switch (result) {
        case wxID_YES:
            return _buttonYes;
        case wxID_NO:
            return _buttonNo;
        case wxID_YESTOALL:
            return _buttonYesToAll;
        default:
            return nullptr;
    }
}
