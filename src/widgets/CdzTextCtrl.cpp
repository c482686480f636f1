#include "widgets/CdzTextCtrl.h"

#include <wx/settings.h>

#include <cstdlib>

// clang-format off
wxBEGIN_EVENT_TABLE(CdzTextCtrl, wxTextCtrl)
    EVT_SET_FOCUS(CdzTextCtrl::OnSetFocus)
    EVT_LEFT_DOWN(CdzTextCtrl::OnLeftDown)
    EVT_LEFT_DCLICK(CdzTextCtrl::OnLeftDoubleClick)
wxEND_EVENT_TABLE()
// clang-format on

CdzTextCtrl::CdzTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name) {}

void CdzTextCtrl::OnSetFocus(wxFocusEvent& event) {
    SetSelection(-1, -1);
    event.Skip();
}

void CdzTextCtrl::OnLeftDoubleClick(wxMouseEvent& event) {
    // The toolkit's own double click selects a word: in a number, part of it.
    if (_numberField && HasFocus()) {
        SetSelection(-1, -1);
        return;
    }
    event.Skip();
}

int CdzTextCtrl::prv_CountClick(const wxMouseEvent& event) {
    int interval = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this);
    if (interval <= 0) {
        interval = 400;
    }
    int slackX = wxSystemSettings::GetMetric(wxSYS_DCLICK_X, this);
    int slackY = wxSystemSettings::GetMetric(wxSYS_DCLICK_Y, this);
    slackX = slackX > 0 ? slackX : 4;
    slackY = slackY > 0 ? slackY : 4;
    const long long now = event.GetTimestamp();
    const wxPoint at = event.GetPosition();
    // A press made by the program itself carries no time: it starts no series.
    const bool series = now > 0 && _clicks > 0 && now >= _lastPressTime && now - _lastPressTime <= interval &&
                        std::abs(at.x - _lastPressPoint.x) <= slackX && std::abs(at.y - _lastPressPoint.y) <= slackY;
    _clicks = series ? _clicks + 1 : 1;
    _lastPressTime = now;
    _lastPressPoint = at;
    return _clicks;
}

void CdzTextCtrl::OnLeftDown(wxMouseEvent& event) {
    const int clicks = prv_CountClick(event);
    if (!HasFocus()) {
        // Not skipped: the first click must neither move the caret nor clear the selection.
        SetFocus();
        SetSelection(-1, -1);
        return;
    }
    if (clicks >= 3 || (clicks == 2 && _numberField)) {
        // Not skipped either: the toolkit would take this press for a word's double click.
        SetSelection(-1, -1);
        return;
    }
    event.Skip();
}
