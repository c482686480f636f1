/*
 * Shows the program's display options as check boxes and radio buttons and writes each change
 * straight to the global settings. The settings hold the state: a handler stores the new value,
 * then prv_RefreshAfterChange sets all the controls from the settings again and has the frame
 * redraw its views. The options for the 2D and 3D views are built by the same code and kept in
 * arrays whose first index is the view, 0 for 2D and 1 for 3D. The second index ties together a
 * control's caption, its setting and, for the radio buttons, its id.
 */
#include "tools/view/ToolDOPanel.h"

#include "view/FrameAccess.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/myStaticText.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace {

// The position is the index into _enable, so the order must follow the enum that UpdateToolDisplay
// uses, as well as the handler table in prv_ConnectControls. The texts are only marked here and
// are translated when the controls are made, since a static table is filled before a language is
// chosen.
const char* const kEnableCaptions[ToolDOPanel::kEnableCount] = {
    wxTRANSLATE("Animation"), wxTRANSLATE("Canvas Textures"), wxTRANSLATE("Performer Textures"),
    wxTRANSLATE("Flag Textures"), wxTRANSLATE("Prop Textures")};
// The order must match the layer numbers in GetLayer and prv_SetLayer, or a box would show and
// change another layer's setting.
const char* const kLayerCaptions[ToolDOPanel::kLayerCount] = {
    wxTRANSLATE("Grid"),     wxTRANSLATE("Groups"),   wxTRANSLATE("Labels"),    wxTRANSLATE("Forms"),
    wxTRANSLATE("Paths From"), wxTRANSLATE("Paths To"), wxTRANSLATE("All Paths"), wxTRANSLATE("Scenery (Stands)")};

// A group: its caption, then a centred column of controls.
class OptionGroup {
public:
    // The section's sizer owns the column once it is added, so the OptionGroup itself can be a
    // short-lived local.
    OptionGroup(wxWindow* panel, wxBoxSizer* section, const wxString& caption) {
        section->Add(new myStaticText(panel, wxID_ANY, caption), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
        _column = new wxBoxSizer(wxVERTICAL);
        section->Add(_column, 0, wxALIGN_CENTER_HORIZONTAL);
    }
    template <class Control>
    Control* Add(Control* control) {
        // Only the first control gets a border on top. The others rely on the bottom border of the
        // one above, which keeps the gap at 5 instead of 10.
        _column->Add(control, 0, _column->GetItemCount() == 0 ? wxALL : (wxLEFT | wxRIGHT | wxBOTTOM), 5);
        return control;
    }

private:
    wxBoxSizer* _column;
};

// Reads what prv_SetLayer writes; the two switches must be changed together.
bool GetLayer(const DisplaySettings& view, int layer) {
    switch (layer) {
        case ToolDOPanel::kGrid: return view.IsShowGrid();
        case ToolDOPanel::kGroups: return view.IsShowGroups();
        case ToolDOPanel::kLabels: return view.IsShowLabels();
        case ToolDOPanel::kForms: return view.IsShowForms();
        case ToolDOPanel::kPathsFrom: return view.IsShowPathsFrom();
        case ToolDOPanel::kPathsTo: return view.IsShowPathsTo();
        case ToolDOPanel::kAllPaths: return view.IsShowAllPaths();
        // Scenery has no case of its own, so a new layer without a case would show the scenery
        // setting.
        default: return view.IsShowScenery();
    }
}

}  // namespace

// The controls are made first, then filled from the settings, and connected last, because
// prv_ConnectControls goes through all of their pointers.
ToolDOPanel::ToolDOPanel(wxWindow* parent) : ToolPanel(parent, true) {
    _settings = GlobalSettings::Instance();
    CreateSection0(_("Performance"));
    CreateSection1(_("2D View Config"));
    CreateSection2(_("3D View Config"));

    OptionGroup enable(this, GetSectionSizer(0), _("Enable:"));
    for (int i = 0; i < kEnableCount; ++i) {
        _enable[i] = enable.Add(new mySkinCheckBox(this, wxID_ANY, wxGetTranslation(kEnableCaptions[i])));
    }
    OptionGroup scenery(this, GetSectionSizer(0), _("Display Stands or Stadium:"));
    // wxRB_GROUP starts a new group, and the buttons made after it without the flag join it. The
    // order of creation therefore decides which buttons exclude each other.
    _stands = scenery.Add(new mySkinRadioButton(this, kIdStands, _("Stands"), wxDefaultPosition, wxDefaultSize,
                                                wxRB_GROUP));
    _stadium = scenery.Add(new mySkinRadioButton(this, kIdStadium, _("Stadium")));
    // Section 0 holds the general options, so view 0 goes into section 1 and view 1 into section
    // 2.
    prv_BuildViewSection(0, GetSectionSizer(1));
    prv_BuildViewSection(1, GetSectionSizer(2));

    AddSectionsToSizer();
    Layout();
    UpdateToolDisplay();

    prv_ConnectControls(true);
}

