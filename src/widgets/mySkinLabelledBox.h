#pragma once

#include "widgets/myStaticText.h"

#include <wx/event.h>
#include <wx/image.h>
#include <wx/sizer.h>

// A skinned box with its label: a sizer holding the box, a 5-pixel gap and a
// see-through label, both children of the parent. Panels add the sizer to their
// layout and connect the box's event through it. Box is the skinned check box or
// radio button; images are its off, on and disabled looks.
template <class Box>
class mySkinLabelledBox : public wxBoxSizer {
public:
    mySkinLabelledBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& name, const wxImage* images)
        : wxBoxSizer(wxHORIZONTAL) {
        _box = new Box(parent, id, wxEmptyString, pos, size, style, name);
        _box->SetNormalState(images[0]);
        _box->SetPressedState(images[1]);
        _box->SetDisabledState(images[2]);
        _box->SetScaleFill(false);
        if (size == wxDefaultSize) {
            _box->SetInitialSize(wxDefaultSize);
        }
        _label = new myStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW,
                                  "staticText");
        Add(_box, 0, wxALIGN_CENTER_VERTICAL);
        AddSpacer(5);
        Add(_label, 0, wxALIGN_CENTER_VERTICAL);
    }

    bool GetValue() const { return _box->GetValue(); }
    // No event.
    void SetValue(bool value) { _box->SetValue(value); }
    void SetLabel(const wxString& label) { _label->SetLabel(label); }
    void Enable(bool enable = true) {
        _label->Enable(enable);
        _box->Enable(enable);
    }
    void Connect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData = nullptr,
                 wxEvtHandler* eventSink = nullptr) {
        _box->Connect(wxID_ANY, eventType, function, userData, eventSink);
    }
    bool Disconnect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData = nullptr,
                    wxEvtHandler* eventSink = nullptr) {
        return _box->Disconnect(wxID_ANY, eventType, function, userData, eventSink);
    }

    myStaticText* GetLabelText() const { return _label; }

protected:
    Box* _box = nullptr;
    myStaticText* _label = nullptr;
};
