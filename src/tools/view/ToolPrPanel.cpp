/*
 * Lets the user create, combine, edit, load and save props, each prop being carried by a Performer
 * of the performer list. RefreshSelectedProps copies the list's selection into _selectedProps;
 * _currentIndex picks one entry of it, and _currentPart one part of that prop while _multiMode is
 * on. The editing handlers record an undo step first, then change the props given by
 * GetEditedProps or GetEditedSingleProps, and redraw the views. UpdateToolDisplay rereads the
 * selection, fills the controls from it and keeps the camera on the current prop. While _multiMode
 * is on, the copied selection stays as it was.
 */
#include "tools/view/ToolPrPanel.h"
#include "tools/view/PictureCheck.h"
#include "tools/view/PropPlacement.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "documents/PropFile.h"
#include "foundation/Ids.h"
#include "foundation/ImageFileCheck.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "foundation/VECTOR2.h"
#include "view/Camera.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CountEventState.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "view/MainView.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySpinCtrlFloat.h"
#include "widgets/myStaticText.h"
#include "undo/UAChangeProp.h"
#include "undo/UADeleteProps.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UANewProp.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/filedlg.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// The index is the face number used for _faceRows, the face control ids and the Prop face calls,
// so the order must not change. wxTRANSLATE only marks the words for the catalogue;
// prv_CreateFaceRow translates them when it builds the row.
const char* const kFaceWords[6] = {wxTRANSLATE("Front"), wxTRANSLATE("Back"),  wxTRANSLATE("Top"),
                                   wxTRANSLATE("Left"),  wxTRANSLATE("Right"), wxTRANSLATE("Bottom")};

// Default box of one pit instrument. The figures are ten times the size a Prop stores:
// ApplyPitInstrumentSize divides them by 10.
struct PitSize {
    const char* name;
    float width, depth, height;
};
// The names are lookup keys compared exactly with a prop's model name, and they also serve as
// translation keys for the model choice. A changed spelling would leave that model without its
// default size.
const PitSize kPitSizes[] = {
    {"BigChair", 2.75f, 2.5f, 1.425f},  {"ConcertBass", 1.5f, 0.75f, 2.75f}, {"DrumKit", 1.75f, 1.5f, 1.75f},
    {"Gong", 1.75f, 0.25f, 2.1f},       {"Marimba", 3.25f, 1.25f, 1.5f},     {"Synth", 2.5f, 0.75f, 1.4f},
    {"Timpani20", 0.75f, 0.75f, 1.1f},  {"Timpani23", 1.0f, 1.0f, 1.1f},     {"Timpani26", 1.1f, 1.1f, 1.1f},
    {"Timpani29", 1.25f, 1.25f, 1.1f},  {"Timpani33", 1.25f, 1.25f, 1.1f},   {"TubeBells", 1.4f, 0.25f, 2.75f},
    {"Vibraphone", 2.6f, 1.25f, 1.5f},  {"Xylophone", 3.1f, 1.25f, 1.5f}};

}  // namespace

// ---- Face rows ----

void PropFaceRow::Enable(bool enable) {
    // Only greys the row or makes it usable again; the tick and the file name keep their values,
    // which UpdateToolDisplay sets separately.
    _title->Enable(enable);
    _buttonLoadImage->Enable(enable);
    _checkFace->Enable(enable);
    _fileName->Enable(enable);
}

// ---- The panel ----

wxBEGIN_EVENT_TABLE(ToolPrPanel, ToolPanel)
    EVT_BUTTON(ToolPrPanel::kIdDuplicate, ToolPrPanel::OnButtonDuplicate)
    EVT_BUTTON(ToolPrPanel::kIdNew, ToolPrPanel::OnButtonNew)
    EVT_BUTTON(ToolPrPanel::kIdCombine, ToolPrPanel::OnButtonCombine)
    EVT_BUTTON(ToolPrPanel::kIdEditCombined, ToolPrPanel::OnButtonMultiMode)
    EVT_BUTTON(ToolPrPanel::kIdDelete, ToolPrPanel::OnButtonDelete)
    EVT_BUTTON(ToolPrPanel::kIdLoad, ToolPrPanel::OnButtonLoadProp)
    EVT_BUTTON(ToolPrPanel::kIdSave, ToolPrPanel::OnButtonSaveProp)
    EVT_BUTTON(ToolPrPanel::kIdReplace, ToolPrPanel::OnButtonReplace)
    EVT_LISTBOX(ToolPrPanel::kIdList, ToolPrPanel::OnListBoxProps)
    EVT_TEXT(ToolPrPanel::kIdLabel, ToolPrPanel::OnTextPropLabel)
wxEND_EVENT_TABLE()