ToolDOPanel::~ToolDOPanel() { prv_ConnectControls(false); }

// Connects every control to its handler, or takes them off again.
void ToolDOPanel::prv_ConnectControls(bool connect) {
    // The control's type is left open because check boxes and radio buttons both pass through
    // here. Disconnect finds an entry only by the same event type, handler and sink that Connect
    // was given, which is why both calls share one place.
    const auto link = [this, connect](auto* control, wxEventType type, wxObjectEventFunction handler) {
        if (connect) {
            control->Connect(type, handler, nullptr, this);
        } else {
            control->Disconnect(type, handler, nullptr, this);
        }
    };
    // Same order as _enable; with two entries swapped, a box would write the other one's setting.
    const wxObjectEventFunction checks[kEnableCount] = {
        wxCommandEventHandler(ToolDOPanel::OnCheckBoxAnimation),
        wxCommandEventHandler(ToolDOPanel::OnCheckBoxCanvasTextures),
        wxCommandEventHandler(ToolDOPanel::OnCheckBoxPerformerTextures),
        wxCommandEventHandler(ToolDOPanel::OnCheckBoxFlagTextures),
        wxCommandEventHandler(ToolDOPanel::OnCheckBoxPropTextures)};
    for (int i = 0; i < kEnableCount; ++i) {
        link(_enable[i], wxEVT_CHECKBOX, checks[i]);
    }
    // One handler is enough for both buttons, as their ids tell them apart.
    for (mySkinRadioButton* radio : {_stands, _stadium}) {
        link(radio, wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolDOPanel::OnRadioSceneryType));
    }
    // Both views use the same radio button ids, so an id alone cannot tell the view. That is why
    // style and canvas have a handler for each view.
    for (int view = 0; view < 2; ++view) {
        for (mySkinRadioButton* radio : _style[view]) {
            link(radio, wxEVT_RADIOBUTTON,
                 view == 0 ? wxCommandEventHandler(ToolDOPanel::OnRadioPerformerStyle2D)
                           : wxCommandEventHandler(ToolDOPanel::OnRadioPerformerStyle3D));
        }
        for (mySkinRadioButton* radio : _canvas[view]) {
            link(radio, wxEVT_RADIOBUTTON,
                 view == 0 ? wxCommandEventHandler(ToolDOPanel::OnRadioCanvasTexture2D)
                           : wxCommandEventHandler(ToolDOPanel::OnRadioCanvasTexture3D));
        }
        // The layer boxes of both views share one handler, which finds the view and the layer by
        // searching for the box.
        for (mySkinCheckBox* box : _layers[view]) {
            link(box, wxEVT_CHECKBOX, wxCommandEventHandler(ToolDOPanel::OnCheckBoxLayer));
        }
    }
}

void ToolDOPanel::prv_BuildViewSection(int view, wxBoxSizer* section) {
    OptionGroup style(this, section, _("Performer Style:"));
    // The settings store these ids, and UpdateToolDisplay compares them with kIdStyleFull + i, so
    // the ids must be consecutive and in the order of this array. The canvas buttons below follow
    // the same rule from kIdCanvasField.
    _style[view][0] = style.Add(new mySkinRadioButton(this, kIdStyleFull, _("Full Performer"), wxDefaultPosition,
                                                      wxDefaultSize, wxRB_GROUP));
    _style[view][1] = style.Add(new mySkinRadioButton(this, kIdStyleSimple, _("Simple 3D")));
    _style[view][2] = style.Add(new mySkinRadioButton(this, kIdStyleMarquee, _("2D Marquee")));
    OptionGroup canvas(this, section, _("Canvas Texture:"));
    _canvas[view][0] = canvas.Add(new mySkinRadioButton(this, kIdCanvasField, _("Field / Floor"), wxDefaultPosition,
                                                        wxDefaultSize, wxRB_GROUP));
    _canvas[view][1] = canvas.Add(new mySkinRadioButton(this, kIdCanvasPaper, _("Paper")));
    OptionGroup display(this, section, _("Display:"));
    for (int layer = 0; layer < kLayerCount; ++layer) {
        _layers[view][layer] = display.Add(new mySkinCheckBox(this, wxID_ANY, wxGetTranslation(kLayerCaptions[layer])));
    }
}

