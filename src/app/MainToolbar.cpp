#include "app/MainToolbar.h"

#include "app/Cadenzia.h"
#include "tools/Tool.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"

#include <wx/bmpbuttn.h>
#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

// clang-format off
wxBEGIN_EVENT_TABLE(MainToolbar, wxPanel)
    EVT_ERASE_BACKGROUND(MainToolbar::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
const char* const kButtonImageSuffixes[4] = {"_off.gif", "_click.gif", "_onover.gif", "_disabled.gif"};
}

MainToolbar::MainToolbar(wxWindow* parent)
    : wxPanel(parent, kWindowId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel") {
    // GTK sends erase events only to windows that ask for them.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (wxFileExists("bitmaps/Tools/BarBG.gif")) {
        _background.LoadFile("bitmaps/Tools/BarBG.gif", wxBITMAP_TYPE_GIF);
    }
    _sizer = new wxBoxSizer(wxHORIZONTAL);

    AddButton(5003, _("Save Production"), "bitmaps/Tools/Save");
    AddButton(5000, _("Open Production"), "bitmaps/Tools/Open");
    AddButton(5007, _("Undo Last Action"), "bitmaps/Tools/Undo");
    AddButton(5008, _("Redo Last Action"), "bitmaps/Tools/Redo");
    AddButton(808, _("Show Manager"), "bitmaps/Tools/ShowManager");
    AddDivider();
    AddButton(311, _("Add Performer Tool"), "bitmaps/Tools/AddPerf");
    AddButton(821, _("Edit Performer Labels"), "bitmaps/Tools/Labels");
    AddButton(802, _("Groups"), "bitmaps/Tools/Groups");
    AddButton(809, _("Selection Ordering"), "bitmaps/Tools/Order");
    AddButton(804, _("Set Properties"), "bitmaps/Tools/Sets");
    AddButton(1009, _("Revert Performer Tool"), "bitmaps/Tools/Revert");
    AddButton(824, _("Switch Performers"), "bitmaps/Tools/Switch");
    AddDivider();
    AddButton(811, _("Line Form Tool"), "bitmaps/Tools/Line");
    AddButton(810, _("Multi Curve Form Tool"), "bitmaps/Tools/Curve");
    AddButton(814, _("Arc Form Tool"), "bitmaps/Tools/Arc");
    AddButton(813, _("Block Form Tool"), "bitmaps/Tools/Block");
    AddButton(812, _("Circle Form Tool"), "bitmaps/Tools/Circle");
    AddButton(815, _("Clone Form Tool"), "bitmaps/Tools/Clone");
    AddDivider();
    AddButton(831, _("Rotate Path"), "bitmaps/Tools/Rotation");
    AddButton(830, _("Follow the Leader"), "bitmaps/Tools/Follow");
    const Cadenzia* app = GetCadenziaApp();
    if (app != nullptr && app->IsFeatureEnabled("ENABLE_CASCADE_TOOL")) {
        AddButton(832, _("Cascade Stepoff and Halt"), "bitmaps/Tools/Cascade");
    }
    AddDivider();
    AddButton(820, _("Performance Detail (Events)"), "bitmaps/Tools/Facing");
    AddButton(805, _("Canvas Editor"), "bitmaps/Tools/Floors");
    AddButton(850, _("Uniform Editor"), "bitmaps/Tools/UniformEd");
    AddButton(851, _("Flag Editor"), "bitmaps/Tools/FlagEd");
    AddButton(823, _("Prop Editor"), "bitmaps/Tools/Props");
    AddDivider();
    AddButton(806, _("Camera Tool"), "bitmaps/Tools/Camera");
    AddButton(861, _("Display Options"), "bitmaps/Tools/Display");

    SetSizer(_sizer);
}

void MainToolbar::AddButton(int id, const wxString& tooltip, const wxString& imageBase, long style) {
    ToolButtonEntry entry;
    for (int i = 0; i < 4; ++i) {
        const wxString file = imageBase + kButtonImageSuffixes[i];
        if (wxFileExists(file)) {
            entry.images[i].LoadFile(file, wxBITMAP_TYPE_ANY);
        }
    }
    if (style == -1) {
        style = wxBORDER_NONE;
    }
    const wxBitmap normal = entry.images[0].IsOk() ? wxBitmap(entry.images[0]) : wxBitmap();
    entry.button =
        new wxBitmapButton(this, id, normal, wxDefaultPosition, wxSize(39, 39), style, wxDefaultValidator, "button");
    if (entry.images[1].IsOk()) {
        entry.button->SetBitmapPressed(wxBitmap(entry.images[1]));
    }
    if (entry.images[2].IsOk()) {
        entry.button->SetBitmapCurrent(wxBitmap(entry.images[2]));
    }
    if (entry.images[3].IsOk()) {
        entry.button->SetBitmapDisabled(wxBitmap(entry.images[3]));
    }
    entry.button->SetToolTip(tooltip);
    _sizer->Add(entry.button, 0, 0, 0);
    auto existing = _buttons.find(id);
    if (existing != _buttons.end()) {
        existing->second = entry;
    } else {
        _buttons.emplace(id, entry);
    }
}

void MainToolbar::AddDivider() {
    wxBitmap divider;
    if (!wxFileExists("bitmaps/Tools/Divider.gif") || !divider.LoadFile("bitmaps/Tools/Divider.gif", wxBITMAP_TYPE_GIF)) {
        return;
    }
    auto* picture = new wxStaticBitmap(this, wxID_ANY, divider, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    _sizer->Add(picture, 0, 0, 0);
}

void MainToolbar::HighlightTool(int id, bool highlight) {
    auto entry = _buttons.find(id);
    if (entry == _buttons.end()) {
        wxLogWarning("MainToolbar::HighlightTool Button map does not contain key");
        return;
    }
    const wxImage& image = entry->second.images[highlight ? 1 : 0];
    entry->second.button->SetBitmapLabel(image.IsOk() ? wxBitmap(image) : wxBitmap());
    entry->second.button->Update();
    entry->second.button->Refresh(false);
}

void MainToolbar::UpdateUndoRedo() {
    bool canUndo = false;
    bool canRedo = false;
    Tool* tool = ToolSingleton::Instance()->GetActiveTool();
    if (tool != nullptr && tool->HandlesUndo()) {
        canUndo = tool->CanUndo();
        canRedo = tool->CanRedo();
    } else {
        canUndo = UndoSingleton::Instance()->CanUndo();
        canRedo = UndoSingleton::Instance()->CanRedo();
    }
    if (wxWindow* undo = FindWindow(5007)) {
        undo->Enable(canUndo);
    }
    if (wxWindow* redo = FindWindow(5008)) {
        redo->Enable(canRedo);
    }
}

void MainToolbar::OnEraseBackground(wxEraseEvent& event) {
    wxDC* dc = event.GetDC();
    if (dc == nullptr || !_background.IsOk()) {
        return;
    }
    const int width = GetClientSize().GetWidth();
    for (int x = 50; x <= width; ++x) {
        dc->DrawBitmap(_background, x, 0, false);
    }
}
