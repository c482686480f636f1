/*
 * Maps between a value in a range and the thumb's place along a track. GetThumbRect turns the
 * value into a pixel offset for painting and hit testing, and prv_ValueAt does the reverse for the
 * mouse; both must use the same travel length, or the thumb would drift from the pointer. The
 * constructor swaps the base's paint and mouse handlers for its own, and a drag then runs from
 * press to release under mouse capture, with an event for each change of value.
 */
#include "widgets/wxSkinSlider.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>

wxSkinSlider::wxSkinSlider(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxSkinWindow(parent, id, wxEmptyString, pos, size, style, name), _min(minValue), _max(maxValue) {
    // std::clamp needs its upper bound not below the lower one; with a reversed range the max
    // makes both bounds _min, so the value becomes _min.
    _value = std::clamp(value, _min, std::max(_min, _max));
    // The base's click handling is replaced: a slider drags.
    Unbind(wxEVT_PAINT, &wxSkinWindow::OnPaint, this);
    Bind(wxEVT_PAINT, &wxSkinSlider::OnPaint, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
                             wxEVT_LEAVE_WINDOW}) {
        Unbind(type, &wxSkinWindow::OnMouse, this);
        Bind(type, &wxSkinSlider::OnSliderMouse, this);
    }
    // Handlers bound later run first, so skipping the event lets the base's OnCaptureLost still do
    // its part.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& event) {
        _dragging = false;
        event.Skip();
    });
}

void wxSkinSlider::SetValue(int value) {
    if (HasCapture()) {
        return;
    }
    const int clamped = std::clamp(value, _min, std::max(_min, _max));
    if (clamped != _value) {
        _value = clamped;
        Refresh(false);
    }
}

void wxSkinSlider::SetRange(int minValue, int maxValue) {
    _min = minValue;
    _max = maxValue;
    // Shrinking 0..100 to 0..50 with the value at 80 moves it to 50. No event is raised for this.
    _value = std::clamp(_value, _min, std::max(_min, _max));
    Refresh(false);
}

wxSize wxSkinSlider::prv_ThumbSize() const {
    const wxImage& thumb = GetStateImage(kPressed);
    const wxSize client = GetClientSize();
    if (thumb.IsOk()) {
        return thumb.GetSize();
    }
    return IsVertical() ? wxSize(client.x, 8) : wxSize(8, client.y);
}

wxRect wxSkinSlider::GetThumbRect() const {
    const wxSize client = GetClientSize();
    const wxSize thumb = prv_ThumbSize();
    const int length = IsVertical() ? client.y - thumb.y : client.x - thumb.x;
    const int span = _max - _min;
    // The thumb's start travels over the client length less the thumb. In a 110 pixel slider with
    // a 10 pixel thumb and a range of 0..50, the value 20 gives 100 * 20 / 50 = 40. An empty range
    // or no room to travel puts the thumb at the start.
    const int offset = span > 0 && length > 0 ? int(std::lround(double(length) * (_value - _min) / span)) : 0;
    if (IsVertical()) {
        return wxRect((client.x - thumb.x) / 2, offset, thumb.x, thumb.y);
    }
    return wxRect(offset, (client.y - thumb.y) / 2, thumb.x, thumb.y);
}

int wxSkinSlider::prv_ValueAt(int along) const {
    const wxSize client = GetClientSize();
    const wxSize thumb = prv_ThumbSize();
    const int length = IsVertical() ? client.y - thumb.y : client.x - thumb.x;
    if (length <= 0 || _max <= _min) {
        return _min;
    }
    // The inverse of GetThumbRect: with the same sizes, 40 gives 0.4 * 50 = 20. Positions beyond
    // either end are held to the range, since a captured mouse can report them.
    const double fraction = std::clamp(double(along) / length, 0.0, 1.0);
    return _min + int(std::lround(fraction * (_max - _min)));
}

wxSize wxSkinSlider::DoGetBestSize() const {
    const wxSize thumb = prv_ThumbSize();
    return IsVertical() ? wxSize(thumb.x, 100) : wxSize(100, thumb.y);
}

void wxSkinSlider::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    const wxImage& track = GetStateImage(kNormal);
    if (track.IsOk() && client.x > 0 && client.y > 0) {
        dc.DrawBitmap(wxBitmap(track.Scale(client.x, client.y)), 0, 0, true);
    }
    // A drag keeps the mouse-over look even when the pointer has slipped off the thumb.
    const bool active = (_over || _dragging) && GetStateImage(kOver).IsOk();
    const wxImage& thumb = active ? GetStateImage(kOver) : GetStateImage(kPressed);
    // A disabled slider shows its track without a thumb.
    if (thumb.IsOk() && IsEnabled()) {
        const wxRect at = GetThumbRect();
        dc.DrawBitmap(wxBitmap(thumb), at.x, at.y, true);
    }
}

void wxSkinSlider::OnSliderMouse(wxMouseEvent& event) {
    if (!IsEnabled()) {
        return;
    }
    const wxEventType type = event.GetEventType();
    const wxPoint p = event.GetPosition();
    const int along = IsVertical() ? p.y : p.x;
    const wxRect thumb = GetThumbRect();
    const int thumbStart = IsVertical() ? thumb.y : thumb.x;
    const int thumbLength = IsVertical() ? thumb.height : thumb.width;
    const bool wasOver = _over;
    if (type == wxEVT_LEAVE_WINDOW) {
        _over = false;
    } else if (type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW) {
        // Here _over means over the thumb, not over the window as in the base.
        _over = thumb.Contains(p);
    }
    int newValue = _value;
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        // A press beside the thumb brings the thumb's middle to the mouse.
        _grab = thumb.Contains(p) ? along - thumbStart : thumbLength / 2;
        _dragging = true;
        if (!HasCapture()) {
            CaptureMouse();
        }
        // Pressing the track at 45 with a 10 pixel thumb sets _grab to 5, so the thumb's start
        // goes to 40.
        newValue = prv_ValueAt(along - _grab);
    } else if (type == wxEVT_MOTION && _dragging && event.LeftIsDown()) {
        newValue = prv_ValueAt(along - _grab);
    } else if (type == wxEVT_LEFT_UP) {
        _dragging = false;
        if (HasCapture()) {
            ReleaseMouse();
        }
        Refresh(false);
    }
    if (newValue != _value) {
        // The value is stored and painted before the event goes out, so a handler reads the new
        // position and a slow one does not hold back the thumb.
        _value = newValue;
        Refresh(false);
        Update();
        wxCommandEvent slid(wxEVT_SLIDER, GetId());
        slid.SetEventObject(this);
        slid.SetInt(_value);
        ProcessWindowEvent(slid);
    } else if (wasOver != _over) {
        Refresh(false);
    }
}
