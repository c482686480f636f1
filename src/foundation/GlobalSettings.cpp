/*
 * Holds the program-wide user settings in one shared instance and moves them to and from the
 * configuration file and the drill JSON. The constructor fills in defaults and then lays the saved
 * file over them, so whatever an older file lacks keeps its default. Saving writes the fields in
 * one fixed order, and loading follows that order while skipping what the file's version did not
 * have yet. The grid names take a second path: one table supplies both their defaults and their
 * JSON keys, and they are translated when reset and again when shown.
 */
#include "foundation/GlobalSettings.h"

#include "archive/ArchiveWriter.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/FileReadBuffer.h"
#include "archive/TextOArchive.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/Misc.h"
#include "foundation/wxStringBoostSerialization.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/array.hpp>
#include <boost/serialization/string.hpp>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <new>
#include <string>

namespace {

// Created by Instance and freed by DeleteInstance; null before the first and after the second.
GlobalSettings* gGlobalSettingsInstance = nullptr;

// wxTRANSLATE only marks a text for the catalogue, so the table holds the English words and
// ResetGridNames does the translating. The JSON keys are never translated, which keeps documents
// readable across languages.
struct GridNameDefault {
    const char* name;
    const char* shortForm;
    const char* jsonKey;
    const char* shortJsonKey;
};

// In the order of the GridLine indexes.
const GridNameDefault kGridNameDefaults[GlobalSettings::kGridNames] = {
    {wxTRANSLATE("Front Sideline"), wxTRANSLATE("FS"), "sidelineFront", "shortSidelineFront"},
    {wxTRANSLATE("Back Sideline"), wxTRANSLATE("BS"), "sidelineBack", "shortSidelineBack"},
    {wxTRANSLATE("Stage Right"), wxTRANSLATE("St.R"), "stageRight", "shortStageRight"},
    {wxTRANSLATE("Stage Left"), wxTRANSLATE("St.L"), "stageLeft", "shortStageLeft"},
    {wxTRANSLATE("Stage Front"), wxTRANSLATE("St.F"), "stageFront", "shortStageFront"},
    {wxTRANSLATE("Stage Back"), wxTRANSLATE("St.B"), "stageBack", "shortStageBack"},
    {wxTRANSLATE("Inside"), wxTRANSLATE("In"), "inside", "shortInside"},
    {wxTRANSLATE("Outside"), wxTRANSLATE("Out"), "outside", "shortOutside"},
    {wxTRANSLATE("In Front"), wxTRANSLATE("F"), "inFront", "shortInFront"},
    {wxTRANSLATE("Behind"), wxTRANSLATE("B"), "behind", "shortBehind"},
    {wxTRANSLATE("Back Hash"), wxTRANSLATE("BH"), "backHash", "shortBackHash"},
    {wxTRANSLATE("Front Hash"), wxTRANSLATE("FH"), "frontHash", "shortFrontHash"},
};

// The reference lines the archive has held since version 7, in archive order.
const int kArchivedGridLines[] = {GlobalSettings::kFrontSideline, GlobalSettings::kBackSideline,
                                  GlobalSettings::kStageRight,    GlobalSettings::kStageLeft,
                                  GlobalSettings::kInside,        GlobalSettings::kOutside,
                                  GlobalSettings::kInFront,       GlobalSettings::kBehind,
                                  GlobalSettings::kBackHash,      GlobalSettings::kFrontHash};

// Gives some text for any input: a string as it is, another value as its JSON text (5 becomes
// "5"), and the word "null" when the key is absent or gridNames is not an object.
wxString GlobalSettingsJsonText(const JsonValue& gridNames, const char* key) {
    if (!gridNames.is_object()) {
        return "null";
    }
    auto found = gridNames.find(key);
    if (found == gridNames.end()) {
        return "null";
    }
    if (found->is_string()) {
        return wxString::FromUTF8(found->get<std::string>());
    }
    return wxString::FromUTF8(found->dump());
}

}  // namespace

// The first call also reads the settings file, since the constructor does so.
GlobalSettings* GlobalSettings::Instance() {
    if (gGlobalSettingsInstance == nullptr) {
        gGlobalSettingsInstance = new GlobalSettings;
    }
    return gGlobalSettingsInstance;
}

bool GlobalSettings::HasInstance() { return gGlobalSettingsInstance != nullptr; }

// Nothing is saved here, so changes must go through Save first. Pointers from Instance are dead
// afterwards, and the next Instance call builds a new object from the file.
void GlobalSettings::DeleteInstance() {
    delete gGlobalSettingsInstance;
    gGlobalSettingsInstance = nullptr;
}

