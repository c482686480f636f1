#pragma once

#include "foundation/VECTOR3.h"
#include "foundation/SetCountPosition.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"

#include <optional>

class DrillPanel;
class DrillSetListSingleton;
class DrillTextCtrlObj;
class mySkinCheckBox;
class myPropertiesButton;
class ToolPrintTxtCtrl;

// The text-box tool's panel: create, confirm, font and delete; copy and paste.
class ToolPTPanel : public ToolPanel {
public:
    enum { ID_NEW = 1251, ID_CONFIRM = 1252, ID_FONT = 1007, ID_DELETE = 5038, ID_COPY = 0, ID_PASTE_NEW = 1,
           ID_PASTE_ALL = 2, ID_WITH_TEXT = 3 };
    explicit ToolPTPanel(wxWindow* parent);
    void UpdateToolDisplay() override;

    void OnButtonNewTextBox(wxCommandEvent& event);
    void OnButtonConfirmUserText(wxCommandEvent& event);
    void OnButtonChooseFont(wxCommandEvent& event);
    void OnButtonDelete(wxCommandEvent& event);
    void OnButtonCopy(wxCommandEvent& event);
    void OnButtonPasteNew(wxCommandEvent& event);
    void OnButtonPasteToAllPages(wxCommandEvent& event);
    bool IsWithText() const;
    void SetWithText(bool withText);

private:
    ToolPrintTxtCtrl* prv_Tool() const;
    myPropertiesButton* _copy = nullptr;
    myPropertiesButton* _pasteNew = nullptr;
    myPropertiesButton* _pasteAll = nullptr;
    mySkinCheckBox* _withText = nullptr;
    wxDECLARE_EVENT_TABLE();
};

// Places free text on the print-layout pages: drags out new boxes, selects a
// box for typing or for dragging a handle, changes fonts, deletes, copies and
// pastes boxes. Every change is an undoable text-box action.
class ToolPrintTxtCtrl : public Tool {
public:
    explicit ToolPrintTxtCtrl(DrillPanel* page);
    ~ToolPrintTxtCtrl() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void OnMouseMotion(const VECTOR3& point) override;

    DrillPanel* GetPage() const { return _page; }
    bool IsPlacing() const { return _placing; }
    void SetPlacing(bool placing) { _placing = placing; }
    bool IsDragging() const { return _dragging; }
    void SetDragging(bool dragging) { _dragging = dragging; }
    // The selected box, looked up again on its page (a box gone since drops the selection).
    bool HasSelection();
    DrillTextCtrlObj* GetSelection();
    const SetCountPosition& GetSelectionPage() const { return _selectionPage; }
    void SetCurrentSelection(DrillTextCtrlObj* box, int name);
    DrillTextCtrlObj* AddTextBox(const DrillTextCtrlObj& box, bool withText,
                                 std::optional<SetCountPosition> page, bool select);
    void RecordTextBoxUndo(bool creationOrDeletion, bool present);
    void BeginNewTextBox(int x, int y, const VECTOR3& point);
    void OnMouseUp(int x, int y, const VECTOR3& point);

private:
    void prv_UpdatePageRectangle(DrillTextCtrlObj& box);

    DrillSetListSingleton* _sets;
    DrillPanel* _page;
    wxPoint _pressPixels;
    VECTOR3 _pressPoint;
    int _selectedId = 0;
    bool _hasSelection = false;
    SetCountPosition _selectionPage{0, -1, 0};
    bool _placing = true;
    bool _dragging = false;
};
