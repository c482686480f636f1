#include "tools/PlugSetDisplay.h"

#include "app/DrillFrame.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"
#include "tools/myPropertiesButtonHalf.h"
#include "tools/myStaticText.h"

#include <wx/sizer.h>

namespace {

wxString PositionText(const SetCountPosition& position) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    wxString text = _("Set ") + sets->GetSetSubsetLabel(position.set, 0);
    if (position.subset > 0) {
        text += sets->GetSubsetLabel(position.set, position.subset, true);
    }
    return text;
}

}  // namespace

PlugSetDisplay::PlugSetDisplay(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow) {
    Build(parent, sizer, fromRow, untilRow, arrowRow);
}

void PlugSetDisplay::Build(wxWindow* parent, wxSizer* sizer, bool fromRow, bool untilRow, bool arrowRow) {
    auto row = [parent, sizer](const wxString& caption, myStaticText** label, myStaticText** value) {
        *label = new myStaticText(parent, wxID_ANY, caption);
        sizer->Add(*label, 0, wxRIGHT | wxTOP | wxBOTTOM | wxLEFT, 5);
        *value = new myStaticText(parent, wxID_ANY, _("Set: x  Subet: y"), wxDefaultPosition, wxSize(145, -1),
                                  wxALIGN_CENTER_HORIZONTAL | wxST_NO_AUTORESIZE);
        sizer->Add(*value, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    };
    if (fromRow) {
        row(_("From:"), &_fromLabel, &_fromValue);
    }
    if (untilRow) {
        row(_("Until:"), &_untilLabel, &_untilValue);
    }
    if (arrowRow) {
        auto* arrows = new wxBoxSizer(wxHORIZONTAL);
        _previousButton = new myPropertiesButtonHalf(parent, 1014, _("<-"));
        _nextButton = new myPropertiesButtonHalf(parent, 1013, _("->"));
        arrows->Add(_previousButton, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
        arrows->Add(_nextButton, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
        sizer->Add(arrows, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }
}

void PlugSetDisplay::UpdateDisplay() {
    DrillFrame* frame = GetDrillFrame();
    PanelTimeline* timeline = frame != nullptr ? frame->GetPanelTimeline() : nullptr;
    if (timeline == nullptr) {
        return;
    }
    const SetCountRange& range = timeline->GetPlaybackRange();
    if (_fromValue != nullptr) {
        _fromValue->SetLabel(PositionText(range.GetStart()));
    }
    if (_untilValue != nullptr) {
        _untilValue->SetLabel(PositionText(range.GetEnd()));
    }
}