// The file name is joined on without a separator, so GetUserDataDir(true) has to supply the
// closing one.
wxString GlobalSettings::GetSettingsFilePath() { return cdz::misc::GetUserDataDir(true) + "Cadenzia.cfg"; }

// The order matters: the administration settings must exist and the defaults must be set before
// prv_Load, which reads into the former and overwrites the latter.
GlobalSettings::GlobalSettings() : _printColour(0, 0, 0), _administrationSettings(std::make_unique<AdministrationSettings>()) {
    ResetGridNames();
    _displaySettings[1].SetPerformerStyle(40);
    prv_Load();
}

GlobalSettings::~GlobalSettings() = default;

// A file that cannot be opened, as on a first start, is no error: the defaults simply stay.
void GlobalSettings::prv_Load() {
    cdz::files::FileReadBuffer buffer(65536);
    if (!buffer.Open(std::string(GetSettingsFilePath().fn_str()))) {
        return;
    }
    std::istream in(&buffer);
    // Failures derived from std::exception are logged and end here, so the constructor still
    // completes. The two specific types derive from std::exception and must be caught before it.
    try {
        cdz::files::CheckedTextIArchive ia(in);
        ia >> *this;
    } catch (const boost::archive::archive_exception& e) {
        wxLogError(
            "GlobalSettings::GlobalSettings Cannot load GlobalSettings Config file caught "
            "boost::archive::archive_exception. error=%s",
            e.what());
    } catch (const std::bad_alloc&) {
        wxLogError(
            "GlobalSettings::GlobalSettings Error loading Cadenzia.cfg configuariton file. It will be "
            "regenerated but your personal settings have been reset.");
    } catch (const std::exception& e) {
        wxLogError(
            "GlobalSettings::GlobalSettings Cannot load GlobalSettings Config file. Cought std::exception. "
            "error=%s",
            e.what());
    }
}

void GlobalSettings::Save() {
    const wxString dir = cdz::misc::GetUserDataDir(false);
    // wxPATH_MKDIR_FULL also creates missing parent folders.
    if (!wxFileName::DirExists(dir) && !wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        wxLogError("GlobalSettings::Save: cannot create the folder %s", dir);
        return;
    }
    // The one safe writer logs why a save failed; the saved file stays, a linked one stays linked.
    wxString error;
    cdz::files::WriteArchiveFile(GetSettingsFilePath(), *this, error);
}

// The order of these lines is the file format, and load must read in the same order. A new field
// needs a higher class version and a branch in load at the matching place.
template <class Archive>
void GlobalSettings::save(Archive& ar, const unsigned int /*version*/) const {
    ar& _cameraViews;
    ar& _animation;
    ar& _performerTextures;
    ar& _flagTextures;
    ar& _propTextures;
    ar& _displaySettings;
    ar& _colourAllPerformers;
    // GetAsString may give a colour's name instead of its numbers, so the names must be registered
    // before the text is made; load does the same before it parses one.
    cdz::misc::EnsureColourNames();
    std::string printColour = cdz::archive::ToArchiveText(_printColour.GetAsString());
    ar& printColour;
    ar& _sceneryType;
    ar& _lastInstalledVersion;
    // Archived as an object, not as a pointer, so load fills the existing one and the pointer must
    // not be null.
    ar&* _administrationSettings;
    for (int line : kArchivedGridLines) ar& _gridNames[line];
    for (int line : kArchivedGridLines) ar& _shortGridNames[line];
    ar& _useShortGridNames;
    ar& _gridNames[kStageFront];
    ar& _gridNames[kStageBack];
    ar& _shortGridNames[kStageFront];
    ar& _shortGridNames[kStageBack];
    ar& _labelColour;
    ar& _extraFlag;
    ar& _stepfolioNextFormat;
    // The enums and the paper size pass through int locals, so the file holds plain numbers that
    // load converts back.
    int orientation = static_cast<int>(_printOrientation);
    int paperId = static_cast<int>(_paperId);
    int paperWidth = _paperSize.GetWidth();
    int paperHeight = _paperSize.GetHeight();
    ar& orientation;
    ar& paperId;
    ar& paperWidth;
    ar& paperHeight;
    ar& _allTextBlack;
    ar& _showPerformerNames;
    ar& _showStepSize;
    ar& _showRehearsalMark;
    ar& _adjustLabelsOnForms;
    ar& _colloquialStepSize;
    ar& _autoScroll;
    ar& _dotSheetFormat;
    ar& _mergeSubsetHalts;
    ar& _dotSheetPerformers;
    ar& _expressiveStepSize;
    ar& _printMarginTopLeft.x;
    ar& _printMarginTopLeft.y;
    ar& _printMarginBottomRight.x;
    ar& _printMarginBottomRight.y;
}