ToolPrPanel::ToolPrPanel(wxWindow* parent, Link* link)
    : ToolPanel(parent, true), _link(link), _selectedProps(std::make_unique<PerformerGroup>("", false, false)) {
    // The digits are the section indexes that GetSectionSizer and EnableSection use below and in
    // UpdateToolDisplay: 0 creates, 1 edits, 2 manages.
    CreateSection0(_("Create"));
    CreateSection1(_("Edit All Selected"));
    CreateSection2(_("Manage"));
    auto label = [this](wxBoxSizer* sizer, const wxString& text) {
        auto* caption = new myStaticText(this, wxID_ANY, text);
        sizer->Add(caption, 0, wxALL, 5);
        return caption;
    };
    // Returns the control with its own type, so each member can be assigned in the same expression
    // that adds the control to its sizer.
    auto centred = [](wxBoxSizer* sizer, auto* control, int border = 5) {
        sizer->Add(control, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
        return control;
    };

    wxBoxSizer* create = GetSectionSizer(0);
    _buttonNew = centred(create, new myPropertiesButtonHalf(this, kIdNew, _("New")), 10);
    static_cast<myPropertiesButtonHalf*>(_buttonNew)->SetHighlight(true);
    label(create, _("Combine Selected Props:"));
    _buttonCombine = centred(create, new myPropertiesButton(this, kIdCombine, _("Combine")));
    label(create, _("Edit Combined Props:"));
    _buttonEditCombined = centred(create, new myPropertiesButton(this, kIdEditCombined, _("Edit Combined")));
    label(create, _("Prop Label:"));
    _textPropLabel = centred(create, new CdzTextCtrl(this, kIdLabel, wxEmptyString, wxDefaultPosition, wxSize(112, 20)));
    auto* steps = new wxBoxSizer(wxHORIZONTAL);
    _buttonPrevious = new myPropertiesButtonHalf(this, wxID_ANY, "<-");
    _buttonNext = new myPropertiesButtonHalf(this, wxID_ANY, "->");
    steps->Add(_buttonPrevious, 1);
    steps->Add(_buttonNext, 1);
    create->Add(steps, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* edit = GetSectionSizer(1);
    _labelStanding = label(edit, _("Performers Stand on Props:"));
    _checkStanding = centred(edit, new mySkinCheckBox(this, wxID_ANY, _("Enable Standing")));
    _labelPropType = label(edit, _("Prop Type:"));
    _choicePropType = centred(edit, new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1)));
    // The position of an entry is the prop type itself: OnChoicePropType passes the selected index
    // to SetPropType, and UpdateToolDisplay selects the entry by GetPropType. The three entries
    // must therefore stay in the order of the type numbers.
    _choicePropType->Append(_("Rectangle"));
    _choicePropType->Append(_("3D Model"));
    _choicePropType->Append(_("Cutout"));
    _labelChooseModel = label(edit, _("Choose 3D Model:"));
    _choiceModel = centred(edit, new wxChoice(this, wxID_ANY));
    label(edit, _("Dimensions:"));
    auto* dimensions = new wxFlexGridSizer(2, 0, 0);
    // Adds a caption and its spin control as one row of the two-column grid. The values shown are
    // the stored sizes times 20, so the range of 0 to 1000 stands for stored sizes of 0 to 50.
    auto dimension = [&](int id, const wxString& text) {
        dimensions->Add(new myStaticText(this, wxID_ANY, text), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* spin = new mySpinCtrlFloat(this, id, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS,
                                         0.0f, 1000.0f, 1.0f);
        dimensions->Add(spin, 0, wxALL, 5);
        return spin;
    };
    _spinWidth = dimension(kIdWidth, _("Width:"));
    _spinHeight = dimension(kIdHeight, _("Height:"));
    _spinDepth = dimension(kIdDepth, _("Depth:"));
    edit->Add(dimensions, 0, wxALIGN_CENTER_HORIZONTAL);
    label(edit, _("Color:"));
    _colourPicker = centred(edit, new wxColourPickerCtrl(this, wxID_ANY, wxColour(255, 255, 0)));
    for (int face = 0; face < 6; ++face) {
        prv_CreateFaceRow(face, edit);
    }

    wxBoxSizer* manage = GetSectionSizer(2);
    label(manage, _("Current Props:"));
    _listProps = centred(manage, new wxListBox(this, kIdList, wxDefaultPosition, wxSize(112, 120), 0, nullptr,
                                               wxLB_SINGLE));
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    _buttonLoad = new myPropertiesButtonHalf(this, kIdLoad, _("Load"));
    _buttonSave = new myPropertiesButtonHalf(this, kIdSave, _("Save"));
    files->Add(_buttonLoad, 0);
    files->Add(_buttonSave, 0);
    manage->Add(files, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* copies = new wxBoxSizer(wxHORIZONTAL);
    _buttonReplace = new myPropertiesButtonHalf(this, kIdReplace, _("Replace"));
    _buttonDuplicate = new myPropertiesButtonHalf(this, kIdDuplicate, _("Duplicate"));
    copies->Add(_buttonReplace, 0);
    copies->Add(_buttonDuplicate, 0);
    manage->Add(copies, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    _buttonDelete = centred(manage, new myPropertiesButtonHalf(this, kIdDelete, _("Delete")));

    // Needs _choiceModel, so it can run only after the edit section is built; it comes before the
    // layout so that the entries count towards the control's size.
    prv_FillModelChoice();
    AddSectionsToSizer();
    Layout();

    // The static event table covers the controls listed there by id; the others are joined to
    // their handlers here, once all of them exist.
    _buttonPrevious->Bind(wxEVT_BUTTON, &ToolPrPanel::OnButtonPrevious, this);
    _buttonNext->Bind(wxEVT_BUTTON, &ToolPrPanel::OnButtonNext, this);
    // Made with Connect, and taken apart with a matching Disconnect in the destructor. A change to
    // the event, handler or sink here has to be repeated there, or the Disconnect no longer finds
    // the connection.
    _checkStanding->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPrPanel::OnCheckStanding), nullptr, this);
    _choicePropType->Bind(wxEVT_CHOICE, &ToolPrPanel::OnChoicePropType, this);
    _choiceModel->Bind(wxEVT_CHOICE, &ToolPrPanel::OnChoiceModel, this);
    _colourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolPrPanel::OnColourChanged, this);
    Bind(wxEVT_SPINCTRL, &ToolPrPanel::OnSpinWidth, this, kIdWidth);
    Bind(wxEVT_SPINCTRL, &ToolPrPanel::OnSpinHeight, this, kIdHeight);
    Bind(wxEVT_SPINCTRL, &ToolPrPanel::OnSpinDepth, this, kIdDepth);
    // One handler serves the six Load buttons. Their ids run on from kIdFirstFaceLoad, and the
    // handler takes the face number back out of the id.
    Bind(wxEVT_BUTTON, &ToolPrPanel::OnButtonLoadtexture, this, kIdFirstFaceLoad, kIdFirstFaceLoad + 5);
    for (PropFaceRow& row : _faceRows) {
        row._checkFace->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPrPanel::OnCheckFace), nullptr, this);
    }
}

ToolPrPanel::~ToolPrPanel() {
    // Gives the selected performers back to the list's own drawing, which RefreshSelectedProps had
    // taken them out of. Without this they would stay undrawn after the tool closes.
    SetSelectedPropsDisplayed(true);
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    // Combined edit hides the selection widgets, and the panel can be closed while that mode is
    // still on.
    list->SetShowSelectionWidgets(true);
    // Following and the camera state are undone only if UpdateToolDisplay pushed a state, so that
    // each push is matched by a single pop.
    if (_cameraPushed) {
        list->SetFollowedPerformerName(std::string());
        list->SetFollowPerformer(false);
        prv_ReleaseCamera();
    }
    _checkStanding->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPrPanel::OnCheckStanding), nullptr, this);
    for (PropFaceRow& row : _faceRows) {
        row._checkFace->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPrPanel::OnCheckFace), nullptr, this);
    }
}

void ToolPrPanel::prv_ReleaseCamera() {
    // Undoes the push made in UpdateToolDisplay in reverse order: the lock goes first, then the
    // earlier camera state returns. The flag is cleared even when there is no camera, so a later
    // refresh can push again.
    if (Camera* camera = Gui::Instance()->GetCamera()) {
        camera->SetModeLocked(false);
        camera->PopState();
    }
    _cameraPushed = false;
}

