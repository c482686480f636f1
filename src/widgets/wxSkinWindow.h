#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/image.h>
#include <wx/region.h>

// The base of the skinned controls: a window drawn from up to four images
// (normal, pressed or checked, mouse-over, disabled) instead of native borders.
// The images are stretched to the window (the default) or drawn at their natural
// size; a shape image makes the transparent parts of the window let clicks through.
class wxSkinWindow : public wxControl {
public:
    wxSkinWindow(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                 const wxString& name = "wxSkinWindow");
    ~wxSkinWindow() override;

    void SetNormalState(const wxImage& image);
    void SetPressedState(const wxImage& image);
    void SetOverState(const wxImage& image);
    void SetDisabledState(const wxImage& image);
    // The outline of the window: alpha below 128 (or the image's mask) is outside.
    void SetShape(const wxImage& image);
    // True (the default): images fill the window; false: drawn at their natural size.
    void SetScaleFill(bool fill);
    bool IsScaleFill() const { return _scaleFill; }
    // Keeps the label clear of the first pixels on the left (a section header's sign):
    // it is centred, but never starts before them.
    void SetLabelInset(int left) { _labelInset = left; }
    // Where the label is drawn, in client coordinates (unpressed); empty without a label.
    wxRect GetLabelRect() const;

    // Whether a point in client coordinates lies on the window's shape.
    bool IsInShape(const wxPoint& point) const;
    bool IsMouseOver() const { return _over; }
    bool IsPressed() const { return _pressed; }

    // The image the window shows now (for painting and for tests).
    const wxImage& GetShownImage() const;
    // kDisabledOn: a disabled box that is on (check boxes, radio buttons), its on look greyed.
    enum State { kNormal, kPressed, kOver, kDisabled, kDisabledOn, kStateCount };
    const wxImage& GetStateImage(State state) const;

    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return false; }
    bool HasTransparentBackground() override { return true; }

    // Bound by the constructor; subclasses that draw or click differently unbind them.
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSize(wxSizeEvent& event);

protected:
    wxSize DoGetBestSize() const override;
    // Which image stands for the window's state; subclasses with a value (check boxes) override it.
    virtual State prv_ShownState() const;
    // A click (left press and release on the shape) has happened.
    virtual void prv_OnClick() {}
    void prv_SetImage(State state, const wxImage& image);
    void prv_Paint(wxDC& dc);
    // The label's place measured in dc, which has the window's font.
    wxRect prv_LabelRect(wxDC& dc) const;


    bool _over = false;
    bool _pressed = false;

private:
    // The state whose image stands in for this one where it has none.
    State prv_Available(State state) const;
    const wxBitmap& prv_Scaled(State state) const;

    // The disabled-on look is made from the on look when first asked for.
    mutable wxImage _images[kStateCount];
    mutable wxBitmap _scaled[kStateCount];
    wxImage _shape;
    mutable wxImage _scaledShape;
    bool _scaleFill = true;
    int _labelInset = 0;
};
