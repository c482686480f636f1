#pragma once

#include "widgets/ToolPanel.h"

class CdzTextCtrl;
class PerformerListSingleton;
class myPropertiesButton;
class myPropertiesButtonHalf;
class mySkinSliderHorz;
class wxCommandEvent;
class wxListBox;

// The ordering panel: the selection's tags in selection order, buttons that move,
// remove, sort, reverse and interleave them, and a slider that rotates the order.
class ToolOPanel : public ToolPanel {
public:
    explicit ToolOPanel(wxWindow* parent);
    ~ToolOPanel() override;

    void UpdateToolDisplay() override;

    void OnListBoxSelection(wxCommandEvent& event);
    void OnButtonMoveUp(wxCommandEvent& event);
    void OnButtonMoveDown(wxCommandEvent& event);
    void OnButtonRemove(wxCommandEvent& event);
    void OnButtonSortByForm(wxCommandEvent& event);
    void OnButtonSortHorizontal(wxCommandEvent& event);
    void OnButtonSortVertical(wxCommandEvent& event);
    void OnButtonReverse(wxCommandEvent& event);
    void OnButtonABStraight(wxCommandEvent& event);
    void OnButtonABLoop(wxCommandEvent& event);
    void OnSliderSlideOrder(wxCommandEvent& event);

    wxListBox* GetList() const { return _listSelection; }
    CdzTextCtrl* GetGroupName() const { return _textGroupName; }
    mySkinSliderHorz* GetSlider() const { return _sliderSlideOrder; }
    // The nine edit and order buttons, in panel order.
    wxWindow* GetButton(int index) const;

private:
    // Runs an operation on the selection, then refreshes the panel and the views.
    template <class Operation>
    void prv_OnSelection(Operation operation);
    void prv_RefreshViews();

    PerformerListSingleton* _performerList;
    int _lastSlidePosition = 0;
    CdzTextCtrl* _textGroupName = nullptr;
    wxListBox* _listSelection = nullptr;
    myPropertiesButtonHalf* _buttonMoveUp = nullptr;
    myPropertiesButtonHalf* _buttonMoveDown = nullptr;
    myPropertiesButtonHalf* _buttonRemove = nullptr;
    myPropertiesButton* _buttonSortByForm = nullptr;
    myPropertiesButton* _buttonSortHorizontal = nullptr;
    myPropertiesButton* _buttonSortVertical = nullptr;
    myPropertiesButton* _buttonReverse = nullptr;
    myPropertiesButton* _buttonABStraight = nullptr;
    myPropertiesButton* _buttonABLoop = nullptr;
    mySkinSliderHorz* _sliderSlideOrder = nullptr;
};
