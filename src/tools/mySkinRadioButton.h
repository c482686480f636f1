#pragma once

#include <wx/event.h>
#include <wx/sizer.h>

class myStaticText;
class wxSkinRadiobutton;

// A skinned radio button with its label: a sizer holding the box, a 5-pixel gap and a
// see-through label, both children of the parent. Panels add the sizer to their
// layout and connect wxEVT_RADIOBUTTON through it.
class mySkinRadioButton : public wxBoxSizer {
public:
    mySkinRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxSkinRadiobutton");
    ~mySkinRadioButton() override = default;

    bool GetValue() const;
    // No event.
    void SetValue(bool value);
    void SetLabel(const wxString& label);
    void Enable(bool enable = true);
    void Connect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData = nullptr,
                 wxEvtHandler* eventSink = nullptr);
    bool Disconnect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData = nullptr,
                    wxEvtHandler* eventSink = nullptr);

    wxSkinRadiobutton* GetRadioButton() const { return _box; }
    myStaticText* GetLabelText() const { return _label; }

private:
    wxSkinRadiobutton* _box = nullptr;
    myStaticText* _label = nullptr;
};
