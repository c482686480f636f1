#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxStaticText;

// After a run that did not close properly: may the log of that run be sent?
// Result 0 "Send", 1 "Don't Send"; the check box writes the ask-to-send flag at once.
class DialogAskToSendLog : public wxDialog {
public:
    static constexpr int kSend = 0;
    static constexpr int kDontSend = 1;

    DialogAskToSendLog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style);
    ~DialogAskToSendLog() override;

    void OnCheckDoNotAsk(wxCommandEvent& event);
    void OnButtonSend(wxCommandEvent& event);
    void OnButtonDontSend(wxCommandEvent& event);

    wxCheckBox* GetCheckDoNotAsk() const { return _checkDoNotAsk; }
    wxButton* GetButtonSend() const { return _buttonSend; }
    wxButton* GetButtonDontSend() const { return _buttonDontSend; }

private:
    wxStaticText* _textMessage = nullptr;
    wxCheckBox* _checkDoNotAsk = nullptr;
    wxButton* _buttonSend = nullptr;
    wxButton* _buttonDontSend = nullptr;
};
