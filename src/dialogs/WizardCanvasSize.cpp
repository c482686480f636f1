/*
 * Builds the wizard's last step, where the canvas comes from a preset, a canvas file or typed
 * values. Choosing a preset only fills the text boxes, and the file buttons only fill in a path;
 * nothing is stored at that point. When the page is about to be left, its page-changing handler
 * reads the controls into the wizard's shared selections. An existing canvas file wins over the
 * rest, and otherwise the six number boxes must all parse or the page stays open.
 */
#include "dialogs/WizardCanvasSize.h"

#include "view/FrameAccess.h"
#include "widgets/CdzTextCtrl.h"
#include "dialogs/NewDrillWizardSelections.h"
#include "foundation/FieldSettings.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "widgets/PictureFile.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <cerrno>
#include <cstdlib>

#include <locale.h>

namespace {

// The path as the C library sees it: one it cannot spell counts as missing.
bool IsExistingFile(const wxString& path) {
    // An empty box simply means that no file was chosen, and the page then goes on with its other
    // values.
    if (path.empty()) {
        return false;
    }
    const wxCharBuffer narrow = path.mb_str(wxConvLibc);
    if (narrow.data() == nullptr || narrow.length() == 0) {
        return false;
    }
    return wxFileName::FileExists(wxString(narrow.data(), wxConvLibc));
}

// The whole text as one number (leading white space allowed), with a decimal point
// whatever the locale: the presets are written so, and a comma locale must not refuse them.
bool ToDouble(const wxString& text, double& value) {
    const std::string narrow = text.ToStdString();
    if (narrow.empty()) {
        return false;
    }
    // The locale object is made on the first call and kept for the life of the program.
    static const locale_t plain = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    errno = 0;
    value = strtod_l(narrow.c_str(), &end, plain);
    // The end check refuses leftovers: "7.5" gives 7.5, while "7,5" stops at the comma and "7.5 "
    // at the trailing space. ERANGE refuses numbers a double cannot hold, such as "1e999". The
    // caller's value is overwritten even when the result is false.
    return end != narrow.c_str() && *end == '\0' && errno != ERANGE;
}

bool ToInt(const wxString& text, int& value) {
    const std::string narrow = text.ToStdString();
    if (narrow.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(narrow.c_str(), &end, 10);
    // A long can be wider than an int: 3000000000 may parse without ERANGE, so the int limits are
    // checked separately before the cast.
    if (end == narrow.c_str() || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

}  // namespace

// The six strings stand in the order prv_SetCanvasValues takes them: wide, then deep, for size,
// major grid and minor grid. The last two must be whole numbers, since ToInt reads them.
// wxTRANSLATE only marks the names for the catalogue; the lookup happens where they are used,
// because this table is set up before a language can be loaded. "Winterguard" and "Custom" share
// type and values, so picking either has the same effect.
const WizardCanvasSize::Preset WizardCanvasSize::kPresets[8] = {
    {wxTRANSLATE("Marching Band - College"), 417, {"360", "160", "7.5", "7.5", "4", "4"}},
    {wxTRANSLATE("MB - Perfect College"), 420, {"360", "157.5", "7.5", "7.5", "4", "4"}},
    {wxTRANSLATE("MB - High School"), 418, {"360", "160", "7.5", "7.5", "4", "4"}},
    {wxTRANSLATE("MB - Perfect High School"), 421, {"360", "157.5", "7.5", "7.5", "4", "4"}},
    {wxTRANSLATE("Drumcorps"), 417, {"360", "160", "7.5", "7.5", "4", "4"}},
    {wxTRANSLATE("Pro Football"), 423, {"360", "160", "7.5", "7.5", "4", "4"}},
    {wxTRANSLATE("Winterguard"), 419, {"90", "60", "7.5", "7.5", "4", "4"}},
    {wxTRANSLATE("Custom"), 419, {"90", "60", "7.5", "7.5", "4", "4"}},
};

// clang-format off
wxBEGIN_EVENT_TABLE(WizardCanvasSize, myWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, WizardCanvasSize::OnWizardPageChanging)
    EVT_CHOICE(wxID_ANY, WizardCanvasSize::OnChoicePreset)
    EVT_BUTTON(WizardCanvasSize::ID_LOAD_CANVAS, WizardCanvasSize::OnButtonLoadCanvas)
    EVT_BUTTON(WizardCanvasSize::ID_BROWSE_IMAGE, WizardCanvasSize::OnButtonBrowseImage)
wxEND_EVENT_TABLE()
// clang-format on

WizardCanvasSize::WizardCanvasSize(wxWizard* parent)
    : myWizardPageSimple(parent, nullptr, nullptr, wxNullBitmap, true) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    prv_AddHeading(page, _("Canvas"));
    const wxFont boldFont = prv_Font(11, true);
    wxFont plainFont = prv_Font(11, false);
    plainFont.SetFaceName(_("Tahoma"));
    // wxST_NO_AUTORESIZE keeps a label at the size given here, so the right-aligned captions line
    // up whatever their text.
    auto bold = [&](const wxString& text, const wxSize& size, long style) {
        auto* label = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, size, style | wxST_NO_AUTORESIZE,
                                       "staticText");
        label->SetFont(boldFont);
        return label;
    };
    auto plain = [&](const wxString& text) {
        auto* label = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        label->SetFont(plainFont);
        return label;
    };
    auto box = [&](int width, int height) {
        return new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, height), 0,
                               wxDefaultValidator, "text");
    };

    auto* top = new wxFlexGridSizer(2, 0, 0);
    top->Add(bold(_("Preset"), wxSize(-1, 15), wxALIGN_RIGHT), 0, wxALIGN_RIGHT | wxALL, 5);
    // The toolkit's own height: a choice box this toolkit draws is taller than 25 pixels,
    // and at 25 its text is cut off below.
    _choicePreset = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(180, -1));
    for (const Preset& preset : kPresets) {
        _choicePreset->Append(wxGetTranslation(preset.name));
    }
    // Selecting from code sends no choice event, so OnChoicePreset does not run; the values and
    // the disabled size boxes are set by hand further down.
    _choicePreset->SetSelection(0);
    prv_WidenToEntries(_choicePreset);
    top->Add(_choicePreset, 0, wxALL, 5);
    auto* loadRow = new wxBoxSizer(wxHORIZONTAL);
    loadRow->SetMinSize(wxSize(490 / 2, 22));
    loadRow->Add(0, 0, 1, wxEXPAND);
    loadRow->Add(bold(_("or"), wxDefaultSize, 0), 0, wxALL, 5);
    _buttonLoad = new myPropertiesButtonHalf(this, ID_LOAD_CANVAS, _("Load"), wxDefaultPosition, 0, "wxSkinButton");
    loadRow->Add(_buttonLoad, 0, wxALL, 5);
    top->Add(loadRow, 0, wxEXPAND | wxALIGN_RIGHT);
    _textCanvasFile = box(180, 25);
    top->Add(_textCanvasFile, 0, wxALL, 5);
    page->Add(top, 1, wxALIGN_CENTER_HORIZONTAL);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    const wxBitmap divider = cdz::misc::ReadBitmap("bitmaps/Wizard/wizDivider.gif", wxBITMAP_TYPE_ANY);
    _divider = new wxStaticBitmap(this, wxID_ANY, divider);
    middle->Add(_divider, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* customize = bold(_("Customize"), wxSize(-1, 30), wxALIGN_CENTRE_HORIZONTAL);
    customize->SetFont(prv_Font(11, true, false, true));
    middle->Add(customize, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    page->Add(middle, 0, wxALIGN_CENTER_HORIZONTAL);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    // Adds one caption and one pair of boxes, which fill the two columns of a grid row. The
    // pointers come in by reference so that the new boxes land in the page's own members.
    auto pairRow = [&](const wxString& label, CdzTextCtrl*& wide, CdzTextCtrl*& deep) {
        grid->Add(bold(label, wxSize(190, 20), wxALIGN_RIGHT), 0, wxALIGN_RIGHT | wxALL, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        wide = box(50, 20);
        deep = box(50, 20);
        row->Add(wide, 0, wxALL, 5);
        row->Add(plain(_("Wide, by")), 0, wxALL, 5);
        row->Add(deep, 0, wxALL, 5);
        row->Add(plain(_("Deep")), 0, wxALL, 5);
        grid->Add(row, 1, wxEXPAND);
    };
    pairRow(_("Size of Area in feet:"), _textWide, _textDeep);
    _textWide->Disable();
    _textDeep->Disable();
    grid->Add(bold(_("Flooring Image or Color:"), wxSize(190, 20), wxALIGN_RIGHT), 0, wxALIGN_RIGHT | wxALL, 5);
    auto* floorRow = new wxBoxSizer(wxHORIZONTAL);
    _textFloorImage = box(100, 20);
    floorRow->Add(_textFloorImage, 0, wxALL, 5);
    _buttonBrowse =
        new myPropertiesButtonHalf(this, ID_BROWSE_IMAGE, _("Browse"), wxDefaultPosition, 0, "wxSkinButton");
    floorRow->Add(_buttonBrowse, 0, wxALL, 5);
    floorRow->Add(plain("/"), 0, wxALL, 5);
    // This starting colour is stored even if the user never opens the picker, so without a canvas
    // file the new field takes it.
    _colourPickerFloor = new wxColourPickerCtrl(this, wxID_ANY, wxColour(115, 120, 31), wxDefaultPosition,
                                                wxSize(-1, 30), wxBORDER_NONE);
    floorRow->Add(_colourPickerFloor, 0, wxALL, 5);
    grid->Add(floorRow, 1, wxEXPAND);
    pairRow(_("Major Grid Divisions:"), _textMajorWide, _textMajorDeep);
    pairRow(_("Minor Grid Divisions:"), _textMinorWide, _textMinorDeep);
    page->Add(grid, 0, wxEXPAND);

    // These repeat the first entry of kPresets, the one selected above, and have to change along
    // with it.
    prv_SetCanvasValues("360", "160", "7.5", "7.5", "4", "4");
    // The text has to be in place before AddNavigationButtons, which sizes the instruction box to
    // fit it.
    _instructions->SetLabel(wxString(_("Step 5:")) + "\n" + _("Choose the Canvas where your Performance will take place ") +
                            "\n" + _("Use a preset designed by us, or Load one from a file ") + "\n" +
                            _("Customize Size and Colour, even Load an Image!"));
    AddNavigationButtons(page);
    SetSizer(page);
    Layout();
    // The button exists only once AddNavigationButtons has run. Just its label changes: it still
    // sends kButtonNext, which finishes the wizard because this page has no next one.
    _buttonNext->SetLabel(_("Finish"));
}

void WizardCanvasSize::prv_SetCanvasValues(const wxString& wide, const wxString& deep, const wxString& majorWide,
                                           const wxString& majorDeep, const wxString& minorWide,
                                           const wxString& minorDeep) {
    _textWide->SetValue(wide);
    _textDeep->SetValue(deep);
    _textMajorWide->SetValue(majorWide);
    _textMajorDeep->SetValue(majorDeep);
    _textMinorWide->SetValue(minorWide);
    _textMinorDeep->SetValue(minorDeep);
}

// The event carries the text shown in the list, so it is compared with the translated names. If
// two names had the same translation, the earlier preset would be taken.
void WizardCanvasSize::OnChoicePreset(wxCommandEvent& event) {
    const wxString chosen = event.GetString();
    for (const Preset& preset : kPresets) {
        if (chosen == wxGetTranslation(preset.name)) {
            _fieldType = preset.fieldType;
            prv_SetCanvasValues(preset.values[0], preset.values[1], preset.values[2], preset.values[3],
                                preset.values[4], preset.values[5]);
            break;
        }
    }
    // The size boxes accept typing only for the custom type; the grid boxes are not touched here.
    const bool custom = _fieldType == FieldSettings::kCustom;
    _textWide->Enable(custom);
    _textDeep->Enable(custom);
}

void WizardCanvasSize::OnButtonLoadCanvas(wxCommandEvent&) {
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose a Canvas to open"), cdz::misc::GetCanvasesDir(true), wxEmptyString,
        _("Cadenzia Field (*.cnv)|*.cnv|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling gives an empty path, and the box then keeps what it had. The path is not checked
    // or stored until the page is left.
    if (!path.empty()) {
        _textCanvasFile->SetValue(path);
    }
}

// Works like the canvas button for the floor image box, with an empty default name when there is
// no frame.
void WizardCanvasSize::OnButtonBrowseImage(wxCommandEvent&) {
    const FrameAccess* frame = FrameAccess::Get();
    const wxString preset = frame != nullptr ? frame->GetProgramPath() : wxString();
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose an Image to open"), cdz::misc::GetCanvasesDir(true), preset,
        wxString(_("Image Files")) + wxImage::GetImageExtWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!path.empty()) {
        _textFloorImage->SetValue(path);
    }
}

// The toolkit sends this before it leaves the page, also when finishing, so the selections are
// filled in by the time Wizard::OnWizardFinished calls Apply.
void WizardCanvasSize::OnWizardPageChanging(wxWizardEvent& event) {
    NewDrillWizardSelections* selections = prv_GetSelections();
    if (selections == nullptr) {
        return;
    }
    if (IsExistingFile(_textCanvasFile->GetValue())) {
        selections->SetCanvasFile(_textCanvasFile->GetValue());
        selections->SetUseCanvasFile(true);
        // The number boxes are not even parsed here, so a bad entry in them cannot block a canvas
        // file. Apply reads none of the other field settings in that case.
        return;
    }
    // Takes back an earlier choice, for a user who returned to this page and cleared the file box.
    selections->SetUseCanvasFile(false);
    double wide = 0, deep = 0, majorWide = 0, majorDeep = 0;
    int minorWide = 0, minorDeep = 0;
    // The six values are parsed into locals first, so a veto leaves the stored size and grid as
    // they were. Clearing a single box is enough to keep the page open.
    if (!ToDouble(_textWide->GetValue(), wide) || !ToDouble(_textDeep->GetValue(), deep) ||
        !ToDouble(_textMajorWide->GetValue(), majorWide) || !ToDouble(_textMajorDeep->GetValue(), majorDeep) ||
        !ToInt(_textMinorWide->GetValue(), minorWide) || !ToInt(_textMinorDeep->GetValue(), minorDeep)) {
        event.Veto();
        return;
    }
    selections->SetFieldSize(VECTOR2(static_cast<float>(wide), static_cast<float>(deep)));
    selections->SetMajorGridDistance(VECTOR2(static_cast<float>(majorWide), static_cast<float>(majorDeep)));
    selections->SetMinorGridDivisions(minorWide, minorDeep);
    selections->SetFieldType(_fieldType);
    selections->SetFloorColour(_colourPickerFloor->GetColour());
    // A path that names no existing file does not hold up the page; the floor then gets just its
    // colour. Clearing the flag also undoes an image accepted on an earlier pass.
    if (IsExistingFile(_textFloorImage->GetValue())) {
        selections->SetFloorImage(_textFloorImage->GetValue());
        selections->SetUseFloorImage(true);
    } else {
        selections->SetUseFloorImage(false);
    }
}
