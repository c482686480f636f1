/*
 * Lets the user tick the parts of a show to share and has the frame write them to one archive.
 * PopulateCheckList gathers what the show uses into _items and appends the labels to the list box
 * in the same order, so a row number is also an index into _items. GetSelection relies on this to
 * turn ticks into an ExportSelection, and OnListBoxSelected to find a description. OnButtonExport
 * asks for a path, passes it on with the selection, and closes the dialog only when the export
 * succeeds.
 */
#include "dialogs/DialogExport.h"

#include "documents/ExchangeExport.h"

#include "foundation/Ids.h"
#include "foundation/ImageFile.h"
#include "view/FrameAccess.h"
#include "widgets/DialogEnd.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/ProductionInfo.h"
#include "documents/TimelineRecord.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "view/GUI.h"

#include <wx/checklst.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

namespace {

// wxTRANSLATE only marks a text for the message catalogue and returns it unchanged. The
// translation itself happens in PopulateCheckList, so a caller that shows this text directly would
// show it untranslated.
const char* Description(int type) {
    switch (type) {
        case ExportItem::kDrill:
            return wxTRANSLATE("This is the current drill file.\nSelect this if you want to share your drill.");
        case ExportItem::kCanvas:
            return wxTRANSLATE(
                "This is the current Canvas. \nSharing this will allow others to use the custom\ncanvas you have "
                "created.\nThis will include the background image (if any),\ncustom colors and custom grid "
                "dimentions.");
        case ExportItem::kProp:
            return wxTRANSLATE("Exporting a prop will include all custom dimensions,\ncolors and images.");
        case ExportItem::kFlag:
            return wxTRANSLATE(
                "This is a Flag used by the Colorguard.\nCustom flags help bring your show to life.\nExport this "
                "flag if you want others to see\nthis in your show or if you simply want to\nlet others use your "
                "design.\n");
        case ExportItem::kDrumSet:
            return wxTRANSLATE(
                "This is a Drum Set Color used by the Drumline.\nCustom Drums help bring your show to life\nusing "
                "custom designs and logos.\nExport this Drum Set if you want others to see\nthis in your show or "
                "if you simply want to\nlet others use your design.\n");
        case ExportItem::kMusic:
            return wxTRANSLATE(
                "Selecting this will share the music file.\nYou will need this if you want others to listen to "
                "\nthe music while they watch your drill.");
        // Both uniform types end here and share one text. So would a type added to ExportItem
        // without a case of its own.
        default:
            return wxTRANSLATE(
                "Including Uniforms will allow users to see the drill\nwith any custom colors or Uniforms you have "
                "created.\nYou can also include Uniforms without the drill if you\nwant to share your Uniform "
                "creations.");
    }
}

}  // namespace

