/*
 * Creates, selects, reshapes and pastes text boxes on print pages. The tool remembers its
 * selection as a page plus a box id and looks the box up again when it is needed, so a removed box
 * simply ends the selection. A mouse release either finishes a new box or ends a handle drag,
 * while the panel's buttons work on that selection or on the copied box held by the page.
 * SetCurrentSelection ties these together: it swaps the visible editor, starts drags and asks for
 * a display update. Undo entries for edits and deletions are recorded before the box changes,
 * those for creation after it is stored.
 */
#include "printing/ToolPrintTxtCtrl.h"

#include "view/FrameAccess.h"
#include "view/PromptOver.h"
#include "printing/DrillPanel.h"
#include "printing/PrintHelpers.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/DrillTextCtrlObj.h"
#include "sets/SetCountRange.h"
#include "sets/Subset.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinCheckBox.h"
#include "undo/UADrillTextCtrl.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UndoSingleton.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace {


// The font of a box made with the mouse while the page has no defaults.
wxFont NewBoxFont() {
    // A width of 0 leaves the character width to the platform. The 12 pixel height has to agree
    // with the PixelsToField(12) call in OnMouseUp, which stores the same height in field units.
    return wxFont(wxSize(0, 12), wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "");
}

}  // namespace

// The ordered range switched on here is switched off again in the destructor, so the setting lasts
// as long as the tool.
ToolPrintTxtCtrl::ToolPrintTxtCtrl(DrillPanel* page) : _sets(DrillSetListSingleton::GetInstance()), _page(page) {
    cdz::print::SetRangeOrdered(true);
}

ToolPrintTxtCtrl::~ToolPrintTxtCtrl() {
    wxLogStatus("ToolPrintTxtCtrl::~ToolPrintTxtCtrl() SetFocus()");
    if (_page != nullptr) _page->SetFocus();
    cdz::print::SetRangeOrdered(false);
    // The box itself stays on its page; just its editor is hidden, since no tool is left to manage
    // it.
    if (DrillTextCtrlObj* box = GetSelection(); box != nullptr && _page != nullptr) {
        if (wxTextCtrl* editor = _page->GetTextBoxEditor(*box)) editor->Hide();
    }
}

ToolPanel* ToolPrintTxtCtrl::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPTPanel(parent);
    // The panel needs its tool before the display update, because ToolPTPanel::UpdateToolDisplay
    // returns at once when it finds none.
    panel->SetTool(this);
    _panel = panel;
    UpdateToolDisplay();
    return panel;
}

// Finds the box by id instead of keeping a pointer, which could dangle after a deletion. A failed
// lookup also clears _hasSelection, so later calls return null straight away. Callers should fetch
// the box again after anything that may alter the page's boxes.
DrillTextCtrlObj* ToolPrintTxtCtrl::GetSelection() {
    if (!_hasSelection) return nullptr;
    Subset* subset = _sets->GetSubset(_selectionPage.set, _selectionPage.subset);
    DrillTextCtrlObj* box = subset != nullptr ? subset->GetTextCtrl(_selectedId) : nullptr;
    if (box == nullptr) _hasSelection = false;
    return box;
}

bool ToolPrintTxtCtrl::HasSelection() { return GetSelection() != nullptr; }

// Selects a box on the current page, or clears the selection when box is null. Name 0 means
// typing, so the editor is shown and focused; a positive name is the picked handle and starts a
// drag.
void ToolPrintTxtCtrl::SetCurrentSelection(DrillTextCtrlObj* box, int name) {
    // The old editor must be hidden before the fields below change, because GetSelection still
    // needs the old id and page to find it.
    if (DrillTextCtrlObj* old = GetSelection(); old != nullptr && _page != nullptr) {
        if (wxTextCtrl* editor = _page->GetTextBoxEditor(*old)) editor->Hide();
    }
    _hasSelection = box != nullptr;
    _selectedId = box != nullptr ? box->GetId() : 0;
    int subsetIndex = 0;
    const int set = _sets->GetCurrentSet(&subsetIndex);
    _selectionPage = SetCountPosition(set, subsetIndex, 0);
    if (box != nullptr && name == 0) {
        if (wxTextCtrl* editor = _page != nullptr ? _page->GetTextBoxEditor(*box) : nullptr) {
            editor->Show();
            wxLogStatus("ToolPrintTxtCtrl::SetCurrentSelection SetFocus()");
            editor->SetFocus();
        }
    }
    // Records the state before the drag moves anything. This relies on the id and page set above,
    // since RecordTextBoxUndo asks GetSelection for the box.
    if (box != nullptr && name > 0) {
        RecordTextBoxUndo(false, false);
    }
    // OnMouseMotion reads this name back to tell which handle is being dragged.
    const int names[1] = {name};
    Tool::SetPickedNames(1, names);
    _dragging = box != nullptr && name > 0;
    _placing = false;
    UpdateToolDisplay();
}

