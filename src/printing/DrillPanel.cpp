#include "printing/DrillPanel.h"

#include "sets/DrillSetListSingleton.h"

#include <cmath>

DrillPanel::DrillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {
    DrillListener::Add(this);
    DrillPage::Set(this);
}

DrillPanel::~DrillPanel() {
    DrillListener::Remove(this);
    if (&DrillPage::Get() == this) {
        DrillPage::Set(nullptr);
    }
}

void DrillPanel::SetDrillSet(int set) { _drillSet = DrillSetListSingleton::GetInstance()->GetDrillSetAt(set); }

wxPoint DrillPanel::FieldToScreenPoint(float x, float y) const {
    const wxPoint page = FieldToPagePoint(x, y);
    return wxPoint(int(std::lround(page.x * _scale)) + _pan.x, int(std::lround(page.y * _scale)) + _pan.y);
}

wxSize DrillPanel::PageToPixels(float width, float height) const {
    return wxSize(int(std::lround(width * 100.0 * _scale)), int(std::lround(height * 100.0 * _scale)));
}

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