template <class Archive>
void GlobalSettings::load(Archive& ar, const unsigned int version) {
    // Refused before a single field is read, because the layout of a newer record is unknown.
    // prv_Load logs the exception.
    if (version > kClassVersion) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                "GlobalSettings");
    }
    ar& _cameraViews;
    if (version >= 1) {
        ar& _animation;
        // Versions 1 and 2 held a bool here. It has to be read although its value is dropped, or
        // every later field would be taken from the wrong place.
        if (version <= 2) {
            bool discarded = false;
            ar& discarded;
        }
        ar& _performerTextures;
        ar& _flagTextures;
        ar& _propTextures;
        ar& _displaySettings;
    }
    if (version >= 2) {
        ar& _colourAllPerformers;
        std::string printColour;
        ar& printColour;
        cdz::archive::CheckArchiveText(printColour);
        cdz::misc::EnsureColourNames();
        wxColour colour;
        // Parsed into a local, so a text that names no colour leaves the print colour as it was.
        if (colour.Set(cdz::archive::FromArchiveText(printColour))) {
            _printColour = colour;
        } else {
            wxLogWarning("GlobalSettings::load unknown print colour '%s' ignored",
                         cdz::archive::FromArchiveText(printColour));
        }
    }
    if (version >= 4)
        ar& _sceneryType;
    if (version >= 5)
        ar& _lastInstalledVersion;
    if (version >= 6)
        ar&* _administrationSettings;
    if (version >= 7) {
        for (int line : kArchivedGridLines) ar& _gridNames[line];
        for (int line : kArchivedGridLines) {
            // Versions 7 and 8 stored the back-sideline short form where the
            // stage-left one belongs.
            const int target = (line == kStageLeft && version <= 8) ? kBackSideline : line;
            // In a version 8 file the fourth short name therefore replaces the back-sideline one
            // read second, and stage left keeps its default.
            ar& _shortGridNames[target];
        }
        ar& _useShortGridNames;
    }
    // This block stands before the version 8 one because it follows the order in the file, not the
    // version numbers. A version 8 file skips it and goes straight on to the label colour.
    if (version >= 9) {
        ar& _gridNames[kStageFront];
        ar& _gridNames[kStageBack];
        ar& _shortGridNames[kStageFront];
        ar& _shortGridNames[kStageBack];
    }
    if (version >= 8)
        ar& _labelColour;
    if (version >= 10)
        ar& _extraFlag;
    if (version >= 11)
        ar& _stepfolioNextFormat;
    if (version >= 12) {
        int orientation = 0;
        int paperId = 0;
        int paperWidth = 0;
        int paperHeight = 0;
        ar& orientation;
        ar& paperId;
        ar& paperWidth;
        ar& paperHeight;
        // Any number other than wxPORTRAIT counts as landscape, so a stray value cannot become an
        // unknown orientation.
        _printOrientation = orientation == wxPORTRAIT ? wxPORTRAIT : wxLANDSCAPE;
        _paperId = static_cast<wxPaperSize>(paperId);
        _paperSize = wxSize(paperWidth, paperHeight);
    }
    if (version >= 13) {
        ar& _allTextBlack;
        ar& _showPerformerNames;
    }
    if (version >= 14) {
        ar& _showStepSize;
        ar& _showRehearsalMark;
        ar& _adjustLabelsOnForms;
    }
    if (version >= 15)
        ar& _colloquialStepSize;
    if (version >= 16)
        ar& _autoScroll;
    // Version 17 has no branch of its own, so its files are read just like those of version 16.
    if (version >= 18) {
        ar& _dotSheetFormat;
        ar& _mergeSubsetHalts;
        ar& _dotSheetPerformers;
        ar& _expressiveStepSize;
    }
    if (version >= 19) {
        wxPoint topLeft, bottomRight;
        ar& topLeft.x;
        ar& topLeft.y;
        ar& bottomRight.x;
        ar& bottomRight.y;
        // Goes through the setter so that margins from the file are held to the same lower limit:
        // -5 becomes 0.
        SetPrintMargins(topLeft, bottomRight);
    }
}

// The template bodies are in this source file, so the archive types used elsewhere must be
// instantiated here; a further archive type needs its own lines.
template void GlobalSettings::save(cdz::files::TextOArchive&, const unsigned int) const;
template void GlobalSettings::load(cdz::files::CheckedTextIArchive&, const unsigned int);

// Any other type is ignored and the current scenery stays.
void GlobalSettings::SetSceneryType(int type) {
    if (type == 1 || type == 2) {
        _sceneryType = type;
    }
}

// Built afresh from the stored orientation and paper, so changes to the result count only once
// they are passed to SetPrintData.
wxPrintData GlobalSettings::GetPrintData() const {
    wxPrintData data;
    data.SetOrientation(_printOrientation);
    data.SetPaperId(_paperId);
    data.SetPaperSize(_paperSize);
    return data;
}

