#pragma once

#include <wx/dialog.h>

class wxButton;
class wxStaticText;

// May a file that exists be overwritten? wxID_YES, wxID_NO or wxID_YESTOALL;
// remembering "Yes To All" is the caller's business.
class DialogOverwrite : public wxDialog {
public:
    DialogOverwrite(wxWindow* parent, const wxString& message, wxWindowID id, const wxString& title, long style,
                    const wxPoint& pos, const wxSize& size);
    ~DialogOverwrite() override;

    void OnButton(wxCommandEvent& event);

    wxButton* GetButton(int result) const;
    const wxString& GetMessage() const { return _message; }

private:
    wxString _message;
    wxStaticText* _textHeading = nullptr;
    wxStaticText* _textMessage = nullptr;
    wxButton* _buttonYes = nullptr;
    wxButton* _buttonNo = nullptr;
    wxButton* _buttonYesToAll = nullptr;
};