DialogExport::DialogExport(FrameAccess* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                           const wxSize& size, long style)
    : wxDialog(parent != nullptr ? parent->GetFrameWindow() : nullptr, id, title, position, size, style, "dialog"),
      _frame(parent) {
    SetBackgroundColour(wxColour(221, 223, 255));
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    // Builds the picture from the size the dialog has at this moment; a later change of size does
    // not rebuild it.
    prv_LoadBackground();
    auto text = [this](const wxString& label) {
        return new myStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    };
    // One row of two equal columns with only the first filled, so the title is centred over the
    // left half, above the list, and not over the whole dialog.
    auto* titleSizer = new wxGridSizer(1, 2, 0, 0);
    _textTitle = text(_("Select Items to Export"));
    titleSizer->Add(_textTitle, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 5);
    mainSizer->Add(titleSizer, 0, wxEXPAND, 0);

    auto* listSizer = new wxBoxSizer(wxHORIZONTAL);
    _checkListItems = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(142, 200), 0, nullptr,
                                         wxBORDER_STATIC, wxDefaultValidator, "listBox");
    listSizer->Add(_checkListItems, 1, wxALL, 5);
    auto* descriptionSizer = new wxBoxSizer(wxVERTICAL);
    _textDescriptionLabel = text(_("Description:"));
    descriptionSizer->Add(_textDescriptionLabel, 0, wxEXPAND | wxALL, 5);
    // Starts empty and has a fixed size, since the layout is done before OnListBoxSelected puts in
    // texts of differing length.
    _textDescription = new myStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(142, 160), 0,
                                        "staticText");
    descriptionSizer->Add(_textDescription, 0, wxALL, 5);
    listSizer->Add(descriptionSizer, 1, wxEXPAND, 0);
    mainSizer->Add(listSizer, 0, wxEXPAND, 0);

    auto* allSizer = new wxBoxSizer(wxHORIZONTAL);
    _buttonAll = new myPropertiesButtonHalf(this, wxID_ANY, _("All"));
    _buttonNone = new myPropertiesButtonHalf(this, wxID_ANY, _("None"));
    allSizer->Add(_buttonAll, 0, wxALL, 5);
    allSizer->Add(_buttonNone, 0, wxALL, 5);
    mainSizer->Add(allSizer, 0, 0, 0);

    auto* exportSizer = new wxBoxSizer(wxHORIZONTAL);
    _buttonExport = new myPropertiesButtonHalf(this, wxID_ANY, _("Export!"));
    _buttonExport->SetHighlight(true);
    _buttonCancel = new myPropertiesButtonHalf(this, wxID_ANY, _("Cancel"));
    exportSizer->Add(_buttonExport, 0, wxALL, 5);
    exportSizer->Add(_buttonCancel, 0, wxALL, 5);
    mainSizer->Add(exportSizer, 0, wxALIGN_RIGHT, 0);

    SetMinSize(wxSize(580, 409));
    SetSizer(mainSizer);
    Layout();
    Centre(wxBOTH);

    // Has to come after the list box is created, as it clears and fills that control.
    PopulateCheckList();
    Refresh(true);
    _checkListItems->Bind(wxEVT_LISTBOX, &DialogExport::OnListBoxSelected, this);
    _buttonAll->Bind(wxEVT_BUTTON, &DialogExport::OnButtonAll, this);
    _buttonNone->Bind(wxEVT_BUTTON, &DialogExport::OnButtonNone, this);
    _buttonExport->Bind(wxEVT_BUTTON, &DialogExport::OnButtonExport, this);
    _buttonCancel->Bind(wxEVT_BUTTON, &DialogExport::OnButtonCancel, this);
    Bind(wxEVT_PAINT, &DialogExport::OnPaint, this);
    // Handling the event without Skip stops the default erase, which would otherwise fill the
    // window before OnPaint draws the picture and could flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

// The controls are still alive here, since the base class destructor destroys them later. The
// paint and erase handlers are bound to the dialog itself and go with it.
DialogExport::~DialogExport() {
    _checkListItems->Unbind(wxEVT_LISTBOX, &DialogExport::OnListBoxSelected, this);
    _buttonAll->Unbind(wxEVT_BUTTON, &DialogExport::OnButtonAll, this);
    _buttonNone->Unbind(wxEVT_BUTTON, &DialogExport::OnButtonNone, this);
    _buttonExport->Unbind(wxEVT_BUTTON, &DialogExport::OnButtonExport, this);
    _buttonCancel->Unbind(wxEVT_BUTTON, &DialogExport::OnButtonCancel, this);
}

// Makes a bitmap as large as the dialog from a smaller picture by repeating it sideways. On an
// early return _background stays invalid and OnPaint draws no picture.
void DialogExport::prv_LoadBackground() {
    const wxSize size = GetSize();
    wxImage background;
    if (size.x <= 0 || size.y <= 0 || !wxFileExists("bitmaps/Interface/ExportBG.gif") ||
        !cdz::image::LoadImageFile(background, "bitmaps/Interface/ExportBG.gif", wxBITMAP_TYPE_GIF)) {
        return;
    }
    // The true clears the image to black, so whatever lies below the height of the picture stays
    // black.
    wxImage image(size.x, size.y, true);
    // Each paste covers all but the first column of the one before. With an opaque picture the
    // result is its leftmost column drawn across the full width: column 5 is last written by the
    // paste at x = 5, from source column 0. The last pass, at x = size.x, lies outside the image
    // and is clipped to nothing.
    for (int x = 0; x <= size.x; ++x) {
        image.Paste(background, x, 0);
    }
    _background = wxBitmap(image);
}

void DialogExport::OnPaint(wxPaintEvent&) {
    // Needed even when there is no picture to draw, because it is what marks the window as
    // painted.
    wxPaintDC dc(this);
    dc.SetClippingRegion(0, 0, GetSize().x, GetSize().y);
    if (_background.IsOk()) {
        dc.DrawBitmap(_background, 0, 0, false);
    }
}

