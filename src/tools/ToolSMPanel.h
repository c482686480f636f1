#pragma once

#include "widgets/ToolPanel.h"

#include <wx/spinctrl.h>
#include <wx/string.h>

class CdzTextCtrl;
class FrameAccess;
class ProductionInfo;
class myPropertiesButton;
class myPropertiesButtonHalf;
class mySpinCtrl;
class myStaticText;
class wxListBox;

// The show manager's panel: the show's texts, the order of its productions, and
// the loaded production's name, writer, starting set, ensemble and music.
class ToolSMPanel : public ToolPanel {
public:
    // Window ids of the controls that the event table binds.
    enum {
        ID_SHOW_TITLE = 0,
        ID_PERFORMING_UNIT = 1,
        ID_NOTES = 2,
        ID_LOAD_PRODUCTION = 4,
        ID_PRODUCTION_NAME = 5,
        ID_WRITER = 6,
        ID_STARTING_SET = 7,
        ID_MUSIC = 8,
        ID_MUSIC_LOAD = 9,
        ID_MUSIC_CLEAR = 10,
        ID_ADD_PRODUCTION = 11,
        ID_ADD_EXTERNAL = 12,
        ID_PREFIX_PRODUCTION = 13,
        ID_DELETE_PRODUCTION = 14,
        ID_UPDATE_FIRST_SET = 15,
        ID_UPDATE_LAST_SET = 16,
        ID_FIND_CDZ = 17
    };

    // What the panel asks of the tool that owns it.
    class Link {
    public:
        virtual ~Link() = default;
        // Set while the panel has the frame load another production's drill.
        virtual bool IsLoading() const = 0;
        virtual void SetLoading(bool loading) = 0;
        // Puts the canvas back in the mode of picking performers.
        virtual void ReturnToPerformerMode() = 0;
    };

    ToolSMPanel(wxWindow* parent, Link* link);
    ~ToolSMPanel() override;

    void UpdateToolDisplay() override;
    void RefreshProductionList();
    // Loads the selected production's drill, or offers to locate or create it when
    // its file is missing. With askToSave the user may first save the loaded drill.
    // True when the selected production's drill is loaded afterwards.
    bool LoadSelectedProduction(bool askToSave = true);
    // The title of the production a drill file carries; empty when it has none.
    wxString GetProductionName(const wxString& path);
    // Adds the production of a drill file the user chooses; true when it was loaded.
    bool LoadExternalProduction();

    int GetSelectedIndex() const { return _selectedIndex; }
    ProductionInfo* GetProduction() const { return _production; }

    void OnClose(wxCloseEvent& event);
    void OnShowTitle(wxCommandEvent& event);
    void OnPerformingUnit(wxCommandEvent& event);
    void OnNotes(wxCommandEvent& event);
    void OnWriter(wxCommandEvent& event);
    void OnSegmentName(wxCommandEvent& event);
    void OnStartingSet(wxSpinEvent& event);
    void OnProductionSelected(wxCommandEvent& event);
    void OnButtonUp(wxCommandEvent& event);
    void OnButtonDown(wxCommandEvent& event);
    void OnButtonLoadProduction(wxCommandEvent& event);
    void OnAddProduction(wxCommandEvent& event);
    void OnAddExternalProduction(wxCommandEvent& event);
    void OnPrefixProduction(wxCommandEvent& event);
    void OnDeleteProduction(wxCommandEvent& event);
    void OnButtonMusicLoad(wxCommandEvent& event);
    void OnButtonMusicClear(wxCommandEvent& event);
    void OnFindCdzFile(wxCommandEvent& event);
    void OnButtonEnsembleLoad(wxCommandEvent& event);
    void OnButtonEnsembleSave(wxCommandEvent& event);
    void OnUpdateFirstSet(wxCommandEvent& event);
    void OnUpdateLastSet(wxCommandEvent& event);

private:
    void prv_CreateControls();
    // Names the new production at the selected index "Untitled<k>", then offers to load it.
    void prv_NameAndLoadNewProduction();
    // Makes the selected production's drill from the loaded one (one set of 8 counts).
    void prv_CreateProductionFromLoaded();
    // Copies the edge set of the production before (-1) or after (+1) into the loaded drill.
    void prv_UpdateEdgeSet(int direction);
    FrameAccess* prv_Frame() const;
    // The caption of the panel's message boxes.
    static wxString prv_ProgramTitle();

    Link* _manager = nullptr;
    ProductionInfo* _production = nullptr;
    int _selectedIndex = 0;
    bool _busy = false;

    myPropertiesButton* _findCdz = nullptr;
    CdzTextCtrl* _showTitle = nullptr;
    CdzTextCtrl* _performingUnit = nullptr;
    CdzTextCtrl* _notes = nullptr;
    myStaticText* _productionCount = nullptr;
    myStaticText* _lastSaved = nullptr;
    myStaticText* _currentLoaded = nullptr;
    wxListBox* _productionList = nullptr;
    myPropertiesButtonHalf* _up = nullptr;
    myPropertiesButtonHalf* _down = nullptr;
    myPropertiesButtonHalf* _loadProduction = nullptr;
    myPropertiesButton* _addProduction = nullptr;
    myPropertiesButton* _addExternal = nullptr;
    myPropertiesButton* _prefixProduction = nullptr;
    myPropertiesButton* _deleteProduction = nullptr;
    CdzTextCtrl* _productionName = nullptr;
    CdzTextCtrl* _writer = nullptr;
    mySpinCtrl* _startingSet = nullptr;
    myPropertiesButtonHalf* _ensembleLoad = nullptr;
    myPropertiesButtonHalf* _ensembleSave = nullptr;
    CdzTextCtrl* _music = nullptr;
    myPropertiesButtonHalf* _musicLoad = nullptr;
    myPropertiesButtonHalf* _musicClear = nullptr;
    myPropertiesButton* _updateFirstSet = nullptr;
    myPropertiesButton* _updateLastSet = nullptr;

    wxDECLARE_EVENT_TABLE();
};
