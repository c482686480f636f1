/*
 * Builds two dialogs of static text with a Close button: one presents the product and its
 * libraries, the other thanks the translators. Each constructor adds its controls to a vertical
 * sizer in reading order, then lays out and centres the window. Both close through EndDialog with
 * wxID_OK. The first also holds a picture that its paint handler stretches over the client area.
 */
#include "dialogs/DialogAbout.h"

#include "view/FrameAccess.h"
#include "widgets/DialogEnd.h"
#include "widgets/PictureFile.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myStaticText.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statline.h>

// Only the tagline goes through translation; the name stays the same in every language.
// DialogCredits uses this title too.
wxString DialogAbout::ProductTitle() { return wxString("Cadenzia") + " " + _("Drill Design for Marching Bands"); }

DialogAbout::DialogAbout(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Makes the control but does not place it: a text shows in the layout only once it is added to
    // the sizer. The dialog is its parent and so destroys it.
    auto text = [&](const wxString& label) {
        return new myStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    };
    // There may be no frame, or one with an empty version; either way the fixed number in the
    // version line below is shown.
    const FrameAccess* frame = FrameAccess::Get();
    const wxString version = frame != nullptr ? frame->GetProgramVersion() : wxString();
    _textTitle = text(ProductTitle());
    _textPresentedBy = text(_("Presented by Tarn Software"));
    _textVersion = text(wxString("Version ") + (!version.empty() ? version : wxString("2.0.02")));
    _textVisit = text(_("Visit us online at:"));
    _textWebAddress = text(kWebAddress);
    sizer->Add(_textTitle, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    sizer->Add(_textPresentedBy, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    // This spacer and the one after the version both have proportion 1, so they share the spare
    // height equally and the version floats between the title and the address.
    sizer->Add(0, 0, 1, wxEXPAND);
    sizer->Add(_textVersion, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    sizer->Add(0, 0, 1, wxEXPAND);
    sizer->Add(_textVisit, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    sizer->Add(_textWebAddress, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    sizer->Add(text(_("Cadenzia uses the following open source libraries:")), 0, wxALL, 2);
    // The libraries this program is built on (its skinned controls are its own).
    sizer->Add(text(_("wxWidgets, Cal3D, Boost, cairo, Pango, GStreamer, libcurl and nlohmann/json")), 0, wxALL, 2);
    _buttonClose = new myPropertiesButton(this, wxID_ANY, _("Close"), wxDefaultPosition, 0, "wxSkinButton");
    sizer->Add(_buttonClose, 0, wxALL, 2);
    _background = cdz::misc::ReadBitmap("bitmaps/Interface/AboutBG.gif", wxBITMAP_TYPE_GIF);
    SetSizer(sizer);
    Layout();
    Centre(wxBOTH);
    Bind(wxEVT_PAINT, &DialogAbout::OnPaint, this);
    _buttonClose->Bind(wxEVT_BUTTON, &DialogAbout::OnButtonClose, this);
}

// The button can still be used here: child windows are destroyed by the base class destructor,
// which runs after this body. The arguments must match those of Bind, or nothing is unbound.
DialogAbout::~DialogAbout() {
    Unbind(wxEVT_PAINT, &DialogAbout::OnPaint, this);
    _buttonClose->Unbind(wxEVT_BUTTON, &DialogAbout::OnButtonClose, this);
}

void DialogAbout::OnButtonClose(wxCommandEvent&) { cdz::misc::EndDialog(this, wxID_OK); }

void DialogAbout::OnPaint(wxPaintEvent&) {
    // Made before the early return because a paint handler must create a wxPaintDC even when it
    // draws nothing; otherwise some platforms go on sending paint events.
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    // Scale needs a width and height above zero, which a collapsed window does not have.
    if (!_background.IsOk() || client.x <= 0 || client.y <= 0) {
        return;
    }
    // Scaled afresh on every paint, so the picture always fills the dialog.
    const wxImage scaled = _background.ConvertToImage().Scale(client.x, client.y, wxIMAGE_QUALITY_NORMAL);
    dc.DrawBitmap(wxBitmap(scaled), 0, 0, false);
}

DialogCredits::DialogCredits(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto text = [&](const wxString& label) {
        return new myStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    };
    // Adds a rule at the point where it is called, so its calls have to stand between the sections
    // they part.
    auto line = [&] {
        sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"), 0,
                   wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    };
    _textTitle = text(DialogAbout::ProductTitle());
    _textTranslators = text(_("Translators"));
    sizer->Add(_textTitle, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    sizer->Add(_textTranslators, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    line();
    sizer->Add(text(_("Listed below are the translators who participated in the Dutch version of this software: ")), 0,
               wxALL, 5);
    sizer->Add(text(_("Anke de Vries (anke@cadenzia.app) - Translator -\n - Cadenzia Software, Utrecht")), 0, wxALL, 5);
    line();
    sizer->Add(text(_("Listed below are the translators who participated in the Chinese version of this software:")), 0,
               wxALL, 5);
    // Put together from pieces, so the name and address stay as written while the role, the
    // company and the city are translated one by one. The other entries are translated as one
    // string.
    sizer->Add(text(wxString("Li Wei (liwei@cadenzia.app) - ") + _("Translator") + " -\n - " + _("Cadenzia Software") +
                    ", " + _("Shanghai")),
               0, wxALL, 5);
    line();
    sizer->Add(text(_("Listed below are the translators who participated in the Spanish version of this software:")), 0,
               wxALL, 5);
    sizer->Add(text(_("Lucia Ortega (lucia@cadenzia.app) - Translator -\n - Cadenzia Software, Sevilla")), 0, wxALL, 5);
    sizer->Add(text(_("Mateo Ruiz (mateo@cadenzia.app) - Proofreader -\n - Cadenzia Software, Madrid")), 0, wxALL, 5);
    line();
    // Takes up the spare height, which keeps the button at the bottom edge.
    sizer->Add(0, 0, 1, wxEXPAND);
    _buttonClose = new myPropertiesButton(this, wxID_ANY, _("Close"), wxDefaultPosition, 0, "wxSkinButton");
    sizer->Add(_buttonClose, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);
    Layout();
    Centre(wxBOTH);
    _buttonClose->Bind(wxEVT_BUTTON, &DialogCredits::OnButtonClose, this);
}

// As in DialogAbout, the button outlives this body, so it can still be unbound.
DialogCredits::~DialogCredits() { _buttonClose->Unbind(wxEVT_BUTTON, &DialogCredits::OnButtonClose, this); }

void DialogCredits::OnButtonClose(wxCommandEvent&) { cdz::misc::EndDialog(this, wxID_OK); }
