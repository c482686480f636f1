#include "printing/DrillPanel.h"

#include "printing/PageTextBoxControl.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/DrillTextCtrlObj.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

DrillPanel::DrillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {
    DrillListener::Add(this);
    DrillPage::Set(this);
}

DrillPanel::~DrillPanel() {
    // The editors outlive this body (the base destroys the children): let go of them first.
    for (const auto& control : _textBoxControls) {
        control->GetControl()->Unbind(wxEVT_DESTROY, &DrillPanel::OnTextBoxControlDestroyed, this);
    }
    _textBoxControls.clear();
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

void DrillPanel::OnCreateTextBoxControl(DrillTextCtrlObj& box) {
    const wxRect& rect = box.GetRect();
    auto* text = new wxTextCtrl(this, kTextBoxControlId, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                                wxBORDER_SIMPLE | wxTE_RICH | wxTE_MULTILINE | wxTE_NO_VSCROLL, wxDefaultValidator,
                                wxTextCtrlNameStr);
    text->Bind(wxEVT_DESTROY, &DrillPanel::OnTextBoxControlDestroyed, this);
    auto control = std::make_shared<PageTextBoxControl>(text);
    _textBoxControls.push_back(control);
    box.LinkControl(control);
    // Shown when the page lays its text boxes out.
    text->Hide();
}

void DrillPanel::OnTextBoxControlDestroyed(wxWindowDestroyEvent& event) {
    const wxObject* gone = event.GetEventObject();
    std::erase_if(_textBoxControls, [gone](const auto& control) { return control->GetControl() == gone; });
    event.Skip();
}
