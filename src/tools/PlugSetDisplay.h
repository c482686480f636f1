#pragma once

#include <wx/event.h>

class myPropertiesButtonHalf;
class myStaticText;
class wxSizer;
class wxWindow;

// The rows "From:" and "Until:" that a tool panel plugs into one of its sections to
// name the stretch of the drill its tool works on (the timeline's tool range), and
// an optional row of arrow buttons. Not a window: its controls belong to the panel.
class PlugSetDisplay : public wxEvtHandler {
public:
    PlugSetDisplay() = default;
    PlugSetDisplay(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow);
    ~PlugSetDisplay() override = default;

    void Build(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow);
    // Names the tool range's two ends in the rows that were built.
    void UpdateDisplay();

    myStaticText* GetFromValue() const { return _fromValue; }
    myStaticText* GetUntilValue() const { return _untilValue; }
    myPropertiesButtonHalf* GetPreviousButton() const { return _previous; }
    myPropertiesButtonHalf* GetNextButton() const { return _next; }

private:
    myStaticText* prv_Row(wxWindow* parent, wxSizer* sizer, const wxString& label, myStaticText** labelText);

    myStaticText* _fromLabel = nullptr;
    myStaticText* _untilLabel = nullptr;
    myStaticText* _fromValue = nullptr;
    myStaticText* _untilValue = nullptr;
    myPropertiesButtonHalf* _previous = nullptr;
    myPropertiesButtonHalf* _next = nullptr;
};
