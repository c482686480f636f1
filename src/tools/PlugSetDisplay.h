#pragma once

#include <wx/event.h>

class myPropertiesButtonHalf;
class myStaticText;
class wxSizer;
class wxWindow;

// The "From:" and "Until:" read-outs of the timeline's tool range, plugged into a
// section of a tool panel; the controls are the panel's children.
class PlugSetDisplay : public wxEvtHandler {
public:
    PlugSetDisplay() = default;
    PlugSetDisplay(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow);
    ~PlugSetDisplay() override = default;

    void Build(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow);
    void UpdateDisplay();

    myStaticText* GetFromValue() const { return _fromValue; }
    myStaticText* GetUntilValue() const { return _untilValue; }

private:
    myStaticText* _fromLabel = nullptr;
    myStaticText* _untilLabel = nullptr;
    myStaticText* _fromValue = nullptr;
    myStaticText* _untilValue = nullptr;
    myPropertiesButtonHalf* _previousButton = nullptr;
    myPropertiesButtonHalf* _nextButton = nullptr;
};