void ToolPrPanel::prv_CreateFaceRow(int face, wxBoxSizer* sizer) {
    // Fills the _faceRows entry for one face and adds its widgets to the given sizer. The check
    // box and button ids are the first id plus the face number, so face 3, the left one, gets
    // kIdFirstFaceLoad + 3.
    PropFaceRow& row = _faceRows[face];
    auto* column = new wxBoxSizer(wxVERTICAL);
    row._title = new myStaticText(this, wxID_ANY, wxGetTranslation(kFaceWords[face]) + _(" Image:"));
    column->Add(row._title, 0);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    row._checkFace = new mySkinCheckBox(this, kIdFirstFaceCheck + face, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxBORDER_NONE);
    line->Add(row._checkFace, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row._buttonLoadImage = new myPropertiesButtonHalf(this, kIdFirstFaceLoad + face, _("Load"));
    line->Add(row._buttonLoadImage, 0, wxALL, 5);
    column->Add(line, 0, wxALIGN_CENTER_HORIZONTAL | wxALL);
    row._fileName = new myStaticText(this, wxID_ANY, _("No Image"));
    column->Add(row._fileName, 0, wxEXPAND | wxRIGHT, 10);
    sizer->Add(column, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 10);
}

void ToolPrPanel::prv_FillModelChoice() {
    // Offers one model for each .cfg file in data/Pit/, named after the file without its
    // extension. The path is relative, so the result depends on the working directory.
    wxArrayString names;
    wxDir folder("data/Pit/");
    wxString file;
    if (wxDir::Exists("data/Pit/") && folder.IsOpened() && folder.GetFirst(&file, "*.cfg", wxDIR_FILES)) {
        do {
            names.Add(wxFileName(file).GetName());
        } while (folder.GetNext(&file));
    }
    // Without the model files the pit instruments of the size table are offered by name;
    // they draw as their boxes until their models are there.
    if (names.empty()) {
        for (const PitSize& size : kPitSizes) {
            names.Add(size.name);
        }
    }
    for (const wxString& name : names) {
        // The entry shows the translated name, while the attached ModelName3D keeps the
        // untranslated one that props store. The control owns that object and deletes it with the
        // entry.
        _choiceModel->Append(wxGetTranslation(name), new ModelName3D(name));
    }
    _choiceModel->SetStringSelection(wxGetTranslation("Marimba"));
}

mySpinCtrlFloat* ToolPrPanel::GetSpin(int id) const {
    // An id other than width or height yields the depth control, so the result does not tell a
    // wrong id from the depth id.
    return id == kIdWidth ? _spinWidth : id == kIdHeight ? _spinHeight : _spinDepth;
}

wxSkinButton* ToolPrPanel::GetButton(int id) const {
    switch (id) {
        case kIdNew: return _buttonNew;
        case kIdCombine: return _buttonCombine;
        case kIdEditCombined: return _buttonEditCombined;
        case kIdLoad: return _buttonLoad;
        case kIdSave: return _buttonSave;
        case kIdReplace: return _buttonReplace;
        case kIdDuplicate: return _buttonDuplicate;
        case kIdDelete: return _buttonDelete;
        // The two arrow buttons were created with wxID_ANY and have no fixed id of their own, so 1
        // and 2 stand for them here. An id not listed gives null.
        case 1: return _buttonPrevious;
        case 2: return _buttonNext;
        default: return nullptr;
    }
}

// Null when the parent window does not implement FrameAccess, which is why prv_RefreshViews tests
// it before use.
FrameAccess* ToolPrPanel::prv_Frame() const { return dynamic_cast<FrameAccess*>(GetParent()); }

void ToolPrPanel::prv_RefreshViews() {
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
    }
}

// ---- The current prop ----

std::shared_ptr<Performer> ToolPrPanel::GetCurrentPerformer() const {
    // Null for an empty selection or an index out of range, including the -1 that the stepping
    // buttons store when nothing is selected. The other accessors of the current prop build on
    // this check.
    if (_currentIndex < 0 || _currentIndex >= _selectedProps->GetCount()) {
        return nullptr;
    }
    return _selectedProps->GetPerformerAt(_currentIndex);
}

const std::string& ToolPrPanel::GetCurrentPerformerName() const {
    // The method returns a reference, so the name for "no performer" must outlive the call; a
    // local empty string would not.
    static const std::string kNone;
    std::shared_ptr<Performer> performer = GetCurrentPerformer();
    return performer ? performer->GetName() : kNone;
}

PropBase* ToolPrPanel::GetCurrentProp(bool whole) const {
    std::shared_ptr<Performer> performer = GetCurrentPerformer();
    // With whole set, this is the prop the performer carries, even in combined edit. Without it,
    // combined edit yields the part at _currentPart instead; outside that mode, or for a prop that
    // is not combined, both calls return the same object.
    PropBase* prop = performer ? performer->GetProp() : nullptr;
    if (prop != nullptr && _multiMode && !whole && prop->IsMulti()) {
        return static_cast<PropMulti*>(prop)->GetProp(_currentPart);
    }
    return prop;
}

// The cast gives null for a combined prop as well as for no prop at all, so callers can use the
// result only as a plain Prop.
Prop* ToolPrPanel::GetCurrentSingleProp(bool whole) const { return dynamic_cast<Prop*>(GetCurrentProp(whole)); }

Prop* ToolPrPanel::GetDisplayedProp() const {
    if (_multiMode) {
        return GetCurrentSingleProp(false);
    }
    // Looks for the first plain prop from the current one onwards, wrapping at the end, since
    // combined props have no type, size or faces to show here. With 4 selected and index 2 the
    // order tried is 2, 3, 0, 1. A negative index starts at 0.
    const int count = _selectedProps->GetCount();
    for (int step = 0; step < count; ++step) {
        const int i = (std::max(_currentIndex, 0) + step) % count;
        std::shared_ptr<Performer> performer = _selectedProps->GetPerformerAt(i);
        if (performer) {
            if (auto* prop = dynamic_cast<Prop*>(performer->GetProp())) {
                return prop;
            }
        }
    }
    return nullptr;
}