// Stores the box on the given page, or on the current one when page is empty, and returns null if
// there is no such subset or the box is not accepted. Select only on the current page, because
// SetCurrentSelection takes the current set and subset as the selection's page. With select false
// no undo is recorded, which leaves that to the caller.
DrillTextCtrlObj* ToolPrintTxtCtrl::AddTextBox(const DrillTextCtrlObj& box, bool withText,
                                               std::optional<SetCountPosition> page, bool select) {
    const SetCountPosition where = page ? *page : _sets->GetCurrentPosition();
    Subset* subset = _sets->GetSubsetForPosition(where);
    if (subset == nullptr) return nullptr;
    DrillTextCtrlObj* stored = subset->AddTextCtrl(box);
    if (stored == nullptr) return nullptr;
    stored->CreateTextControl();
    if (withText) stored->PushTextToControl();
    if (select) {
        // The selection has to come first, as the undo entry is made for the selected box.
        SetCurrentSelection(stored, 0);
        RecordTextBoxUndo(true, false);
    }
    return stored;
}

// The flags are (true, false) for a creation, (true, true) for a deletion and (false, false) for a
// change of font or shape. Without a selection nothing is recorded.
void ToolPrintTxtCtrl::RecordTextBoxUndo(bool creationOrDeletion, bool present) {
    DrillTextCtrlObj* box = GetSelection();
    if (box == nullptr) return;
    UndoSingleton::Instance()->AddAction(
        new UADrillTextCtrl(box, _selectionPage.set, _selectionPage.subset, creationOrDeletion, present));
}

// Keeps the press in both pixels and field coordinates, because OnMouseUp needs the pixels for the
// editor rectangle and the point for the corners.
void ToolPrintTxtCtrl::BeginNewTextBox(int x, int y, const VECTOR3& point) {
    _pressPixels = wxPoint(x, y);
    _pressPoint = point;
    if (_page != nullptr) _page->AddDrawFunction("DrawSelectionSquare", &DrillPanel::DrawSelectionSquare);
}

// Dragging can leave the two corners in any order, so they are sorted per axis. Corners (5, 2) and
// (1, 6) give the rectangle (1, 2) to (5, 6).
void ToolPrintTxtCtrl::prv_UpdatePageRectangle(DrillTextCtrlObj& box) {
    const VECTOR3 a = box.GetExpand().GetFirstCorner();
    const VECTOR3 b = box.GetExpand().GetSecondCorner();
    box.SetCorners(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1]));
}

void ToolPrintTxtCtrl::OnMouseMotion(const VECTOR3& point) {
    DrillTextCtrlObj* box = GetSelection();
    if (box == nullptr || !_dragging) return;
    const int name = GetPickedNames().empty() ? 0 : GetPickedNames().front();
    if (name == WidgetRotate::PICK_CENTRE || name == WidgetRotate::PICK_HANDLE) {
        // The rotate widget moves these local copies through the pointers, so they must be written
        // back to the expand widget before the page rectangle is rebuilt from it.
        VECTOR3 first = box->GetExpand().GetFirstCorner();
        VECTOR3 second = box->GetExpand().GetSecondCorner();
        std::vector<VECTOR3*> corners{&first, &second};
        box->GetRotate().Drag(point, name, &corners);
        box->GetExpand().SetFirstCorner(first);
        box->GetExpand().SetSecondCorner(second);
        prv_UpdatePageRectangle(*box);
    } else {
        // Here the expand widget changes its own corners, and the rotate widget is then brought
        // into line with the new shape.
        box->GetExpand().Drag(point, name);
        prv_UpdatePageRectangle(*box);
        box->UpdateRotateWidget();
    }
}

