/*
 * Holds the user's preferences in one object that callers reach through Instance(), the
 * constructor and destructor being private. The one-line setters only change the value in memory;
 * keeping it beyond that is the separate call Save(). Boost.Serialization carries the object
 * through a split pair, save and load, together with a class version number. Options that belong
 * to a view sit in DisplaySettings objects, so the canvas-texture calls pass on to whichever view
 * is current.
 */
#pragma once

#include "foundation/DisplaySettings.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR4.h"
#include "foundation/CameraView.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/cmndata.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

// Declared only, which is enough for a pointer; code that uses the object behind
// GetAdministrationSettings() has to include the full definition itself.
class AdministrationSettings;

// The user's settings, kept in the settings file "Cadenzia.cfg" in the user data folder.
class GlobalSettings {
public:
    // Boost stores this number in an archive and hands it back to load as `version`. An archive
    // written at 18 arrives as 18 although the constant is 19, which lets load tell an older field
    // layout from the present one. Raise it when the set of saved fields changes.
    static constexpr unsigned int kClassVersion = 19;
    // Camera slots run from 0 to 4.
    static constexpr int kCameraViews = 5;
    static constexpr int kDisplaySettings = 3;
    // Has to equal the number of GridLine entries, since both name arrays are sized by it:
    // kFrontSideline is 0 and kFrontHash is 11, which makes 12.
    static constexpr int kGridNames = 12;
    // Indexes of the reference lines in the name arrays.
    enum GridLine {
        // Counting starts at 0 and each entry is an array index, so moving an entry changes which
        // name it finds in both arrays.
        kFrontSideline,
        kBackSideline,
        kStageRight,
        kStageLeft,
        kStageFront,
        kStageBack,
        kInside,
        kOutside,
        kInFront,
        kBehind,
        kBackHash,
        kFrontHash
    };

    static GlobalSettings* Instance();
    static void DeleteInstance();
    static bool HasInstance();
    // The settings file's full path.
    static wxString GetSettingsFilePath();

    void Save();

    bool IsAutoScroll() const { return _autoScroll; }
    void SetAutoScroll(bool value) { _autoScroll = value; }
    bool IsAnimationEnabled() const { return _animation; }
    void SetAnimationEnabled(bool value) { _animation = value; }
    bool IsFlagTexturesEnabled() const { return _flagTextures; }
    void SetFlagTexturesEnabled(bool value) { _flagTextures = value; }
    bool IsPerformerTexturesEnabled() const { return _performerTextures; }
    void SetPerformerTexturesEnabled(bool value) { _performerTextures = value; }
    bool IsPropTexturesEnabled() const { return _propTextures; }
    void SetPropTexturesEnabled(bool value) { _propTextures = value; }
    bool IsColourAllPerformers() const { return _colourAllPerformers; }
    void SetColourAllPerformers(bool value) { _colourAllPerformers = value; }
    wxColour GetPrintColour() const { return _printColour; }
    void SetPrintColour(const wxColour& colour) { _printColour = colour; }
    bool IsMergeSubsetHalts() const { return _mergeSubsetHalts; }
    void SetMergeSubsetHalts(bool value) { _mergeSubsetHalts = value; }
    bool IsAllTextBlack() const { return _allTextBlack; }
    void SetAllTextBlack(bool value) { _allTextBlack = value; }
    int GetDotSheetFormat() const { return _dotSheetFormat; }
    void SetDotSheetFormat(int value) { _dotSheetFormat = value; }
    int GetDotSheetPerformers() const { return _dotSheetPerformers; }
    void SetDotSheetPerformers(int value) { _dotSheetPerformers = value; }
    bool IsShowRealNames() const { return _showPerformerNames; }
    void SetShowRealNames(bool value) { _showPerformerNames = value; }
    bool IsShowStepSize() const { return _showStepSize; }
    void SetShowStepSize(bool value) { _showStepSize = value; }
    bool IsColloquialStepSize() const { return _colloquialStepSize; }
    void SetColloquialStepSize(bool value) { _colloquialStepSize = value; }
    bool IsExpressiveStepSize() const { return _expressiveStepSize; }
    void SetExpressiveStepSize(bool value) { _expressiveStepSize = value; }
    bool IsShowRehearsalMark() const { return _showRehearsalMark; }
    void SetShowRehearsalMark(bool value) { _showRehearsalMark = value; }
    int GetSceneryType() const { return _sceneryType; }
    // Only 1 (stands) and 2 (stadium) are taken.
    void SetSceneryType(int type);
    wxString GetLastInstalledVersion() const { return _lastInstalledVersion; }
    void SetLastInstalledVersion(const wxString& version) { _lastInstalledVersion = version; }
    bool IsUseShortGridNames() const { return _useShortGridNames; }
    void SetUseShortGridNames(bool value) { _useShortGridNames = value; }
    bool IsStepfolioNextFormat() const { return _stepfolioNextFormat; }
    void SetStepfolioNextFormat(bool value) { _stepfolioNextFormat = value; }
    bool IsAdjustLabelsOnForms() const { return _adjustLabelsOnForms; }
    void SetAdjustLabelsOnForms(bool value) { _adjustLabelsOnForms = value; }
    VECTOR4 GetLabelColour() const { return _labelColour; }
    void SetLabelColour(const VECTOR4& colour) { _labelColour = colour; }
    // Lends the object without giving it away: the unique_ptr still owns it, so callers must not
    // delete the pointer or keep it after these settings are gone.
    AdministrationSettings* GetAdministrationSettings() { return _administrationSettings.get(); }

