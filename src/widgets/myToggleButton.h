#pragma once

#include <wx/tglbtn.h>

#include <array>

// A toggle button with a blank picture (the look comes from the bitmaps set later).
// Its pressed, hover and disabled looks may instead be named as picture files, read when
// first needed: the pressed look before the button is first switched on, the disabled
// look before it is first disabled, every look before the pointer first enters or when
// LoadLooks is called (idle time after the first frame).
class myToggleButton : public wxBitmapToggleButton {
public:
    enum Look { kPressed, kCurrent, kDisabled };

    myToggleButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = "check");
    ~myToggleButton() override = default;

    // The files of the pressed, hover and disabled looks; an empty name or a missing file
    // leaves that look unset.
    void SetLookFiles(const wxString& pressed, const wxString& current, const wxString& disabled);
    // Reads every look not read yet.
    void LoadLooks();
    bool HasReadLook(Look look) const { return _lookFiles[look].empty(); }

    void SetValue(bool state) override;
    bool Enable(bool enable = true) override;

private:
    void prv_LoadLook(Look look);

    std::array<wxString, 3> _lookFiles;
};
