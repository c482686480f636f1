#pragma once

#include "tools/ToolPanelEditor.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <initializer_list>
#include <memory>

class CdzTextCtrl;
class Prop;
class myPropertiesButtonHalf;
class myStaticText;
class wxListBox;

// What the drum and flag editor panels share: a studio model with a banner prop,
// the General section (the file buttons, the list of the folder's items, the
// name and creator fields) and the naming mode New and Save As open, where the
// user types a name the folder does not hold yet and accepts or cancels it.
class ToolEquipmentPanel : public ToolPanelEditor {
public:
    ~ToolEquipmentPanel() override;

    enum Button { kNew, kDelete, kImport, kExport, kSave, kSaveAs, kAccept, kCancel, kFirstEditButton };
    wxWindow* GetButton(int which) const;

    // The General section's buttons, the same flows for every kind of item.
    void OnButtonNew(wxCommandEvent& event);
    void OnButtonDelete(wxCommandEvent& event);
    void OnButtonImport(wxCommandEvent& event);
    void OnButtonExport(wxCommandEvent& event);
    void OnButtonSave(wxCommandEvent& event);
    void OnButtonSaveAs(wxCommandEvent& event);
    void OnNewAccept(wxCommandEvent& event);
    void OnTextName(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void SetupCamera();
    // The field view's camera saved and the studio's put in place, once the tool has taken the panel.
    void OpenStudio(wxWindow* parent);
    // The banner boxes, the backdrop and the model carrying the working copy.
    void DrawStudio();

    // For the tests and the screenshots.
    int GetModelInstance() const { return _modelInstance; }
    Prop* GetBannerProp() const { return _bannerProp.get(); }
    CdzTextCtrl* GetNameField() const { return _textName; }
    CdzTextCtrl* GetCreatorField() const { return _textCreator; }
    myStaticText* GetNamePrompt() const { return _textNamePrompt; }
    myStaticText* GetNameWarning() const { return _textNameWarning; }

    // The working copy and the folder's list of one kind of item, as the file flows reach them.
    class ItemOps {
    public:
        virtual ~ItemOps() = default;
        virtual wxString GetName() const = 0;
        virtual void SetName(const wxString& name) = 0;
        virtual wxString GetCreator() const = 0;
        virtual void SetCreator(const wxString& creator) = 0;
        virtual bool IsEditable() const = 0;
        virtual void SetEditable(bool editable) = 0;
        virtual wxFileName GetFileName() const = 0;
        virtual void SetFileName(const wxFileName& file) = 0;
        // The file of an item of the folder's list (a list row's client data).
        virtual wxFileName GetListedFile(const void* listed) const = 0;
        virtual void Unload() = 0;
        virtual bool WriteFile(const wxFileName& file) = 0;
        // The working copy read again from file, for editing.
        virtual void LoadForEditing(const wxFileName& file) = 0;
        // Reads the file into an item of its own, which then goes: true when it reads.
        virtual bool Probe(const wxFileName& file) = 0;
        // Save in place; false when nothing was stored.
        virtual bool Save() = 0;
        // The folder's list after a save of the working copy.
        virtual void ListSaved() = 0;
        // The file of the listed item of that name, where one is listed.
        virtual bool FindListed(const wxString& name, wxFileName* file) const = 0;
        virtual void RemoveListed(const wxString& name) = 0;
        virtual void ReloadListed() = 0;
        // The item's folder ("Drums", "Flags") and its files' extension (".drum").
        virtual wxString GetFolder() const = 0;
        virtual const char* GetExtension() const = 0;
        // The file a new item starts from.
        virtual wxString GetDefaultFile() const = 0;
    };
    // The part of ItemOps every kind of item answers alike.
    template <class Item>
    class ItemOpsOf : public ItemOps {
    public:
        explicit ItemOpsOf(Item& item) : _item(item) {}
        wxString GetName() const override { return _item.GetName(); }
        void SetName(const wxString& name) override { _item.SetName(name); }
        wxString GetCreator() const override { return _item.GetCreator(); }
        void SetCreator(const wxString& creator) override { _item.SetCreator(creator); }
        bool IsEditable() const override { return _item.IsEditable(); }
        void SetEditable(bool editable) override { _item.SetEditable(editable); }
        wxFileName GetFileName() const override { return _item.GetFileName(); }
        void SetFileName(const wxFileName& file) override { _item.SetFileName(file); }
        wxFileName GetListedFile(const void* listed) const override {
            return static_cast<const Item*>(listed)->GetFileName();
        }
        void Unload() override { _item.Unload(); }

    protected:
        static bool NameIsUsable(const wxString& name) { return prv_NameIsUsable(name); }

        Item& _item;
    };
    // The messages of the file flows, each as the kind of item words it.
    struct FileTexts {
        wxString notSaved;
        wxString deleteQuestion;
        wxString importCaption;
        wxString importFilter;
        wxString alreadyInSystem;
        wxString importFailed;
        // A file that does not read as the kind of item (with %s for its name).
        wxString importDamaged;
        wxString nameTaken;
        wxString importDone;
        wxString exportCaption;
        wxString exportDone;
        wxString exportFailed;
        // The file chosen for import is kept with its path made absolute (the drum editor's way).
        bool importAbsolutePath = false;
        // A delete compares the folders' path texts rather than the folders (the drum editor's way).
        bool deleteComparesPathText = false;
    };

protected:
    // The texts of the General section that name the kind of item.
    struct Words {
        const char* listCaption;     // "Flags:"
        const char* nameCaption;     // "Flag Name:"
        const char* creatorCaption;  // "Flag Creator:"
        wxString promptLast;         // the prompt's last line, translated
        wxString warningFirst;       // the warning's first line, translated
        long listStyle;
    };
    struct Binding {
        wxEvtHandler* control;
        wxEventType type;
        wxObjectEventFunction handler;
    };

    ToolEquipmentPanel(wxWindow* parent, const wxString& modelName);
    // A new body of the model for the studio; it becomes the panel's.
    int NewPreviewInstance();

    // The file flows of the General section's buttons.
    void prv_AcceptNewItem(ItemOps& item, const FileTexts& texts);
    void prv_SaveItem(ItemOps& item, const FileTexts& texts);
    void prv_DeleteItem(ItemOps& item, const FileTexts& texts);
    void prv_ImportItem(ItemOps& item, const FileTexts& texts);
    void prv_ExportItem(ItemOps& item, const FileTexts& texts);
    // The folder's default item into the working copy (after a delete).
    virtual void prv_LoadDefaultListed() = 0;
    // Equipment reaching far above the body, which the studio's camera must take in whole.
    virtual bool prv_ShowsTallEquipment() const { return false; }
    // The working copy onto the studio model; false without the model.
    virtual bool prv_ShowWorkingCopy() = 0;
    virtual FileTexts prv_FileTexts() const = 0;

    // The unsaved-changes question of the item kind; false: the caller stops.
    virtual bool prv_AskSaveChanges(int* answer) = 0;
    // True when the folder already lists an item of that name.
    virtual bool prv_NameIsTaken(const wxString& name) const = 0;
    bool prv_HasUnsavedChanges() const;
    void prv_SaveCurrent();

    // A listed item (a list row's client data) read into the working copy and shown; false without the model.
    bool prv_LoadListed(const void* listed);
    bool prv_LoadListedFile(const wxFileName& file);
    // The default file in the working copy, without a name: what New starts from.
    void prv_LoadDefaultFile();
    // A click on the folder's list: the item clicked becomes the working copy once the changes are settled.
    void prv_ListItem(wxCommandEvent& event);
    // Cancel in the naming mode; false when the item named before is listed no more.
    bool prv_CancelNewItem();
    // The undo steps (which point at the working copy), the studio and the working copy go.
    void prv_CloseEditor();
    // The picture chosen for a texture; empty when the user cancels.
    wxString prv_ChooseImage(const wxString& folder, const wxString& wildcard);
    void prv_ShowUnreadablePicture(const wxString& path);

    // A name the folder can hold as a file of its own.
    static bool prv_NameIsUsable(const wxString& name);
    // Tells the user when the typed name cannot be used; true when it can.
    bool prv_CheckNewName(const wxString& name);
    // Asks the question; Yes saves. False: the caller stops (Cancel, or a save that failed).
    bool prv_PromptSaveChanges(const wxString& question, int* answer);
    // The item a list event names, from the event or the list's row.
    void* prv_ListedItem(wxCommandEvent& event) const;
    // The naming mode opens; with restoreOnCancel, Cancel goes back to the item named before.
    void prv_StartNaming(bool restoreOnCancel);
    // The name warning for a name in use; Accept only for a new, non-empty name.
    void prv_CheckNameField();
    // The naming mode closes; true when Cancel is to go back to the item named before.
    bool prv_EndNaming();

    // Prop textures on and the banner made while the panel lives; prv_EndStudio undoes both.
    void prv_BeginStudio();
    void prv_EndStudio();
    void prv_CreateGeneralSection(const Words& words);
    // The question on unsaved changes; on No the changes are dropped. False: the caller stops.
    bool prv_SettleUnsavedChanges();
    void prv_ShowNameAndCreator(const wxString& name, const wxString& creator);
    void prv_SelectListed(const wxString& name);
    void prv_UpdateEditableState(bool editable);
    void prv_SetNewMode(bool on);
    void prv_ShowNameWarning();
    void prv_HideNameWarning();
    void prv_Relayout();
    void prv_RefreshViews();
    void prv_CreateBannerProp();
    void prv_DeleteBannerProp();
    void prv_DeletePreviewModel();
    void prv_Connect(std::initializer_list<Binding> bindings, bool connect);
    // The General section's buttons and name field, and the close of the panel.
    void prv_ConnectGeneral(bool connect);

    const wxString _modelName;
    std::unique_ptr<Prop> _bannerProp;
    bool _savedPropTextures = false;
    int _modelInstance = -1;
    int _modelSerial = 0;  // of the studio body, which other bodies' going moves
    bool _restoreOnCancel = true;
    wxString _previousName;
    std::unique_ptr<ItemOps> _itemOps;

    myPropertiesButtonHalf* _buttonNew = nullptr;
    myPropertiesButtonHalf* _buttonDelete = nullptr;
    myPropertiesButtonHalf* _buttonImport = nullptr;
    myPropertiesButtonHalf* _buttonExport = nullptr;
    myPropertiesButtonHalf* _buttonSave = nullptr;
    myPropertiesButtonHalf* _buttonSaveAs = nullptr;
    myStaticText* _labelList = nullptr;
    wxListBox* _list = nullptr;
    myStaticText* _labelName = nullptr;
    myStaticText* _textNamePrompt = nullptr;
    myStaticText* _textNameWarning = nullptr;
    CdzTextCtrl* _textName = nullptr;
    myStaticText* _labelCreator = nullptr;
    CdzTextCtrl* _textCreator = nullptr;
    myPropertiesButtonHalf* _buttonAccept = nullptr;
    myPropertiesButtonHalf* _buttonCancel = nullptr;
};
