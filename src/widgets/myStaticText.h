#pragma once

#include <wx/stattext.h>

// The see-through label of the skinned panels: drawn by itself at a 10-pixel font
// over the panel's background, grey when disabled, lines split at "\n" and aligned
// by the style; its mouse events go on to the parent so that dragging the panel
// works across labels.
class myStaticText : public wxStaticText {
public:
    myStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "staticText");
    ~myStaticText() override = default;

    // Sets the label and has the parent repaint behind it without erasing.
    void SetLabel(const wxString& label) override;
    bool HasTransparentBackground() override { return true; }
    // The room the label takes as this window paints it: every line, in its own font.
    wxSize GetLabelExtent() const;

    // The font of a label on a parent with the given font: the parent's at 10 pixels.
    static wxFont LabelFont(const wxFont& parentFont);
    // The label's lines as they are drawn (an empty line is a single blank) and each line's x.
    static wxArrayString SplitLines(const wxString& label);
    static int LineX(long style, int clientWidth, int lineWidth);

protected:
    // At least the painted label: the toolkit measures its own label, whose font can
    // come out smaller than the one painted, and a layout by that cuts the text off.
    wxSize DoGetBestSize() const override;
    void InheritAttributes() override;
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnErase(wxEraseEvent&) {}

private:
    // Whether the creation is over: while the toolkit makes the label, it sets the text as a plain label does.
    bool _created = false;

    wxDECLARE_EVENT_TABLE();
};