// A pending placement takes precedence over a drag. Both flags are cleared before their work
// starts, so one release finishes one action.
void ToolPrintTxtCtrl::OnMouseUp(int x, int y, const VECTOR3& point) {
    if (_placing) {
        _placing = false;
        DrillTextCtrlObj box(true);
        if (_page != nullptr && _page->HasTextBoxDefaults()) {
            box.CopyFrom(*_page->GetTextBoxDefaults(), false);
        } else {
            // The first box without page defaults gets the built-in font and becomes the default
            // itself, so the next one copies it.
            box.SetFont(NewBoxFont());
            box.SetFontHeight(_page != nullptr ? _page->PixelsToField(12) : 0.0f);
            if (_page != nullptr) _page->SetTextBoxDefaults(box);
        }
        // A press at (1, 6) and a release at (5, 2) give high (5, 6) and low (1, 2), so the drag
        // direction does not matter. The expand widget takes the high corner as its first and the
        // low one as its second.
        const float hiX = std::max(_pressPoint[0], point[0]), hiY = std::max(_pressPoint[1], point[1]);
        const float loX = std::min(_pressPoint[0], point[0]), loY = std::min(_pressPoint[1], point[1]);
        box.SetCorners(loX, loY, hiX, hiY);
        box.GetExpand().SetFirstCorner(hiX, hiY);
        box.GetExpand().SetSecondCorner(loX, loY);
        box.UpdateRotateWidget();
        box.SetRect(wxRect(_pressPixels, wxPoint(x, y)));
        AddTextBox(box, false, std::nullopt, true);
    } else if (_dragging) {
        _dragging = false;
        if (DrillTextCtrlObj* box = GetSelection()) {
            // Restores the order used for new boxes, high corner first, which the drag may have
            // turned round.
            const VECTOR3 a = box->GetExpand().GetFirstCorner();
            const VECTOR3 b = box->GetExpand().GetSecondCorner();
            box->GetExpand().SetFirstCorner(std::max(a[0], b[0]), std::max(a[1], b[1]));
            box->GetExpand().SetSecondCorner(std::min(a[0], b[0]), std::min(a[1], b[1]));
        }
        if (_page != nullptr) _page->LayoutTextBoxes();
    }
    wxLogStatus("ToolPrintTxtCtrl::OnMouseUp SetFocus()");
    if (_page != nullptr) _page->SetFocus();
}

// ---- Panel ----

wxBEGIN_EVENT_TABLE(ToolPTPanel, ToolPanel)
    EVT_BUTTON(ToolPTPanel::ID_NEW, ToolPTPanel::OnButtonNewTextBox)
    EVT_BUTTON(ToolPTPanel::ID_CONFIRM, ToolPTPanel::OnButtonConfirmUserText)
    EVT_BUTTON(ToolPTPanel::ID_FONT, ToolPTPanel::OnButtonChooseFont)
    EVT_BUTTON(ToolPTPanel::ID_DELETE, ToolPTPanel::OnButtonDelete)
    EVT_BUTTON(ToolPTPanel::ID_COPY, ToolPTPanel::OnButtonCopy)
    EVT_BUTTON(ToolPTPanel::ID_PASTE_NEW, ToolPTPanel::OnButtonPasteNew)
    EVT_BUTTON(ToolPTPanel::ID_PASTE_ALL, ToolPTPanel::OnButtonPasteToAllPages)
wxEND_EVENT_TABLE()

