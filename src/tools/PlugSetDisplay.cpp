/*
 * Builds the optional position rows and arrow buttons in the caller's sizer, and fills the rows
 * from the timeline's playback range. Build creates only the controls asked for and keeps pointers
 * to them; a pointer left null marks a row that was not built, and UpdateDisplay tests for that
 * before writing. Build therefore has to run before UpdateDisplay can show anything.
 */
#include "tools/PlugSetDisplay.h"

#include "sets/DrillSetListSingleton.h"
#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"
#include "tools/SubsetArrowIds.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>

namespace {
// "Set " and the set's label, and the subset's long label when the end lies in a later subset.
wxString NamePosition(DrillSetListSingleton* sets, const SetCountPosition& position) {
    wxString text = _("Set ") + sets->GetSetSubsetLabel(position.set, 0);
    // A range left over from a longer drill may name a subset that is gone.
    if (position.subset > 0 && sets->SubsetExists(position.set, position.subset)) {
        text += sets->GetSubsetLabel(position.set, position.subset, true);
    }
    return text;
}
}  // namespace

PlugSetDisplay::PlugSetDisplay(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow) {
    Build(parent, sizer, fromRow, untilRow, arrowRow);
}

// Returns the value control and hands the caption back through labelText, so that Build can store
// both from one call.
myStaticText* PlugSetDisplay::prv_Row(wxWindow* parent, wxSizer* sizer, const wxString& label,
                                      myStaticText** labelText) {
    *labelText = new myStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    sizer->Add(*labelText, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    // Placeholder text until UpdateDisplay runs. The fixed width of 145 with wxST_NO_AUTORESIZE
    // keeps a longer or shorter name from changing the control's size.
    auto* value = new myStaticText(parent, wxID_ANY, _("Set: x  Subet: y"), wxDefaultPosition, wxSize(145, -1),
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "staticText");
    sizer->Add(value, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    return value;
}

void PlugSetDisplay::Build(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow) {
    if (fromRow) {
        _fromValue = prv_Row(parent, sizer, _("From:"), &_fromLabel);
    }
    if (untilRow) {
        _untilValue = prv_Row(parent, sizer, _("Until:"), &_untilLabel);
    }
    if (arrowRow) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // No click handler is bound here: the buttons carry the shared ids and can be reached
        // through the getters.
        _previous = new myPropertiesButtonHalf(parent, cdz::kPreviousSubsetButtonId, _("<-"), wxDefaultPosition, 0,
                                               "wxSkinButton");
        _next =
            new myPropertiesButtonHalf(parent, cdz::kNextSubsetButtonId, _("->"), wxDefaultPosition, 0, "wxSkinButton");
        row->Add(_previous, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
        row->Add(_next, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
        sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }
}

void PlugSetDisplay::UpdateDisplay() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // The cast gives null both when no timeline is set and when it is of another type; the rows
    // then keep their present text.
    auto* timeline = dynamic_cast<PanelTimeline*>(sets->GetTimeline());
    if (timeline == nullptr) {
        return;
    }
    const SetCountRange& range = timeline->GetPlaybackRange();
    if (_fromValue != nullptr) {
        _fromValue->SetLabel(NamePosition(sets, range.GetStart()));
    }
    if (_untilValue != nullptr) {
        _untilValue->SetLabel(NamePosition(sets, range.GetEnd()));
    }
}
