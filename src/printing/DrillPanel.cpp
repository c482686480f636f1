#include "printing/DrillPanel.h"

#include "sets/DrillSetListSingleton.h"

DrillPanel::DrillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {
    DrillListener::Add(this);
}

DrillPanel::~DrillPanel() { DrillListener::Remove(this); }

void DrillPanel::SetDrillSet(int set) { _drillSet = DrillSetListSingleton::GetInstance()->GetDrillSetAt(set); }

void DrillPanel::CenterPage() {
    SetRedraw(true);
    Refresh(true, nullptr);
}

void DrillPanel::OnCurrentSetChanged(int set) {
    SetDrillSet(set);
    SetRedraw(true);
}

void DrillPanel::OnDrillPageRefresh() {
    Refresh(true, nullptr);
    Update();
}