// With keepOrientation the stored orientation survives. This suits data that began as
// GetPortraitPrintData, whose forced portrait should not replace the user's choice.
void GlobalSettings::SetPrintData(const wxPrintData& data, bool keepOrientation) {
    if (!keepOrientation) {
        _printOrientation = data.GetOrientation() == wxPORTRAIT ? wxPORTRAIT : wxLANDSCAPE;
    }
    _paperId = data.GetPaperId();
    _paperSize = data.GetPaperSize();
}

wxPrintData GlobalSettings::GetPortraitPrintData() const {
    wxPrintData portrait(GetPrintData());
    portrait.SetOrientation(wxPORTRAIT);
    return portrait;
}

void GlobalSettings::SetPrintMargins(const wxPoint& topLeft, const wxPoint& bottomRight) {
    _printMarginTopLeft = wxPoint(std::max(0, topLeft.x), std::max(0, topLeft.y));
    _printMarginBottomRight = wxPoint(std::max(0, bottomRight.x), std::max(0, bottomRight.y));
}

// Index 1 gives the second record and every other index the first, so no index reaches outside the
// array.
DisplaySettings& GlobalSettings::GetDisplaySettings(int index) { return _displaySettings[index == 1 ? 1 : 0]; }

// Picks the record by the mode of the view now installed: 1 for 3D, 2 for print layout, 0 for the
// rest. The reference is to the stored record, so it should be fetched again after the mode
// changes.
DisplaySettings& GlobalSettings::GetCurrentDisplaySettings() {
    const int mode = FieldView::Get().GetViewMode();
    if (mode == cdz::kView3D)
        return _displaySettings[1];
    if (mode == cdz::kViewPrintLayout)
        return _displaySettings[2];
    return _displaySettings[0];
}

// An unknown slot gives a fixed view instead of an error, while SetCameraView reports the same
// slot with false.
CameraView GlobalSettings::GetCameraView(int slot) const {
    if (slot < 0 || slot >= kCameraViews) {
        return CameraView(VECTOR3(0.0f, -0.1f, 21.0f), VECTOR3(0.0f, 0.0f, 0.0f));
    }
    return _cameraViews[slot];
}

bool GlobalSettings::SetCameraView(CameraView view, int slot) {
    if (slot < 0 || slot >= kCameraViews) {
        return false;
    }
    _cameraViews[slot] = view;
    return true;
}

wxString GlobalSettings::GetGridName(int index, bool shortForm) const {
    if (index < 0 || index >= kGridNames) {
        return wxString();
    }
    return shortForm ? _shortGridNames[index] : _gridNames[index];
}

// Translates at display time, so a stored English name appears in the user's language. A name
// without a catalogue entry, such as one the user typed, comes back unchanged.
wxString GlobalSettings::GetShownGridName(int index, bool shortForm) const {
    return wxGetTranslation(GetGridName(index, shortForm));
}

void GlobalSettings::SetGridName(int index, bool shortForm, const wxString& name) {
    if (index < 0 || index >= kGridNames) {
        return;
    }
    (shortForm ? _shortGridNames[index] : _gridNames[index]) = name;
}

// Stores the names in the language active at this moment; a later change of language does not
// alter them until the next reset.
void GlobalSettings::ResetGridNames() {
    for (int i = 0; i < kGridNames; ++i) {
        _gridNames[i] = wxGetTranslation(kGridNameDefaults[i].name);
        _shortGridNames[i] = wxGetTranslation(kGridNameDefaults[i].shortForm);
    }
}

// Replaces every name, long and short. A key missing from the document does not keep the old name
// but stores the text "null".
void GlobalSettings::ConvertGridNamesJson(JsonValue& gridNames) {
    for (int i = 0; i < kGridNames; ++i) {
        _gridNames[i] = GlobalSettingsJsonText(gridNames, kGridNameDefaults[i].jsonKey);
        _shortGridNames[i] = GlobalSettingsJsonText(gridNames, kGridNameDefaults[i].shortJsonKey);
    }
}

// Uses the same key table as ConvertGridNamesJson, so what is written here can be read back there.
// An earlier "gridNames" member of root is replaced whole.
void GlobalSettings::EmitGridNamesJson(JsonValue& root) const {
    JsonValue names = JsonValue::object();
    for (int i = 0; i < kGridNames; ++i) {
        names[kGridNameDefaults[i].jsonKey] = _gridNames[i].utf8_string();
    }
    for (int i = 0; i < kGridNames; ++i) {
        names[kGridNameDefaults[i].shortJsonKey] = _shortGridNames[i].utf8_string();
    }
    root["gridNames"] = names;
}