std::vector<PropBase*> ToolPrPanel::GetEditedProps() const {
    std::vector<PropBase*> props;
    if (_multiMode) {
        // The part differs from the whole only if the current prop really is combined. When both
        // are the same object the list stays empty, so a part edit never falls on a whole prop.
        if (PropBase* part = GetCurrentProp(false); part != nullptr && part != GetCurrentProp(true)) {
            props.push_back(part);
        }
        return props;
    }
    for (int i = 0; i < _selectedProps->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _selectedProps->GetPerformerAt(i);
        if (performer && performer->GetProp() != nullptr) {
            props.push_back(performer->GetProp());
        }
    }
    return props;
}

std::vector<Prop*> ToolPrPanel::GetEditedSingleProps() const {
    std::vector<Prop*> singles;
    // Leaves out combined props, which have no face, colour, type or size setters used here. In a
    // mixed selection these edits therefore change the plain props only.
    for (PropBase* prop : GetEditedProps()) {
        if (auto* single = dynamic_cast<Prop*>(prop)) {
            singles.push_back(single);
        }
    }
    return singles;
}

bool ToolPrPanel::AreEditedPropsModels() const {
    // Parts of a combined prop are not treated as models here, which keeps the model choice
    // disabled while they are edited.
    if (_multiMode) {
        return false;
    }
    for (Prop* prop : GetEditedSingleProps()) {
        if (prop->GetPropType() != Prop::kModel) {
            return false;
        }
    }
    // Also true when there is no plain prop at all, so callers have to check for a displayed prop
    // first, as UpdateToolDisplay does.
    return true;
}

bool ToolPrPanel::AreSelectedPropsCombined() const {
    // False in combined edit although the current prop is combined, because the edit section must
    // stay usable for the part.
    if (_multiMode) {
        return false;
    }
    for (int i = 0; i < _selectedProps->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _selectedProps->GetPerformerAt(i);
        if (performer && performer->GetProp() != nullptr && !performer->GetProp()->IsMulti()) {
            return false;
        }
    }
    // An empty selection counts as combined too; UpdateToolDisplay has already returned by then if
    // there is no current prop.
    return true;
}

void ToolPrPanel::SetSelectedPropsDisplayed(bool shown) {
    for (int i = 0; i < _selectedProps->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = _selectedProps->GetPerformerAt(i)) {
            performer->SetShownByList(shown);
        }
    }
}

void ToolPrPanel::RefreshSelectedProps() {
    // The selection is held fixed during combined edit, so that _currentPart keeps referring to
    // the same prop whatever is selected in the list.
    if (_multiMode) {
        return;
    }
    // Must come before RemoveAll: a performer that has left the selection can be reached only
    // through the old group, and would otherwise stay left out of the list's drawing.
    SetSelectedPropsDisplayed(true);
    _selectedProps->RemoveAll();
    if (PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(true)) {
        for (int i = 0; i < selection->GetCount(); ++i) {
            std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
            if (performer && performer->GetProp() != nullptr) {
                // The tool draws the selected props; the performer list leaves them out.
                performer->SetShownByList(false);
                _selectedProps->Add(performer);
            }
        }
    }
    // An index still in range is kept, so the current prop may be a different one after the
    // selection changes. Otherwise the first prop becomes current, starting at its first part.
    if (_selectedProps->GetCount() == 0 || _currentIndex >= _selectedProps->GetCount() || _currentIndex < 0) {
        _currentIndex = 0;
        _currentPart = 0;
    }
}

// ---- Refresh ----

void ToolPrPanel::prv_EnableFaceRows(bool enable, bool includeBottom) {
    // When includeBottom is false, row 5 is skipped rather than disabled, so it keeps the state it
    // had.
    for (int face = 0; face < 6; ++face) {
        if (face < 5 || includeBottom) {
            _faceRows[face].Enable(enable);
        }
    }
}

void ToolPrPanel::prv_EnableStanding(bool enable) {
    _labelStanding->Enable(enable);
    _checkStanding->Enable(enable);
}