// Collects the items first and fills the list box at the end. Both are emptied on the way, so a
// second call starts afresh, with its rows unticked. A new kind of item needs a case in
// Description and in GetSelection as well.
void DialogExport::PopulateCheckList() {
    _items.clear();
    const ProductionInfo& production = _frame->GetProductionInfo();
    const ProductionSegment* segment = production.GetSegment(cdz::kCurrentSegment);
    ExportItem drill;
    drill.type = ExportItem::kDrill;
    // The drill is offered even without a segment or with an empty title; "No Title" then stands
    // in for the name.
    drill.name = segment != nullptr && !segment->GetTitle().empty() ? segment->GetTitle() : wxString(_("No Title"));
    // Segments are counted from 0 but shown from 1: segment 0 titled "Opener" reads "Production 1:
    // Opener".
    drill.label = wxString::Format(_("Production %d: %s"), production.GetCurrentSegment() + 1, drill.name);
    _items.push_back(drill);
    wxLogDebug("DialogExport::PopulateCheckList: Production Path1=%s",
               segment != nullptr ? segment->GetFullPath() : wxString());

    // Leaves the description empty; the loop that fills the list box sets it from the type.
    auto add = [this](int type, const wxString& name, const wxString& label) {
        _items.push_back({type, name, label, wxString()});
    };
    // The canvas is listed only when its floor picture is named and the file exists. The label
    // shows the bare file name, while the item keeps the name as the settings give it.
    const wxString floor = FieldView::Get().GetFieldSettings().GetFloorTextureName();
    if (!floor.empty() && wxFileExists(floor)) {
        add(ExportItem::kCanvas, floor, _("Canvas: ") + wxFileName(floor).GetFullName());
    }
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const auto carriers = performers->CreatePropsGroup();
    for (int i = 0; i < carriers->GetCount(); ++i) {
        if (const auto performer = carriers->GetPerformerAt(i)) {
            // The performer's name is what GetSelection hands on to identify the carrier; the tag
            // is only what the user reads.
            add(ExportItem::kProp, wxString::FromUTF8(performer->GetName()),
                _("Prop: ") + wxString::FromUTF8(performer->GetTag()));
        }
    }
    // Every flag, drum set and music the drill names is offered, even one that cannot be
    // read: ticked, it stops the export with its name instead of going missing unseen.
    for (const wxString& name : performers->GetUsedFlagNames()) {
        add(ExportItem::kFlag, name, _("Flag: ") + name);
    }
    for (const wxString& name : performers->GetUsedDrumSetNames()) {
        add(ExportItem::kDrumSet, name, _("Drum Set: ") + name);
    }
    const TimelineRecord& timeline = _frame->GetTimelineRecord();
    // The file itself is not looked for, so a music file that has gone missing still gets its row.
    if (timeline.hasMusic && !timeline.musicPath.empty()) {
        add(ExportItem::kMusic, timeline.musicPath, _("Music: ") + wxFileName(timeline.musicPath).GetFullName());
    }
    // Asks HasInstance first and uses a null pointer when there is no model control. Both groups
    // are then null and the list simply has no uniforms.
    ModelControl* models = ModelControl::HasInstance() ? ModelControl::Instance() : nullptr;
    // Ties each uniform type to its model name. GetSelection maps the types back to the same
    // names, so the two places must agree.
    const std::pair<int, wxString> bodies[] = {{ExportItem::kMaleUniform, PerformerModels::kMaleModelName},
                                               {ExportItem::kFemaleUniform, PerformerModels::kFemaleModelName}};
    for (const auto& [type, model] : bodies) {
        const ModelGroup* group = models != nullptr ? models->GetModelGroup(model) : nullptr;
        if (group == nullptr) {
            continue;
        }
        for (const wxString& uniform : group->GetUniformProfileNames()) {
            // Only the label gets the translated model name. The item keeps the plain uniform
            // name, so the selection does not depend on the language.
            add(type, uniform, wxString::Format(_("%s Uniform: %s"), wxGetTranslation(model), uniform));
        }
    }
    _checkListItems->Clear();
    for (ExportItem& item : _items) {
        // Translated here, when the list is filled, and kept with the item so that selecting a row
        // merely copies it.
        item.description = wxGetTranslation(Description(item.type));
        _checkListItems->Append(item.label);
    }
}