void ToolDOPanel::UpdateToolDisplay() {
    // Holds back repainting until the method returns, so the many SetValue calls do not flicker
    // one by one.
    wxWindowUpdateLocker freeze(this);
    _enable[kAnimation]->SetValue(_settings->IsAnimationEnabled());
    _enable[kCanvasTextures]->SetValue(_settings->IsCanvasTexturesEnabled());
    _enable[kPerformerTextures]->SetValue(_settings->IsPerformerTexturesEnabled());
    _enable[kFlagTextures]->SetValue(_settings->IsFlagTexturesEnabled());
    _enable[kPropTextures]->SetValue(_settings->IsPropTexturesEnabled());
    prv_UpdateSceneryRadios();
    for (int view = 0; view < 2; ++view) {
        const DisplaySettings& settings = _settings->GetDisplaySettings(view);
        for (int i = 0; i < 3; ++i) {
            // Sets one button true and the others false: a stored style of kIdStyleFull + 2
            // matches only i = 2, the "2D Marquee" button.
            _style[view][i]->SetValue(settings.GetPerformerStyle() == kIdStyleFull + i);
        }
        for (int i = 0; i < 2; ++i) {
            _canvas[view][i]->SetValue(settings.GetCanvasTextureType() == kIdCanvasField + i);
        }
        for (int layer = 0; layer < kLayerCount; ++layer) {
            _layers[view][layer]->SetValue(GetLayer(settings, layer));
        }
    }
    Refresh(false);
    Update();
}

// Type 1 selects Stands and any other value Stadium. OnRadioSceneryType stores the id of the
// clicked button, so this test relies on kIdStands being 1.
void ToolDOPanel::prv_UpdateSceneryRadios() {
    _stands->SetValue(false);
    _stadium->SetValue(false);
    (_settings->GetSceneryType() == 1 ? _stands : _stadium)->SetValue(true);
}

// To be called after the setting is stored, since the controls are set from the settings and would
// otherwise jump back to the old value.
void ToolDOPanel::prv_RefreshAfterChange() {
    UpdateToolDisplay();
    // If the parent is not a FrameAccess the cast gives null, and only the panel itself is brought
    // up to date.
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent())) {
        frame->RefreshViews();
        frame->UpdateToggleToolbar();
    }
}

void ToolDOPanel::OnCheckBoxAnimation(wxCommandEvent& event) {
    _settings->SetAnimationEnabled(event.IsChecked());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnCheckBoxCanvasTextures(wxCommandEvent& event) {
    _settings->SetCanvasTexturesEnabled(event.IsChecked());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnCheckBoxPerformerTextures(wxCommandEvent& event) {
    _settings->SetPerformerTexturesEnabled(event.IsChecked());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnCheckBoxFlagTextures(wxCommandEvent& event) {
    _settings->SetFlagTexturesEnabled(event.IsChecked());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnCheckBoxPropTextures(wxCommandEvent& event) {
    _settings->SetPropTexturesEnabled(event.IsChecked());
    prv_RefreshAfterChange();
}

// The button's id is stored as the scenery type, with no translation in between.
void ToolDOPanel::OnRadioSceneryType(wxCommandEvent& event) {
    _settings->SetSceneryType(event.GetId());
    prv_RefreshAfterChange();
}

// Stores the id as the style of view 0, the 2D view; the 3D handler does the same for view 1.
void ToolDOPanel::OnRadioPerformerStyle2D(wxCommandEvent& event) {
    _settings->GetDisplaySettings(0).SetPerformerStyle(event.GetId());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnRadioPerformerStyle3D(wxCommandEvent& event) {
    _settings->GetDisplaySettings(1).SetPerformerStyle(event.GetId());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnRadioCanvasTexture2D(wxCommandEvent& event) {
    _settings->GetDisplaySettings(0).SetCanvasTextureType(event.GetId());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnRadioCanvasTexture3D(wxCommandEvent& event) {
    _settings->GetDisplaySettings(1).SetCanvasTextureType(event.GetId());
    prv_RefreshAfterChange();
}

void ToolDOPanel::OnCheckBoxLayer(wxCommandEvent& event) {
    for (int view = 0; view < 2; ++view) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            // The event comes from the check box inside the skinned control, so GetCheckBox() is
            // compared and not the control itself. For the Forms box of the 3D view the search
            // stops at view 1 and kForms, and only that setting changes. A source that matches no
            // box changes nothing.
            if (_layers[view][layer]->GetCheckBox() == event.GetEventObject()) {
                prv_SetLayer(view, layer, event.IsChecked());
                prv_RefreshAfterChange();
                return;
            }
        }
    }
}

void ToolDOPanel::prv_SetLayer(int view, int layer, bool show) {
    // Has to be a reference, so that the change reaches the global settings and not a local copy.
    DisplaySettings& settings = _settings->GetDisplaySettings(view);
    switch (layer) {
        case kGrid: settings.SetShowGrid(show); break;
        case kGroups: settings.SetShowGroups(show); break;
        case kLabels: settings.SetShowLabels(show); break;
        case kForms: settings.SetShowForms(show); break;
        case kPathsFrom: settings.SetShowPathsFrom(show); break;
        case kPathsTo: settings.SetShowPathsTo(show); break;
        case kAllPaths: settings.SetShowAllPaths(show); break;
        // Takes scenery, as in GetLayer; a layer added without a case here would switch the
        // scenery.
        default: settings.SetShowScenery(show); break;
    }
}