void ToolPrPanel::UpdateToolDisplay() {
    // Holds back repainting until the method returns, by whichever of its exits, so the refill
    // does not flicker.
    wxWindowUpdateLocker freeze(this);
    // Tells OnTextPropLabel that text changes come from this refill and not from the user. Each
    // return below has to clear it by hand; a new exit that forgets to would make the label field
    // ignore typing.
    _filling = true;
    RefreshSelectedProps();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    _listProps->Clear();
    std::shared_ptr<PerformerGroup> props = list->CreatePropsGroup();
    for (int i = 0; i < props->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = props->GetPerformerAt(i);
        // The entry takes ownership of the PerformerProp, and Clear above deleted those of the
        // earlier fill. The null test below matters because without a current prop a performer
        // that has no prop would compare equal to it.
        _listProps->Append(wxString::FromUTF8(performer->GetTag()), new PerformerProp(performer));
        if (performer->GetProp() != nullptr && performer->GetProp() == GetCurrentProp(true)) {
            _listProps->SetSelection(i);
        }
    }
    PropBase* current = GetCurrentProp(false);
    Camera* camera = Gui::Instance()->GetCamera();
    // Nothing to edit: only New stays available from the create section, the controls go to
    // neutral values, and the camera is given back if this panel had taken it.
    if (current == nullptr) {
        EnableSection(0, false);
        _buttonNew->Enable(true);
        EnableSection(1, false);
        list->SetFollowedPerformerName(std::string());
        list->SetFollowPerformer(false);
        if (_cameraPushed) {
            prv_ReleaseCamera();
            if (camera != nullptr) {
                camera->SetMode(701);
            }
        }
        _textPropLabel->ChangeValue(wxEmptyString);
        _spinWidth->SetValue(0.0f);
        _spinHeight->SetValue(0.0f);
        _spinDepth->SetValue(0.0f);
        _colourPicker->SetColour(wxColour(145, 127, 127, 255));
        for (PropFaceRow& row : _faceRows) {
            row._checkFace->SetValue(false);
            row._fileName->SetLabel(_("No Image"));
        }
        _listProps->SetSelection(wxNOT_FOUND);
        _buttonReplace->Enable(false);
        _filling = false;
        return;
    }
    list->SetFollowedPerformerName(GetCurrentPerformerName());
    list->SetFollowPerformer(true);
    // Pushed once for as long as there is a current prop, not on each refresh. The state is saved
    // before the mode changes, so the later pop returns to the view the user had, and the lock is
    // set only after the mode is in place.
    if (!_cameraPushed && camera != nullptr) {
        camera->PushState();
        camera->SetMode(701);
        camera->SetModeLocked(true);
        camera->SetPanMode(false);
        _cameraPushed = true;
    }
    EnableSection(0, true);
    if (std::shared_ptr<Performer> performer = list->GetPerformerByName(GetCurrentPerformerName())) {
        _textPropLabel->ChangeValue(wxString::FromUTF8(performer->GetTag()));
    }
    _checkStanding->SetValue(current->IsStandable());
    // In combined edit the button has to stay enabled because it is also the way out. Outside it,
    // Combine needs at least two selected props, and Edit Combined needs a current prop that is
    // combined.
    if (_multiMode) {
        _buttonCombine->Enable(false);
        _buttonEditCombined->Enable(true);
    } else {
        _buttonCombine->Enable(_selectedProps->GetCount() > 1);
        _buttonEditCombined->Enable(GetCurrentProp(true) != nullptr && GetCurrentProp(true)->IsMulti());
    }
    // With only combined props selected there are no plain values to edit, so the section is
    // disabled apart from the standing flag, which the whole prop carries.
    if (AreSelectedPropsCombined()) {
        EnableSection(1, false);
        prv_EnableStanding(true);
        _filling = false;
        return;
    }
    Prop* shown = GetDisplayedProp();
    if (shown == nullptr) {
        _filling = false;
        return;
    }
    EnableSection(1, true);
    // A model is not given face images, so its rows are disabled and the model choice is opened.
    // One edited prop of another type is enough to turn this round.
    if (AreEditedPropsModels()) {
        prv_EnableFaceRows(false, true);
        _choiceModel->Enable(true);
    } else {
        prv_EnableFaceRows(true, shown->GetPropType() == Prop::kCutout);
        _choiceModel->Enable(false);
    }
    _choicePropType->SetSelection(shown->GetPropType());
    _choiceModel->SetStringSelection(wxGetTranslation(shown->GetModelName()));
    // Sizes are stored in the order width, depth, height, and shown times 20. A stored size of
    // 0.325, 0.125, 0.15 appears as width 6.5, height 3 and depth 2.5. prv_SpinSize divides by the
    // same 20, so the two must change together.
    _spinWidth->SetValue(shown->GetSize()[0] * 20.0f);
    _spinHeight->SetValue(shown->GetSize()[2] * 20.0f);
    _spinDepth->SetValue(shown->GetSize()[1] * 20.0f);
    const VECTOR3& colour = shown->GetColor();
    // Turns a stored channel of 0 to 1 into a byte, cutting off the fraction: 1.0 gives 255 and
    // 0.5 gives 127.
    auto channel = [](float c) { return static_cast<unsigned char>(static_cast<int>(c * 255.0f) % 256); };
    _colourPicker->SetColour(wxColour(channel(colour[0]), channel(colour[1]), channel(colour[2]), 255));
    for (int face = 0; face < 6; ++face) {
        const PropTexture& texture = shown->GetFace(face);
        _faceRows[face]._checkFace->SetValue(texture.show);
        _faceRows[face]._fileName->SetLabel(texture.path.empty() ? _("No Image")
                                                                 : wxFileName(texture.path).GetFullName());
    }
    _buttonReplace->Enable(true);
    _filling = false;
}

// ---- Undo ----

UndoAction* ToolPrPanel::BuildPropUndo(bool all) const {
    // Builds one group step with an entry for each selected prop, so that a single undo covers an
    // edit made to all of them. In combined edit only the current performer's prop changes, so its
    // whole prop is recorded, not just the part.
    if (all && !_multiMode) {
        auto* group = new UAMultipleUndos;
        for (int i = 0; i < _selectedProps->GetCount(); ++i) {
            std::shared_ptr<Performer> performer = _selectedProps->GetPerformerAt(i);
            if (performer && performer->GetProp() != nullptr) {
                group->AddAction(new UAChangeProp(wxString::FromUTF8(performer->GetName()), performer->GetProp()));
            }
        }
        return group;
    }
    PropBase* whole = GetCurrentProp(true);
    if (whole == nullptr) {
        // No step can be made without a current prop; RecordPropUndo then adds nothing to the
        // stack.
        return nullptr;
    }
    return new UAChangeProp(wxString::FromUTF8(GetCurrentPerformerName()), whole);
}

void ToolPrPanel::RecordPropUndo(bool all, bool coalesce, int kind) {
    // Callers record before they change the props. With coalesce set, a run of edits of one kind
    // shares one step: if the width is spun from 3 to 6 in three clicks, the first adds a step,
    // and the next two find it still the newest with the same kind and return. A height change
    // after that starts a step of its own.
    UndoSingleton* stack = UndoSingleton::GetInstance();
    if (coalesce) {
        if (_lastUndo != 0 && stack->GetNewestSerial() == _lastUndo && kind == _lastUndoKind) {
            return;
        }
    }
    UndoAction* record = BuildPropUndo(all);
    if (record != nullptr) {
        stack->AddAction(record);
    }
    // Zero means there is no step to join. It is also stored after an edit that does not coalesce,
    // so a following spin change begins afresh.
    _lastUndo = coalesce && record != nullptr ? stack->GetNewestSerial() : 0;
    _lastUndoKind = coalesce ? kind : 0;
}

// ---- Create, combine, delete ----

