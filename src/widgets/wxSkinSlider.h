#pragma once

#include "widgets/wxSkinWindow.h"

#include <wx/slider.h>

// A skinned slider (wxSL_HORIZONTAL or wxSL_VERTICAL): the normal image is the
// track, stretched along the slider; the pressed image is the thumb and the
// mouse-over image the thumb while it is under the mouse or dragged, both at their
// natural size. Dragging the thumb (or pressing the track, which moves the thumb
// there) raises wxEVT_SLIDER with the position as the event's integer. A
// programmatic position is ignored while the slider holds the mouse.
class wxSkinSlider : public wxSkinWindow {
public:
    wxSkinSlider(wxWindow* parent, wxWindowID id, int value = 0, int minValue = 0, int maxValue = 100,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxSL_HORIZONTAL, const wxString& name = "wxSkinSlider");
    ~wxSkinSlider() override = default;

    int GetValue() const { return _value; }
    void SetValue(int value);
    void SetRange(int minValue, int maxValue);
    int GetMin() const { return _min; }
    int GetMax() const { return _max; }
    bool IsVertical() const { return HasFlag(wxSL_VERTICAL); }
    // The thumb's rectangle in client coordinates.
    wxRect GetThumbRect() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSliderMouse(wxMouseEvent& event);
    int prv_ValueAt(int along) const;
    wxSize prv_ThumbSize() const;

    int _value = 0;
    int _min = 0;
    int _max = 100;
    int _grab = 0;  // where within the thumb it was taken, along the slider
    bool _dragging = false;
};