// Reads the ticks afresh at each call, by row number. With the rows drill, canvas and flag "Blue",
// ticking the first and last gives drill true, canvas false and "Blue" among the flags. With
// nothing ticked the selection comes back as it was constructed.
ExportSelection DialogExport::GetSelection() const {
    ExportSelection selection;
    for (size_t i = 0; i < _items.size(); ++i) {
        if (!_checkListItems->IsChecked(static_cast<unsigned int>(i))) {
            continue;
        }
        const ExportItem& item = _items[i];
        switch (item.type) {
            case ExportItem::kDrill:
                // Drill, canvas and music have at most one row each, so a flag is enough; the
                // other kinds can have several and are told apart by name.
                selection.drill = true;
                break;
            case ExportItem::kCanvas:
                selection.canvas = true;
                break;
            case ExportItem::kProp:
                selection.propCarriers.insert(item.name);
                break;
            case ExportItem::kFlag:
                selection.flags.insert(item.name);
                break;
            case ExportItem::kDrumSet:
                selection.drumSets.insert(item.name);
                break;
            case ExportItem::kMusic:
                selection.music = true;
                break;
            case ExportItem::kMaleUniform:
                // Uses the untranslated model name, the same one PopulateCheckList looked the
                // group up by, since a uniform name alone does not say which model it belongs to.
                selection.uniforms.emplace_back(PerformerModels::kMaleModelName, item.name);
                break;
            case ExportItem::kFemaleUniform:
                selection.uniforms.emplace_back(PerformerModels::kFemaleModelName, item.name);
                break;
        }
    }
    return selection;
}

void DialogExport::OnListBoxSelected(wxCommandEvent& event) {
    const int row = event.GetSelection();
    // The row is -1 when nothing is selected. Selecting a row only shows its description; the tick
    // is separate and is what decides the export.
    if (row >= 0 && row < static_cast<int>(_items.size())) {
        _textDescription->SetLabel(_items[row].description);
    }
}

// Changing the ticks is enough, because GetSelection reads them from the control when the export
// starts.
void DialogExport::OnButtonAll(wxCommandEvent&) {
    for (unsigned int i = 0; i < _checkListItems->GetCount(); ++i) _checkListItems->Check(i, true);
}

void DialogExport::OnButtonNone(wxCommandEvent&) {
    for (unsigned int i = 0; i < _checkListItems->GetCount(); ++i) _checkListItems->Check(i, false);
}

void DialogExport::OnButtonCancel(wxCommandEvent&) { cdz::misc::EndDialog(this, wxID_CANCEL); }

// Runs in a fixed order: path, selection, write, message, close. A cancelled file prompt or a
// failed write returns early and leaves the dialog open with its ticks, so the user can try again.
void DialogExport::OnButtonExport(wxCommandEvent&) {
    wxString path = PromptOver(this)->ChooseFile(_("Save Archive As"), cdz::misc::GetDrillsDir(true), _proposedName,
                                                 _("Cadenzia Files(*.Cadenzia)|*.Cadenzia|All Files (*.*)|*.*"),
                                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) {
        return;  // the dialog stays open for another try
    }
    path = cdz::misc::WithExtension(path, "Cadenzia");
    const ExportSelection selection = GetSelection();
    // Set before the write, so after a failed try it still tells whether that try included the
    // drill.
    _exportDrill = selection.drill;
    wxString reason;
    // On failure the reason filled in by the frame goes into the message.
    if (!_frame->ExportProduction(path, selection, reason)) {
        PromptOver(this)->ShowMessage(ExchangeExport::NotWrittenMessage(path, reason), _("Cadenzia Error"),
                                      wxOK | wxICON_ERROR | wxCENTRE);
        return;
    }
    // Shown before EndDialog because the prompt is placed over this dialog, which must still be
    // open. It gives the file name without its folder.
    PromptOver(this)->ShowMessage(
        wxString(_("Exporting to file ")) + wxFileName(path).GetFullName() + _(" has been completed successfully!"),
        _("Export Complete"), wxOK);
    cdz::misc::EndDialog(this, wxID_OK);
}