    // The page setup is kept as plain values: the toolkit's print data is made when asked
    // for, since one made before the toolkit's printing starts crashes its dialogs.
    wxPrintData GetPrintData() const;
    void SetPrintData(const wxPrintData& data, bool keepOrientation);
    wxPrintData GetPortraitPrintData() const;
    wxPrintOrientation GetPrintOrientation() const { return _printOrientation; }
    // Paper margins in whole millimetres; negative ones are taken as none.
    wxPoint GetPrintMarginTopLeft() const { return _printMarginTopLeft; }
    wxPoint GetPrintMarginBottomRight() const { return _printMarginBottomRight; }
    void SetPrintMargins(const wxPoint& topLeft, const wxPoint& bottomRight);

    // Tests for a difference, not for a higher number: with "2.1" stored, both "2.2" and "2.0"
    // count as new, and so does any version while the stored one is empty.
    bool IsNewVersion(const wxString& version) const { return version != _lastInstalledVersion; }

    // 0 the 2D view, 1 the 3D view; any other index gives the 2D view's.
    DisplaySettings& GetDisplaySettings(int index);
    // The settings of the view now shown (the print layout's included).
    DisplaySettings& GetCurrentDisplaySettings();
    // No field of this class backs this pair. The flag lives in the current view's settings, so
    // the answer can change when another view is shown, and setting it leaves the other views' own
    // settings alone.
    bool IsCanvasTexturesEnabled() { return GetCurrentDisplaySettings().IsCanvasTexturesEnabled(); }
    void SetCanvasTexturesEnabled(bool enabled) { GetCurrentDisplaySettings().SetCanvasTexturesEnabled(enabled); }

    // Returned by value: changing the result does not touch the stored view until it is handed
    // back through SetCameraView.
    CameraView GetCameraView(int slot) const;
    bool SetCameraView(CameraView view, int slot);

    // Reference-line names by GridLine index, long or short form.
    wxString GetGridName(int index, bool shortForm) const;
    // The name as shown and printed: a default name in the current language, the user's own as typed.
    wxString GetShownGridName(int index, bool shortForm) const;
    void SetGridName(int index, bool shortForm, const wxString& name);
    void ResetGridNames();
    void ConvertGridNamesJson(JsonValue& gridNames);
    void EmitGridNamesJson(JsonValue& root) const;

    // save and load must handle the same fields in the same order for a given version, as a plain
    // Boost archive is read back in the sequence it was written.
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    // Generates the single serialize() member that Boost calls, which forwards to save for an
    // output archive and to load for an input one.
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    GlobalSettings(const GlobalSettings&) = delete;
    // A copy would be a second set of settings drifting apart from the shared one; the unique_ptr
    // member could not be copied either.
    GlobalSettings& operator=(const GlobalSettings&) = delete;

private:
    // Gives Boost's access class entry to the private members, the constructor and destructor
    // included.
    friend class boost::serialization::access;

    GlobalSettings();
    // Defined outside the header because destroying the unique_ptr needs the complete
    // AdministrationSettings type, which is only declared here.
    ~GlobalSettings();

    void prv_Load();

    CameraView _cameraViews[kCameraViews];
    bool _autoScroll = true;
    bool _animation = true;
    bool _flagTextures = true;
    bool _performerTextures = true;
    bool _propTextures = true;
    bool _colourAllPerformers = false;
    wxColour _printColour;
    bool _mergeSubsetHalts = false;
    bool _extraFlag = true;
    bool _allTextBlack = false;
    int _dotSheetFormat = 1;
    int _dotSheetPerformers = 0;
    bool _showPerformerNames = true;
    bool _showStepSize = true;
    bool _colloquialStepSize = false;
    bool _expressiveStepSize = false;
    bool _showRehearsalMark = true;
    int _sceneryType = 2;
    wxString _lastInstalledVersion;
    // Valid indexes are 0 to 2, one more than the 2D and 3D views that GetDisplaySettings selects
    // by number.
    DisplaySettings _displaySettings[kDisplaySettings];
    std::unique_ptr<AdministrationSettings> _administrationSettings;
    bool _useShortGridNames = false;
    bool _stepfolioNextFormat = false;
    // Kept apart from the paper size, so turning the page does not swap the width and height
    // stored below.
    wxPrintOrientation _printOrientation = wxLANDSCAPE;
    wxPaperSize _paperId = wxPAPER_LETTER;
    // Width and height in millimetres of an upright Letter sheet (8.5 x 11 inches, rounded). It
    // has to agree with the paper id above, and stays upright although the default orientation is
    // landscape.
    wxSize _paperSize{216, 279};
    // In this point x is the left margin and y the top one; in the next, x is the right margin and
    // y the bottom one.
    wxPoint _printMarginTopLeft{10, 10};
    wxPoint _printMarginBottomRight{10, 10};
    bool _adjustLabelsOnForms = true;
    // This array and the next run in parallel: one GridLine index finds the long name here and the
    // short one there.
    wxString _gridNames[kGridNames];
    wxString _shortGridNames[kGridNames];
    // Components run from 0 to 1, so 0.2 is about 51 of 255: a dark grey, with the last component
    // making it fully opaque.
    VECTOR4 _labelColour{0.2f, 0.2f, 0.2f, 1.0f};
};

// Both macros specialise Boost templates, so they stand at global scope after the complete class.
// With track_never Boost records no object addresses, so saving the same object twice writes its
// contents twice.
BOOST_CLASS_VERSION(GlobalSettings, GlobalSettings::kClassVersion)
BOOST_CLASS_TRACKING(GlobalSettings, boost::serialization::track_never)