ToolPTPanel::ToolPTPanel(wxWindow* parent) : ToolPanel(parent, true) {
    CreateSection0(_("Create + Edit"));
    CreateSection1(_("Settings"));
    wxSizer* s0 = GetSectionSizer(0);
    wxSizer* s1 = GetSectionSizer(1);
    const auto button = [this](wxSizer* sizer, int id, const wxString& label) {
        auto* b = new myPropertiesButton(this, id, label);
        sizer->Add(b, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        return b;
    };
    const auto text = [this](wxSizer* sizer, const wxString& label) {
        sizer->Add(new myStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT, 5);
    };
    button(s0, ID_NEW, _("New Text Box"));
    button(s0, ID_CONFIRM, _("Confirm"))->SetHighlight(true);
    button(s0, ID_FONT, _("Choose Font"));
    button(s0, ID_DELETE, _("Delete"));
    text(s1, _("Copy Current Settings"));
    text(s1, _("(Size, Font, Location etc.):"));
    _copy = button(s1, ID_COPY, _("Copy"));
    text(s1, _("Include copied text"));
    text(s1, _("in pasted text boxes:"));
    _withText = new mySkinCheckBox(this, ID_WITH_TEXT, _("With Text"));
    // Starts checked, so pasted boxes include the copied text unless the user turns it off. The
    // state is read through IsWithText at paste time and needs no event handler.
    _withText->GetCheckBox()->SetValue(true);
    s1->Add(_withText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    text(s1, _("Paste New Text Box:"));
    _pasteNew = button(s1, ID_PASTE_NEW, _("Paste New"));
    text(s1, _("Paste Text Box to All Pages:"));
    _pasteAll = button(s1, ID_PASTE_ALL, _("Paste to All Pages"));
    AddSectionsToSizer();
}

// Yields null when no tool is set or it is of another type, which is why the handlers test the
// result.
ToolPrintTxtCtrl* ToolPTPanel::prv_Tool() const { return dynamic_cast<ToolPrintTxtCtrl*>(GetTool()); }

bool ToolPTPanel::IsWithText() const { return _withText->GetCheckBox()->GetValue(); }
void ToolPTPanel::SetWithText(bool withText) { _withText->GetCheckBox()->SetValue(withText); }

void ToolPTPanel::UpdateToolDisplay() {
    ToolPrintTxtCtrl* tool = prv_Tool();
    if (tool == nullptr) return;
    wxWindowUpdateLocker freeze(this);
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    const SetCountPosition& page = tool->GetSelectionPage();
    // A selection belongs to one page, so it is dropped when the current page differs.
    // SetCurrentSelection requests its own display update, hence the early return.
    if (tool->HasSelection() && (page.set != set || page.subset != subset)) {
        tool->SetCurrentSelection(nullptr, 0);
        tool->SetDragging(false);
        return;
    }
    if (tool->HasSelection()) {
        EnableSection(0, true);
        EnableSection(1, true);
    } else {
        // Disabling the whole section also covers the New button, so that one is enabled again
        // afterwards.
        EnableSection(0, false);
        FindWindow(ID_NEW)->Enable(true);
        _copy->Enable(false);
    }
    // Pasting depends on a copied box and not on a selection. These calls come last because
    // enabling section 1 above would otherwise override them.
    const bool copied = tool->GetPage() != nullptr && tool->GetPage()->HasCopiedTextBox();
    _withText->Enable(copied);
    _pasteNew->Enable(copied);
    _pasteAll->Enable(copied);
}

void ToolPTPanel::OnButtonNewTextBox(wxCommandEvent& /*event*/) {
    // Only arms the placement; the box is made in OnMouseUp.
    if (ToolPrintTxtCtrl* tool = prv_Tool()) tool->SetPlacing(true);
}

void ToolPTPanel::OnButtonConfirmUserText(wxCommandEvent& /*event*/) {
    ToolPrintTxtCtrl* tool = prv_Tool();
    if (tool == nullptr) return;
    wxLogStatus("ToolPTPanel::OnButtonConfirmUserText SetFocus()");
    // Focus moves to the page before clearing the selection hides the editor that may hold it.
    if (tool->GetPage() != nullptr) tool->GetPage()->SetFocus();
    if (tool->HasSelection()) tool->SetCurrentSelection(nullptr, 0);
}

void ToolPTPanel::OnButtonChooseFont(wxCommandEvent& /*event*/) {
    ToolPrintTxtCtrl* tool = prv_Tool();
    DrillTextCtrlObj* box = tool != nullptr ? tool->GetSelection() : nullptr;
    if (box == nullptr) return;
    wxFont font = box->GetFont();
    if (!PromptOver(this)->ChooseFont(font)) return;
    // Recorded after the dialog is accepted but before the font changes, so cancelling leaves no
    // undo entry and undo has the old font.
    tool->RecordTextBoxUndo(false, false);
    box = tool->GetSelection();
    box->SetFont(font);
    if (tool->GetPage() != nullptr) {
        box->SetFontHeight(tool->GetPage()->PixelsToField(float(font.GetPixelSize().GetHeight())));
    }
    const wxString text = box->GetText();
    if (wxTextCtrl* editor = tool->GetPage() != nullptr ? tool->GetPage()->GetTextBoxEditor(*box) : nullptr) {
        editor->SetFont(font);
        // The default style applies to text added later, so the existing text is put back with
        // ChangeValue to take on the font. ChangeValue sends no text event.
        editor->SetDefaultStyle(wxTextAttr(wxNullColour, wxNullColour, font));
        editor->ChangeValue(text);
    }
    if (tool->GetPage() != nullptr) tool->GetPage()->SetTextBoxDefaults(*box);
}

void ToolPTPanel::OnButtonDelete(wxCommandEvent& /*event*/) {
    ToolPrintTxtCtrl* tool = prv_Tool();
    DrillTextCtrlObj* box = tool != nullptr ? tool->GetSelection() : nullptr;
    if (box == nullptr) return;
    // The entry needs the box while it still exists. The id is saved because the box pointer must
    // not be used after the removal, and clearing the selection first lets the editor be hidden
    // while the box can still be found.
    tool->RecordTextBoxUndo(true, true);
    const int id = box->GetId();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    Subset* subset = sets->GetSubsetForPosition(sets->GetCurrentPosition());
    tool->SetCurrentSelection(nullptr, 0);
    if (subset != nullptr && subset->RemoveTextCtrl(id)) {
        if (tool->GetPage() != nullptr) tool->GetPage()->Refresh(true);
        UpdateToolDisplay();
    } else {
        wxLogWarning("ToolPTPanel::OnButtonDelete: Could not delete textCtrl");
    }
}

void ToolPTPanel::OnButtonCopy(wxCommandEvent& /*event*/) {
    ToolPrintTxtCtrl* tool = prv_Tool();
    DrillTextCtrlObj* box = tool != nullptr ? tool->GetSelection() : nullptr;
    if (box == nullptr || tool->GetPage() == nullptr) return;
    DrillTextCtrlObj copy(false);
    copy.CopyFrom(*box, true);
    copy.SetContent(box->GetText());
    // The source position is stored with the copy so that pasting to all pages can leave that page
    // out.
    tool->GetPage()->SetCopiedTextBox(copy, DrillSetListSingleton::GetInstance()->GetCurrentPosition());
    UpdateToolDisplay();
}

// Puts the copied box on the current page and selects it, with AddTextBox recording the undo
// entry.
void ToolPTPanel::OnButtonPasteNew(wxCommandEvent& /*event*/) {
    ToolPrintTxtCtrl* tool = prv_Tool();
    if (tool == nullptr || tool->GetPage() == nullptr || !tool->GetPage()->HasCopiedTextBox()) return;
    DrillTextCtrlObj box(true);
    box.CopyFrom(*tool->GetPage()->GetCopiedTextBox().first, IsWithText());
    tool->SetCurrentSelection(nullptr, 0);
    tool->AddTextBox(box, IsWithText(), std::nullopt, true);
    if (FrameAccess* frame = FrameAccess::Get()) frame->RefreshViews();
}

void ToolPTPanel::OnButtonPasteToAllPages(wxCommandEvent& /*event*/) {
    ToolPrintTxtCtrl* tool = prv_Tool();
    if (tool == nullptr || tool->GetPage() == nullptr || !tool->GetPage()->HasCopiedTextBox()) return;
    // Gathers the creations in one group, so a single undo action covers the whole paste.
    // AddTextBox is called without selecting and records nothing itself, which avoids double
    // entries.
    auto* group = new UAMultipleUndos();
    tool->SetCurrentSelection(nullptr, 0);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const auto [copied, from] = tool->GetPage()->GetCopiedTextBox();
    const int n = sets->GetTotalSubsetCount();
    SetCountPosition position(1, 0, 0);
    for (int i = 0; i < n; ++i) {
        // Skips the page the box was copied from: with five subsets and a copy from the second,
        // four boxes are added. The position still advances on a skipped page or a failed add.
        if (position != from) {
            DrillTextCtrlObj box(true);
            box.CopyFrom(*copied, IsWithText());
            if (DrillTextCtrlObj* stored = tool->AddTextBox(box, IsWithText(), position, false)) {
                group->AddAction(new UADrillTextCtrl(stored, position.set, position.subset, true, false));
            }
        }
        sets->GetNextSubsetPosition(position);
    }
    UndoSingleton::Instance()->AddAction(group);
    if (FrameAccess* frame = FrameAccess::Get()) frame->RefreshViews();
}