void ToolPrPanel::CreateProp(bool duplicate) {
    wxBusyCursor busy;
    std::unique_ptr<PropBase> prop;
    if (duplicate) {
        // In combined edit this is the current part, so Duplicate makes a separate performer
        // carrying a copy of that part alone.
        PropBase* source = GetCurrentProp(false);
        if (source == nullptr) {
            return;
        }
        prop.reset(source->ClonePropBase());
    } else {
        prop = std::make_unique<Prop>();
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    // Has to be read before AddNewPerformer, which may advance the number; the undo step keeps the
    // earlier value.
    const int numberBefore = list->GetLastPerformerNumber();
    std::shared_ptr<Performer> performer = list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
    if (!performer) {
        return;
    }
    // The pointer is kept because release empties the unique_ptr, and the undo step below still
    // needs the prop. It stays valid as the performer now holds it.
    PropBase* made = prop.get();
    performer->SetProp(prop.release());  // the performer owns it from here
    list->SelectPerformer(performer->GetName(), true);
    _currentIndex = 0;
    auto record = std::make_unique<UANewProp>(made, performer->GetName());
    record->SetNumberBefore(numberBefore);
    UndoSingleton::GetInstance()->AddAction(std::move(record));
    // The newest step is now one that a spin change must not join, so coalescing is ended here, as
    // it is after combining and deleting.
    _lastUndo = 0;
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::OnButtonNew(wxCommandEvent&) { CreateProp(false); }

void ToolPrPanel::OnButtonDuplicate(wxCommandEvent&) {
    if (GetCurrentProp(false) != nullptr) {
        CreateProp(true);
    }
}

bool ToolPrPanel::ConfirmCombine() {
    const wxString message = _("WARNING: Combining these props will") + "\n" +
                             _("DELETE the drill for all selected props") + "\n" +
                             _("EXCEPT for the currently highlighted prop.") + "\n\n" +
                             _("Undo brings them back.") + "\n\n" + _("Do you wisth to continue?");
    // Cancel is the preselected button, so pressing Enter does not start the merge.
    return PromptOver(this)->ShowMessage(
               message, _("Cadenzia Combine Props"),
               wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING | wxCENTRE | wxSTAY_ON_TOP) == wxOK;
}

void ToolPrPanel::OnButtonCombine(wxCommandEvent&) {
    if (!ConfirmCombine()) {
        return;
    }
    // The current performer survives and takes the merged prop. It is checked before anything is
    // recorded or released, so leaving here changes nothing.
    std::shared_ptr<Performer> target = GetCurrentPerformer();
    if (!target || target->GetProp() == nullptr) {
        return;
    }
    // One undo step: the prop as it was and the performers merged away come back together.
    std::vector<std::string> others;
    // Collects names rather than pointers, because the undo step, the lookup below and the
    // deletion all work by name.
    for (int i = 0; i < _selectedProps->GetCount(); ++i) {
        std::shared_ptr<Performer> other = _selectedProps->GetPerformerAt(i);
        if (i != _currentIndex && other && other->GetProp() != nullptr) {
            others.push_back(other->GetName());
        }
    }
    auto step = std::make_unique<UADeleteProps>(others);
    // The copy must be taken while the target still carries its prop, as ReleaseProp below takes
    // it away.
    step->KeepPropOf(target->GetName(), target->GetProp()->ClonePropBase());

    // From here until SetProp further down the target has no prop, and this method holds it. A new
    // early return in between would lose the prop.
    PropBase* own = target->ReleaseProp();
    PropMulti* merged = nullptr;
    // An already combined prop is extended in place. A plain one becomes the first part at offset
    // 0 and angle 0, so the merged prop keeps the target's own position and direction as its
    // frame.
    if (own->IsMulti()) {
        merged = static_cast<PropMulti*>(own);
    } else {
        merged = new PropMulti;
        merged->AddProp(static_cast<Prop*>(own), 0.0f, VECTOR3(0.0f, 0.0f, 0.0f));
    }
    const float a = cdz::misc::UpperBodyAngle(*target);
    const VECTOR3 p = target->GetPosition();
    // Turns a field position into the target's frame: first the offset from the target, then a
    // rotation by minus its angle. With the target at (2, 1) and angle 0, a prop at (5, 3) lands
    // at (3, 2). The third component of the input is not used.
    auto local = [a, p](const VECTOR3& field) {
        return cdz::misc::Flat(RotateDegrees(VECTOR2(field[0] - p[0], field[1] - p[1]), -a));
    };
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (const std::string& name : others) {
        std::shared_ptr<Performer> other = list->GetPerformerByName(name);
        if (!other) {
            continue;
        }
        // The performer keeps its own prop, for undo; the merged prop takes copies.
        PropBase* prop = other->GetProp();
        const float o = cdz::misc::UpperBodyAngle(*other);
        const VECTOR3 q = other->GetPosition();
        if (auto* single = dynamic_cast<Prop*>(prop)) {
            // Angles are stored relative to the target: a prop facing 120 beside a target facing
            // 90 is added with 30.
            merged->AddProp(new Prop(*single), o - a, local(q));
        } else if (auto* parts = dynamic_cast<PropMulti*>(prop)) {
            for (int j = 0; j < parts->GetPropCount(); ++j) {
                Prop* part = parts->GetProp(j);
                if (part == nullptr) {
                    continue;
                }
                // A part's position is relative to its own performer, so it is first rotated by
                // that performer's angle and moved by its position to reach the field, and only
                // then brought into the target's frame. Its angle adds up likewise: a part at 15
                // on a performer at 120, with the target at 90, gets 45.
                const VECTOR2 w = RotateDegrees(VECTOR2(part->GetPosition()[0], part->GetPosition()[1]), o);
                merged->AddProp(new Prop(*part), part->GetAngle() + o - a,
                                local(VECTOR3(w[0] + q[0], w[1] + q[1], 0.0f)));
            }
        }
    }
    // The list drops the performers merged away; the undo step keeps them.
    for (const std::string& name : others) {
        list->DeletePerformerByName(wxString::FromUTF8(name));
    }
    target->SetProp(merged);
    UndoSingleton::GetInstance()->AddAction(std::move(step));
    _lastUndo = 0;
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::OnButtonDelete(wxCommandEvent& event) {
    PropBase* whole = GetCurrentProp(true);
    // Removes just the current part while others remain. The last part is not removed by itself,
    // as that would leave an empty combined prop; the whole performer goes instead.
    if (_multiMode && whole != nullptr && whole->IsMulti() && static_cast<PropMulti*>(whole)->GetPropCount() > 1) {
        RecordPropUndo(true, false, 0);
        static_cast<PropMulti*>(whole)->RemovePropAt(_currentPart);
        // Moves _currentPart back into range and places the part widget again. Removing part 2 of
        // 4 leaves three parts and makes part 1 current; removing part 0 wraps round to the last,
        // part 2.
        OnButtonPrevious(event);
    } else if (std::shared_ptr<Performer> performer = GetCurrentPerformer()) {
        const std::string name = performer->GetName();
        performer.reset();
        // The step is given only a name, so it is built while the performer is still in the list.
        UndoSingleton::GetInstance()->AddAction(new UADeleteProps({name}));
        _lastUndo = 0;
        PerformerListSingleton::GetInstance()->DeletePerformerByName(wxString::FromUTF8(name));
        // The prop being edited is gone, so combined edit ends. Only then does
        // RefreshSelectedProps read the list's selection again.
        if (_multiMode) {
            OnButtonMultiMode(event);
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

// ---- Edit Combined and stepping ----

void ToolPrPanel::OnButtonMultiMode(wxCommandEvent&) {
    if (!_multiMode) {
        // Entering requires a combined current prop. Leaving has no such check, so the mode can
        // also be left after its prop was deleted or replaced by a plain one.
        PropBase* prop = GetCurrentProp(false);
        if (prop == nullptr || !prop->IsMulti()) {
            wxLogError("ToolPrPanel::OnButtonMultiMode: Current Prop is not a PropMulti! not entering MultiMode");
            return;
        }
        _multiMode = true;
        _currentPart = 0;
        if (Link* tool = prv_Tool()) {
            tool->CapturePartMouse(true);
        }
        _buttonEditCombined->SetLabel(_("Exit Combined Edit"));
        // The list's selection widgets are hidden while a part is edited, and the part widget is
        // placed instead. The other branch shows them again.
        PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(false);
        if (Link* tool = prv_Tool()) {
            tool->PlacePartWidget();
        }
    } else {
        _multiMode = false;
        if (Link* tool = prv_Tool()) {
            tool->CapturePartMouse(false);
        }
        _buttonEditCombined->SetLabel(_("Edit Combined"));
        PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(true);
    }
    // Both directions start over at the first part, and the refresh that follows shows that part
    // on entering and the whole prop on leaving.
    _currentPart = 0;
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::OnButtonNext(wxCommandEvent&) {
    if (_multiMode) {
        PropBase* whole = GetCurrentProp(true);
        if (whole == nullptr || !whole->IsMulti()) {
            return;
        }
        const int n = static_cast<PropMulti*>(whole)->GetPropCount();
        // Wraps from the last part to the first: with 3 parts the order is 0, 1, 2, 0. The widget
        // then moves to the new part.
        _currentPart = _currentPart + 1 >= n ? 0 : _currentPart + 1;
        if (Link* tool = prv_Tool()) {
            tool->PlacePartWidget();
        }
    } else {
        const int n = _selectedProps->GetCount();
        if (n == 0) {
            // The value -1 marks that nothing is current. GetCurrentPerformer returns null for it,
            // and the next refresh outside combined edit sets it back to 0.
            _currentIndex = -1;
            return;
        }
        _currentIndex = _currentIndex + 1 >= n ? 0 : _currentIndex + 1;
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPrPanel::OnButtonPrevious(wxCommandEvent&) {
    if (_multiMode) {
        PropBase* whole = GetCurrentProp(true);
        if (whole == nullptr || !whole->IsMulti()) {
            return;
        }
        const int n = static_cast<PropMulti*>(whole)->GetPropCount();
        // The count is read at the time of the call, so this also holds right after OnButtonDelete
        // has taken a part out.
        _currentPart = _currentPart <= 0 ? n - 1 : _currentPart - 1;
        if (Link* tool = prv_Tool()) {
            tool->PlacePartWidget();
        }
    } else {
        const int n = _selectedProps->GetCount();
        if (n == 0) {
            _currentIndex = -1;
            return;
        }
        // An index of -1 matches neither branch and is left for RefreshSelectedProps to correct.
        if (_currentIndex > 0) {
            --_currentIndex;
        } else if (_currentIndex == 0) {
            _currentIndex = n - 1;
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

// ---- Prop files ----

void ToolPrPanel::OnButtonReplace(wxCommandEvent& event) { OnButtonLoadProp(event); }

void ToolPrPanel::OnButtonLoadProp(wxCommandEvent&) {
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose a prop to open"), cdz::misc::GetPropsDir(true), wxEmptyString,
        _("Cadenzia Prop (*.prp)|*.prp|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) {
        return;
    }
    wxString error;
    // The file is read completely before anything is touched, so an unreadable file leaves the
    // props and the undo stack as they were.
    std::unique_ptr<PropBase> loaded = PropFile::Read(path, error);
    if (!loaded) {
        wxLogError("ToolPrPanel::OnButtonLoadProp: %s", error);
        PromptOver(this)->ShowMessage(_("An Error occurred while trying to load this file") + "\n" + error,
                                      _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP);
        return;
    }
    // With nothing selected, a new performer with a default prop is made first to carry the loaded
    // one. It becomes the current performer through the selection and refresh in CreateProp.
    if (!GetCurrentPerformer()) {
        CreateProp(false);
    }
    std::shared_ptr<Performer> performer = GetCurrentPerformer();
    if (!performer) {
        return;
    }
    // The prop it replaces comes back with undo.
    RecordPropUndo(false, false, 0);
    performer->SetProp(loaded.release());  // the performer owns it and frees the one it replaces
    // A plain prop has no parts to edit, so combined edit is left. If the loaded prop is combined
    // the mode goes on, and the reset below starts at its first part.
    if (_multiMode && !performer->GetProp()->IsMulti()) {
        wxCommandEvent leave;
        OnButtonMultiMode(leave);
    }
    _currentPart = 0;
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::OnButtonSaveProp(wxCommandEvent&) {
    // In combined edit this is the current part, so the file then holds that part and not the
    // whole combined prop.
    PropBase* prop = GetCurrentProp(false);
    if (prop == nullptr) {
        PromptOver(this)->ShowMessage(_("There is no prop to save: select a prop first."), _("Cadenzia Error"),
                                      wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP);
        return;
    }
    wxString path = PromptOver(this)->ChooseFile(_("Save a Prop"), cdz::misc::GetPropsDir(true), wxEmptyString,
                                                 _("Cadenzia Prop (*.prp)|*.prp|All Files (*.*)|*.*"),
                                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) {
        return;
    }
    wxString error;
    if (!PropFile::Write(*prop, path, error)) {
        PromptOver(this)->ShowMessage(_("The prop could not be saved.") + "\n" + error, _("Cadenzia Error"),
                                      wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP);
    }
}

// ---- Editing ----

void ToolPrPanel::OnButtonLoadtexture(wxCommandEvent& event) {
    // Recovers the face from the button id; the range check keeps a foreign id from being used as
    // a face number.
    const int face = event.GetId() - kIdFirstFaceLoad;
    if (face < 0 || face > 5) {
        return;
    }
    const wxString path = PromptOver(this)->ChooseFile(_("Choose an Image to Open"), cdz::misc::GetPropsDir(true),
                                                       wxEmptyString, _("Image Files") + wxImage::GetImageExtWildcard(),
                                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!path.empty()) {
        // Checked before the undo step is recorded, so a cancelled dialog or a rejected picture
        // adds nothing to the stack.
        const wxString problem = cdz::tools::CheckPicture(path);
        if (!problem.empty()) {
            wxLogError("ToolPrPanel::OnButtonLoadtexture: Could not load %s", wxFileName(path).GetFullName());
            PromptOver(this)->ShowMessage(problem, _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE);
        } else {
            // Makes the canvas's GL context current before the images are loaded, so that any
            // textures made on the way belong to the context that draws them.
            if (GL_Window* canvas = FrameAccess::GetCanvas(prv_Frame())) {
                canvas->SetCurrentContext();
            }
            RecordPropUndo(true, false, 0);
            for (Prop* prop : GetEditedSingleProps()) {
                if (!prop->LoadFaceImage(path, face, true)) {
                    wxLogError("ToolPrPanel::OnButtonLoadtexture: Could not load %s", wxFileName(path).GetFullName());
                }
                prop->SetFaceShow(face, true);
                // A cutout's front and back are shown together, so a new front picture turns the
                // back face on as well.
                if (face == Prop::kFront && prop->GetPropType() == Prop::kCutout) {
                    prop->SetFaceShow(Prop::kBack, true);
                }
            }
        }
    }
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::OnCheckFace(wxCommandEvent& event) {
    for (int face = 0; face < 6; ++face) {
        // The event comes from the check box inside the skinned control, so it is that inner
        // object which is compared to find the row.
        if (event.GetEventObject() == _faceRows[face]._checkFace->GetCheckBox()) {
            RecordPropUndo(true, false, 0);
            for (Prop* prop : GetEditedSingleProps()) {
                prop->SetFaceShow(face, event.GetInt() != 0);
            }
        }
    }
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::OnCheckStanding(wxCommandEvent& event) {
    RecordPropUndo(true, false, 0);
    // Uses GetEditedProps rather than the plain props only, because combined props carry the
    // standing flag too.
    for (PropBase* prop : GetEditedProps()) {
        prop->SetStandable(event.GetInt() != 0);
    }
    // Performers can stand on props, so the list's positions are worked out anew before the views
    // are drawn; prv_SpinSize does the same after a size change.
    PerformerListSingleton::GetInstance()->UpdateAllPositions();
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::OnChoicePropType(wxCommandEvent&) {
    const int type = _choicePropType->GetSelection();
    if (type < 0) {
        return;
    }
    RecordPropUndo(true, false, 0);
    for (Prop* prop : GetEditedSingleProps()) {
        prop->SetPropType(type, false);
        // Switching to a model also gives the prop that instrument's default size. Other types
        // keep the size they had.
        if (type == Prop::kModel) {
            ApplyPitInstrumentSize(prop, prop->GetModelName());
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPrPanel::OnChoiceModel(wxCommandEvent&) {
    const int index = _choiceModel->GetSelection();
    if (index < 0) {
        return;
    }
    // Takes the untranslated name from the entry's data, since the displayed text may be
    // translated and would match neither the size table nor the name a prop stores.
    const wxString name = static_cast<ModelName3D*>(_choiceModel->GetClientObject(index))->_modelName;
    RecordPropUndo(true, false, 0);
    for (Prop* prop : GetEditedSingleProps()) {
        prop->SetModelName(name);
        prop->SetPropType(Prop::kModel, true);
        ApplyPitInstrumentSize(prop, name);
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPrPanel::ApplyPitInstrumentSize(Prop* prop, const wxString& name) {
    // Marimba, 3.25 by 1.25 by 1.5 in the table, becomes a stored size of 0.325, 0.125, 0.15 in
    // the order width, depth, height. A name that is not in the table leaves the size unchanged.
    for (const PitSize& size : kPitSizes) {
        if (name == size.name) {
            prop->SetSize(VECTOR3(size.width / 10.0f, size.depth / 10.0f, size.height / 10.0f));
            return;
        }
    }
}

void ToolPrPanel::OnColourChanged(wxColourPickerEvent& event) {
    RecordPropUndo(true, false, 0);
    const wxColour colour = event.GetColour();
    for (Prop* prop : GetEditedSingleProps()) {
        // Stores each channel as 0 to 1, the reverse of the conversion in UpdateToolDisplay; 255
        // becomes 1.0.
        prop->SetColor(VECTOR3(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f));
    }
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolPrPanel::prv_SpinSize(int axis, int kind, float value) {
    // The axis is 0 for width, 1 for depth and 2 for height, and kind keeps a run of changes to
    // one of them in a single undo step.
    RecordPropUndo(true, true, kind);
    for (Prop* prop : GetEditedSingleProps()) {
        // Only the one axis is replaced, so props of different sizes keep their other two
        // measures. A shown value of 6 is stored as 0.3. The panel is not refilled afterwards, so
        // the spin control keeps what the user entered.
        VECTOR3 size = prop->GetSize();
        size[axis] = value / 20.0f;
        prop->SetSize(size);
    }
    PerformerListSingleton::GetInstance()->UpdateAllPositions();
    prv_RefreshViews();
}

void ToolPrPanel::OnSpinWidth(wxSpinEvent&) { prv_SpinSize(0, kUndoWidth, _spinWidth->GetValue()); }

void ToolPrPanel::OnSpinHeight(wxSpinEvent&) { prv_SpinSize(2, kUndoHeight, _spinHeight->GetValue()); }

void ToolPrPanel::OnSpinDepth(wxSpinEvent&) { prv_SpinSize(1, kUndoDepth, _spinDepth->GetValue()); }

void ToolPrPanel::OnTextPropLabel(wxCommandEvent&) {
    // Skips changes made while UpdateToolDisplay fills the field, which would otherwise be written
    // back as if the user had typed them.
    if (_filling) {
        return;
    }
    std::shared_ptr<Performer> performer =
        PerformerListSingleton::GetInstance()->GetPerformerByName(GetCurrentPerformerName());
    if (performer) {
        performer->SetTag(std::string(_textPropLabel->GetValue().mb_str()));
        prv_RefreshViews();
    }
}

void ToolPrPanel::OnListBoxProps(wxCommandEvent&) {
    const int index = _listProps->GetSelection();
    if (index == wxNOT_FOUND) {
        return;
    }
    // The entry's PerformerProp leads back to the performer, so labels that are the same for two
    // props do not matter. Outside combined edit, UpdateToolDisplay then picks up the new
    // selection from the list.
    auto* entry = static_cast<PerformerProp*>(_listProps->GetClientObject(index));
    if (entry != nullptr && entry->GetPerformer()) {
        PerformerListSingleton::GetInstance()->SelectPerformer(entry->GetPerformer()->GetName(), false);
        prv_RefreshViews();
        UpdateToolDisplay();
    }
}
