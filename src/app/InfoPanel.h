#pragma once

#include "foundation/DrillListener.h"
#include "widgets/ToolPanel.h"

#include <wx/bitmap.h>

#include <map>

class wxStaticText;

// The small pane "Information": the mouse position on the field, the selection's
// size and largest step, the handle angle or scale, the playback time with the
// tempo and the current set with its count. The set list writes the texts.
class InfoPanel : public ToolPanel, public DrillListener {
public:
    explicit InfoPanel(wxWindow* parent);
    ~InfoPanel() override;

    void OnPaint(wxPaintEvent& event) override;
    void OnReadoutChanged(Readout readout, const wxString& text) override;
    // The text of a read-out as shown (tests and the screenshot check it).
    wxString GetReadoutText(Readout readout) const;
    // True while the read-out still shows the label it was made with (nothing has written it).
    bool ShowsFirstLabel(Readout readout) const;
    // The dark box behind the time and set read-outs, in the panel's coordinates.
    wxRect GetTimeBox() const;

private:
    // The room kept clear on each side of the time box, and the smallest font its texts take.
    static constexpr int kTimeBoxMargin = 4;
    static constexpr int kSmallestTimeBoxPixels = 7;

    // The box's font, or a smaller one where the text would pass the box.
    void prv_FitToTimeBox(wxStaticText* text);

    wxBitmap _timeBackground;
    wxFont _timeBoxFont;
    std::map<Readout, wxStaticText*> _readouts;
    std::map<Readout, wxString> _firstLabels;
};
