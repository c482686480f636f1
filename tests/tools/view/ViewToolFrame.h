#pragma once

#include "ManualClock.h"
#include "tools/performers/PerformerToolFrame.h"
#include "view/CameraGlide.h"

#include <wx/choice.h>

namespace cdz::test {

// The frame of the performer tools with the program's clock in the test's hand,
// so that camera moves can be watched frame by frame.
class ViewToolFrame : public PerformerToolFrame {
protected:
    Camera* TheCamera() const { return Gui::Instance()->GetCamera(); }
    void Paint() const { Canvas()->display(); }
    // Frames until the camera's move has arrived.
    void Arrive() {
        _clock.Advance(CameraGlide::kDurationMs + 1);
        Paint();
        Paint();
    }
    static void Check(wxWindow* box, bool checked) {
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(checked ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }
    static void Choose(wxChoice* choice, int index) {
        choice->SetSelection(index);
        wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
        pick.SetEventObject(choice);
        pick.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(pick);
    }
    static wxWindow* ById(wxWindow* panel, int id) {
        for (wxWindow* child : panel->GetChildren()) {
            if (child->GetId() == id) return child;
        }
        return nullptr;
    }

    ManualClock _clock;
};

}  // namespace cdz::test
