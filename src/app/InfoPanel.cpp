/*
 * Shows a column of text read-outs and, below a background picture, the time and set texts. The
 * constructor creates the labels and maps each Readout to its label, then registers as a listener;
 * from there on the texts arrive through OnReadoutChanged. The time and set labels stand at fixed
 * points inside the rectangle from GetTimeBox, which also places the picture, and their font is
 * refitted at each new text. The destructor ends the registration.
 */
#include "app/InfoPanel.h"

#include "view/PixelHeightFont.h"
#include "widgets/PictureFile.h"
#include "widgets/myStaticText.h"

#include <wx/dcbuffer.h>
#include <wx/filefn.h>
#include <wx/sizer.h>

InfoPanel::InfoPanel(wxWindow* parent) : ToolPanel(parent, false) {
    // Has to be read before GetTimeBox is called below, since the box takes its size from this
    // bitmap.
    _timeBackground = cdz::misc::ReadBitmap("bitmaps/Interface/TimePanelBKG.bmp", wxBITMAP_TYPE_BMP);
    // The two position labels do not resize themselves, so the trailing spaces reserve room for
    // the numbers written later.
    const wxString padding = "          ";
    auto* horizontal = new myStaticText(this, wxID_ANY, _("Horz Position") + padding, wxDefaultPosition,
                                        wxDefaultSize, wxST_NO_AUTORESIZE, "staticText");
    auto* vertical = new myStaticText(this, wxID_ANY, _("Vert Position") + padding, wxDefaultPosition, wxDefaultSize,
                                      wxST_NO_AUTORESIZE, "staticText");
    auto* selected = new myStaticText(this, wxID_ANY, _("# Selected: "), wxDefaultPosition, wxDefaultSize, 0,
                                      "staticText");
    auto* largest = new myStaticText(this, wxID_ANY, _("Largest Step: "), wxDefaultPosition, wxDefaultSize, 0,
                                     "staticText");
    auto* scale = new myStaticText(this, wxID_ANY, _("Angle: 0"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT,
                                   _("rotateAndExpandTxt"));
    // The time and the set stand centred in the dark box, as wide as it less a margin on
    // each side; a longer text is drawn smaller (prv_FitToTimeBox).
    const wxRect box = GetTimeBox();
    // With the fallback box of 140 pixels this leaves 140 - 2 * 4 = 132 for the text.
    const int boxTextWidth = box.width - 2 * kTimeBoxMargin;
    auto* tempo = new myStaticText(this, wxID_ANY, wxString("00:00:00     ") + _("Tempo:") + "0",
                                   wxPoint(box.x + kTimeBoxMargin, 77), wxSize(boxTextWidth, -1),
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, _("tempoTxt"));
    auto* set = new myStaticText(this, wxID_ANY, _("Set:") + " 1           " + _("Count:") + " 0",
                                 wxPoint(box.x + kTimeBoxMargin, 92), wxSize(boxTextWidth, 32),
                                 wxALIGN_CENTRE | wxST_NO_AUTORESIZE, _("setTxt"));
    // The bold font is kept as the full size that prv_FitToTimeBox measures with and returns to,
    // so it must be complete before the loop calls that method.
    _timeBoxFont = tempo->GetFont();
    _timeBoxFont.SetWeight(wxFONTWEIGHT_BOLD);
    for (myStaticText* text : {tempo, set}) {
        text->SetForegroundColour(wxColour(255, 255, 255));
        text->SetFont(_timeBoxFont);
        prv_FitToTimeBox(text);
    }
    _readouts = {{Readout::PositionX, horizontal}, {Readout::PositionY, vertical}, {Readout::SelectedCount, selected},
                 {Readout::LargestStep, largest},  {Readout::Scale, scale},        {Readout::Tempo, tempo},
                 {Readout::Set, set}};

    // Taken before the panel listens for changes, so these are the texts the labels were made
    // with.
    for (const auto& [readout, text] : _readouts) _firstLabels[readout] = text->GetLabel();
    auto* position = new wxBoxSizer(wxVERTICAL);
    position->Add(horizontal, 0, wxEXPAND);
    position->Add(vertical, 0, wxEXPAND);
    // The tempo and set labels are left out of the sizer on purpose: they keep the positions given
    // above, over the picture.
    _contentSizer->Add(selected, 0, wxALL, 1);
    _contentSizer->Add(largest, 0, wxBOTTOM, 1);
    _contentSizer->Add(position, 0, wxALIGN_LEFT);
    _contentSizer->Add(scale, 0, wxALL, 1);
    AddSectionsToSizer();
    // Comes last, when the map is filled and the labels exist, so that a change reported from now
    // on finds its label.
    DrillListener::Add(this);
}

// Takes the panel off the listener list, so that no read-out is sent to a destroyed window.
InfoPanel::~InfoPanel() { DrillListener::Remove(this); }

// A read-out without a label here is ignored. PositionY is the one that also repaints the panel,
// without erasing it first.
void InfoPanel::OnReadoutChanged(Readout readout, const wxString& text) {
    auto found = _readouts.find(readout);
    if (found == _readouts.end()) {
        return;
    }
    found->second->SetLabel(text);
    if (readout == Readout::Tempo || readout == Readout::Set) {
        prv_FitToTimeBox(found->second);
    }
    if (readout == Readout::PositionY) {
        Refresh(false);
    }
}

wxString InfoPanel::GetReadoutText(Readout readout) const {
    auto found = _readouts.find(readout);
    return found == _readouts.end() ? wxString() : found->second->GetLabel();
}

// Compares texts and keeps no flag, so a write of the very same text still counts as the first
// label. An unknown read-out gives false.
bool InfoPanel::ShowsFirstLabel(Readout readout) const {
    auto found = _firstLabels.find(readout);
    return found != _firstLabels.end() && GetReadoutText(readout) == found->second;
}

wxRect InfoPanel::GetTimeBox() const {
    // Without the picture a box of 140 by 52 keeps the labels' layout working.
    return wxRect(wxPoint(5, 75), _timeBackground.IsOk() ? _timeBackground.GetSize() : wxSize(140, 52));
}

void InfoPanel::prv_FitToTimeBox(wxStaticText* text) {
    // Playback writes the time at every count: one measurement at the box's own font (by
    // the window, a device context costs several times more), and a smaller font looked
    // for only when the text is too long for it.
    const int room = text->GetClientSize().x;
    auto width = [text](const wxFont& font) {
        int x = 0, y = 0;
        text->GetTextExtent(text->GetLabel(), &x, &y, nullptr, nullptr, &font);
        return x;
    };
    const bool fits = width(_timeBoxFont) <= room;
    // The full-size font is put back first, so a short text that follows a long one grows again.
    // Comparing before setting spares the label a needless font change at each count.
    if (text->GetFont() != _timeBoxFont) {
        text->SetFont(_timeBoxFont);
    }
    if (!fits) {
        // The test measures with the label's own current font, not with _timeBoxFont, so each
        // smaller size is judged by its own width.
        cdz::view::ShrinkFontUntil(*text, _timeBoxFont, text->GetCharHeight(), kSmallestTimeBoxPixels,
                                   [&] { return width(text->GetFont()) <= room; });
    }
}

void InfoPanel::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    PaintBackground(dc);
    if (_timeBackground.IsOk()) {
        // Drawn at the position GetTimeBox gives, the same origin the two labels were placed from.
        dc.DrawBitmap(_timeBackground, GetTimeBox().GetPosition(), false);
    }
}
