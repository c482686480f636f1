/*
 * Puts arrows on the current page's subset and lets the mouse move their ends. An arrow is a
 * two-node Bezier shared by the subset's list and _arrow, so moving a node through _arrow changes
 * the stored arrow directly. BeginNewArrow or BeginNodeDrag picks the arrow, OnMouseMotion then
 * follows the pointer, and OnMouseUp ends both modes. The panel's Delete button and
 * DeleteCurrentArrow act on that same current arrow.
 */
#include "printing/ToolPrintArrow.h"

#include "motion/Bezier.h"
#include "printing/DrillPanel.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetCountRange.h"
#include "sets/Subset.h"
#include "printing/PrintHelpers.h"
#include "widgets/myPropertiesButton.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// The subset of the current page, with its set number and index.
Subset* ArrowPageSubset(DrillSetListSingleton* sets, int* set, int* index) {
    *set = sets->GetCurrentSet(index);
    return sets->GetSubset(*set, *index);
}

// Has to run before the subset is touched, because undo brings back the subset as it was at this
// moment. Without a subset nothing is recorded.
void RecordArrowPage(DrillSetListSingleton* sets) {
    int set = 0, index = 0;
    if (Subset* subset = ArrowPageSubset(sets, &set, &index)) {
        UndoSingleton::Instance()->AddAction(new UASubsetChange(subset, set, index));
    }
}


}  // namespace

ToolPrintArrow::ToolPrintArrow(DrillPanel* page) : _sets(DrillSetListSingleton::GetInstance()), _page(page) {
    cdz::print::SetRangeOrdered(true);
}

ToolPrintArrow::~ToolPrintArrow() {
    cdz::print::SetRangeOrdered(false);
    _arrow.reset();
}

ToolPanel* ToolPrintArrow::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPAPanel(parent);
    panel->SetTool(this);
    _panel = panel;
    return panel;
}

void ToolPrintArrow::BeginNewArrow(int x, int y, const VECTOR3& point) {
    RecordArrowPage(_sets);
    int set = 0, index = 0;
    Subset* subset = ArrowPageSubset(_sets, &set, &index);
    if (subset == nullptr) return;
    // Both nodes start on the pressed point, so the arrow has no length until OnMouseMotion moves
    // node 1. Node 0 stays where the press was.
    _arrow = std::make_shared<Bezier>(2, std::vector<VECTOR3>{point, point});
    subset->GetArrows().push_back(_arrow);
    _pressPosition = wxPoint(x, y);
    _pressPoint = point;
}

void ToolPrintArrow::BeginNodeDrag(const std::shared_ptr<Bezier>& arrow, int node) {
    _arrow = arrow;
    _node = node;
    _draggingNode = true;
    _placing = false;
}

void ToolPrintArrow::OnMouseMotion(const VECTOR3& point) {
    // Nothing to move after a deletion or before the first arrow.
    if (!_arrow) return;
    if (_placing) {
        _arrow->MoveNode(point[0], point[1], 1, true);
    }
    // With two nodes, 0 and 1 pass this test; the initial -1 or a 2 moves nothing.
    if (_draggingNode && _node >= 0 && _node < _arrow->GetNodeCount()) {
        _arrow->MoveNode(point[0], point[1], _node, true);
    }
}

void ToolPrintArrow::OnMouseUp(int /*x*/, int /*y*/, const VECTOR3& /*point*/) {
    _placing = false;
    _draggingNode = false;
}

bool ToolPrintArrow::DeleteCurrentArrow() {
    if (!_arrow) return false;
    RecordArrowPage(_sets);
    int set = 0, index = 0;
    Subset* subset = ArrowPageSubset(_sets, &set, &index);
    if (subset == nullptr) return false;
    auto& arrows = subset->GetArrows();
    // Compares pointers, not shapes: an arrow that the current page's subset does not hold is not
    // found, even if an equal one lies there.
    const auto found = std::find(arrows.begin(), arrows.end(), _arrow);
    if (found == arrows.end()) return false;
    // Dropping the tool's own pointer leaves found valid, since the list itself is unchanged until
    // the erase.
    _arrow.reset();
    _node = 0;
    _placing = false;
    _draggingNode = false;
    arrows.erase(found);
    if (_page != nullptr) _page->Refresh(true);
    return true;
}

wxBEGIN_EVENT_TABLE(ToolPAPanel, ToolPanel)
    EVT_BUTTON(ToolPAPanel::ID_NEW_ARROW, ToolPAPanel::OnButtonNewArrow)
    EVT_BUTTON(ToolPAPanel::ID_DELETE, ToolPAPanel::OnButtonDelete)
wxEND_EVENT_TABLE()

ToolPAPanel::ToolPAPanel(wxWindow* parent) : ToolPanel(parent, true) {
    CreateSection0(_("Create + Edit"));
    wxSizer* section = GetSectionSizer(0);
    section->Add(new myPropertiesButton(this, ID_NEW_ARROW, _("New Arrow")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    section->Add(new myPropertiesButton(this, ID_DELETE, _("Delete")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddSectionsToSizer();
}

// Null when the panel has no tool or one of another type; the button handlers then do nothing.
ToolPrintArrow* ToolPAPanel::prv_Tool() const { return dynamic_cast<ToolPrintArrow*>(GetTool()); }

void ToolPAPanel::OnButtonNewArrow(wxCommandEvent& /*event*/) {
    if (ToolPrintArrow* tool = prv_Tool()) tool->SetPlacing(true);
}

void ToolPAPanel::OnButtonDelete(wxCommandEvent& /*event*/) {
    if (ToolPrintArrow* tool = prv_Tool()) tool->DeleteCurrentArrow();
}
