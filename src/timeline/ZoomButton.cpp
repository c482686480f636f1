/*
 * Turns mouse presses on the button into signed zoom steps. The panel is asked for its view on
 * each press, so a press while there is none zooms nothing but still reaches the button.
 */
#include "timeline/ZoomButton.h"

#include "timeline/PanelTimeline.h"
#include "timeline/Timeline.h"

ZoomButton::ZoomButton(PanelTimeline* panel, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name)
    : wxBitmapButton(panel, id, bitmap, pos, size, style, wxDefaultValidator, name), _panel(panel) {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { prv_Zoom(event, 6.0f); });
    // The second press of a quick pair arrives as a double click, not a down event; without this
    // binding fast clicking would lose steps.
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { prv_Zoom(event, 6.0f); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) { prv_Zoom(event, -6.0f); });
    Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& event) { prv_Zoom(event, -6.0f); });
}

void ZoomButton::prv_Zoom(wxMouseEvent& event, float steps) {
    if (Timeline* view = _panel->GetTimelineView()) {
        view->ZoomAtCentre(steps);
    }
    // The button still shows the press as usual.
    event.Skip();
}
