/*
 * Builds the bar of tool and command buttons and keeps their pictures and enabled state up to
 * date. AddButton registers an entry under the command id, creates the button with its normal
 * picture and puts off the other looks; SetAllLooks adds these once, at the first of three
 * occasions: idle time, the pointer entering, or the button being disabled. Pictures are read from
 * disk on demand by GetButtonPicture and kept in the entry, so that later highlighting needs no
 * file access. Clicks are not handled here: they travel up to the parent as command events with
 * the button's id.
 */
#include "app/MainToolbar.h"

#include "app/Cadenzia.h"
#include "foundation/ImageFile.h"
#include "view/Tool.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"
#include "foundation/Ids.h"
#include "view/CommandIds.h"
#include "view/GUI.h"
#include "widgets/ColumnStrip.h"
#include "widgets/PictureFile.h"

#include <wx/bmpbuttn.h>
#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/weakref.h>

// clang-format off
wxBEGIN_EVENT_TABLE(MainToolbar, wxPanel)
    EVT_ERASE_BACKGROUND(MainToolbar::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// The position in this list is the look number used by GetButtonPicture: 0 normal, 1 pressed, 2
// under the pointer, 3 disabled. Reordering it would mix up the looks in SetAllLooks and
// HighlightTool.
const char* const kButtonImageSuffixes[4] = {"_off.gif", "_click.gif", "_onover.gif", "_disabled.gif"};

// A bar button that takes its disabled look before it is first disabled.
class MainToolbarButton : public wxBitmapButton {
public:
    MainToolbarButton(MainToolbar* bar, int id, const wxBitmap& normal, long style)
        : wxBitmapButton(bar, id, normal, wxDefaultPosition, wxSize(39, 39), style, wxDefaultValidator, "button"),
          _bar(bar) {}

    // The looks must be set before the base class disables the button, or it could be drawn
    // without its own disabled picture. Later calls cost little, as SetAllLooks works once per
    // button.
    bool Enable(bool enable = true) override {
        if (!enable) {
            _bar->SetAllLooks(GetId());
        }
        return wxBitmapButton::Enable(enable);
    }

private:
    // The parent window, not owned by the button.
    MainToolbar* _bar;
};
}  // namespace

MainToolbar::MainToolbar(wxWindow* parent)
    : wxPanel(parent, kWindowId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel") {
    // GTK sends erase events only to windows that ask for them.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    // If the file is missing the bitmap stays invalid, and OnEraseBackground then paints nothing.
    if (wxFileExists("bitmaps/Tools/BarBG.gif")) {
        cdz::image::LoadImageFile(_background, "bitmaps/Tools/BarBG.gif", wxBITMAP_TYPE_GIF);
    }
    _sizer = new wxBoxSizer(wxHORIZONTAL);

    AddButton(cdz::kCmdSave, _("Save Production"), "bitmaps/Tools/Save");
    AddButton(cdz::kCmdOpen, _("Open Production"), "bitmaps/Tools/Open");
    AddButton(cdz::kCmdUndo, _("Undo Last Action"), "bitmaps/Tools/Undo");
    AddButton(cdz::kCmdRedo, _("Redo Last Action"), "bitmaps/Tools/Redo");
    AddButton(cdz::kToolShowManager, _("Show Manager"), "bitmaps/Tools/ShowManager");
    AddDivider();
    AddButton(cdz::kToolNewPerformer, _("Add Performer Tool"), "bitmaps/Tools/AddPerf");
    AddButton(cdz::kToolPerformerLabel, _("Edit Performer Labels"), "bitmaps/Tools/Labels");
    AddButton(cdz::kToolGroups, _("Groups"), "bitmaps/Tools/Groups");
    AddButton(cdz::kToolOrdering, _("Selection Ordering"), "bitmaps/Tools/Order");
    AddButton(cdz::kToolSetProperties, _("Set Properties"), "bitmaps/Tools/Sets");
    // Uses the command id, which the frame binds to its revert handler, and not the id of the
    // revert tool.
    AddButton(cdz::kCmdRevertPerformer, _("Revert Performer Tool"), "bitmaps/Tools/Revert");
    AddButton(cdz::kToolSwitchPerformer, _("Switch Performers"), "bitmaps/Tools/Switch");
    AddDivider();
    AddButton(cdz::kToolFormLine, _("Line Form Tool"), "bitmaps/Tools/Line");
    AddButton(cdz::kToolFormBezier, _("Multi Curve Form Tool"), "bitmaps/Tools/Curve");
    AddButton(cdz::kToolFormArc, _("Arc Form Tool"), "bitmaps/Tools/Arc");
    AddButton(cdz::kToolFormBlock, _("Block Form Tool"), "bitmaps/Tools/Block");
    AddButton(cdz::kToolFormCircle, _("Circle Form Tool"), "bitmaps/Tools/Circle");
    AddButton(cdz::kToolFormClone, _("Clone Form Tool"), "bitmaps/Tools/Clone");
    AddDivider();
    AddButton(cdz::kToolRotatePath, _("Rotate Path"), "bitmaps/Tools/Rotation");
    AddButton(cdz::kToolFollowLeader, _("Follow the Leader"), "bitmaps/Tools/Follow");
    const Cadenzia* app = GetCadenziaApp();
    // Without the feature there is no entry for this id, and HighlightTool and SetAllLooks quietly
    // do nothing for it.
    if (app != nullptr && app->IsFeatureEnabled("ENABLE_CASCADE_TOOL")) {
        AddButton(cdz::kToolCascade, _("Cascade Stepoff and Halt"), "bitmaps/Tools/Cascade");
    }
    AddDivider();
    AddButton(cdz::kToolPerformanceDetail, _("Performance Detail (Events)"), "bitmaps/Tools/Facing");
    AddButton(cdz::kToolCanvasEditor, _("Canvas Editor"), "bitmaps/Tools/Floors");
    AddButton(cdz::kToolUniformEditor, _("Uniform Editor"), "bitmaps/Tools/UniformEd");
    AddButton(cdz::kToolFlagEditor, _("Flag Editor"), "bitmaps/Tools/FlagEd");
    AddButton(cdz::kToolProps, _("Prop Editor"), "bitmaps/Tools/Props");
    AddDivider();
    AddButton(cdz::kToolCamera, _("Camera Tool"), "bitmaps/Tools/Camera");
    AddButton(cdz::kToolDisplayOptions, _("Display Options"), "bitmaps/Tools/Display");

    SetSizer(_sizer);
}

// The entry goes into the map before the picture is asked for, because GetButtonPicture looks up
// the image base there. A style of -1 stands for no border.
void MainToolbar::AddButton(int id, const wxString& tooltip, const wxString& imageBase, long style) {
    ToolButtonEntry entry;
    entry.imageBase = imageBase;
    auto existing = _buttons.find(id);
    if (existing != _buttons.end()) {
        existing->second = entry;
    } else {
        existing = _buttons.emplace(id, entry).first;
    }
    if (style == -1) {
        style = wxBORDER_NONE;
    }
    const wxImage& off = GetButtonPicture(id, 0);
    // A missing normal picture gives a button with an empty bitmap; the command remains reachable.
    auto* button = new MainToolbarButton(this, id, off.IsOk() ? wxBitmap(off) : wxBitmap(), style);
    existing->second.button = button;
    button->SetToolTip(tooltip);
    // The pointer may come before idle time has given the button its other looks.
    button->Bind(wxEVT_ENTER_WINDOW, [this, id](wxMouseEvent& event) {
        // Skipping the event afterwards lets the button do its own handling of the pointer, which
        // shows the hover look.
        SetAllLooks(id);
        event.Skip();
    });
    // The job may run after the bar is gone. The weak reference turns null then and the job does
    // nothing, where a plain pointer would dangle.
    Gui::Instance()->DeferWindowPicture([bar = wxWeakRef<MainToolbar>(this), id] {
        if (bar) {
            bar->SetAllLooks(id);
        }
    });
    _sizer->Add(button, 0, 0, 0);
}

// Returns the cached image, or an invalid one for an unknown id, a look outside 0 to 3 or a
// missing file; callers test IsOk. For the base "bitmaps/Tools/Save", look 2 reads
// "bitmaps/Tools/Save_onover.gif".
const wxImage& MainToolbar::GetButtonPicture(int id, int look) {
    static const wxImage none;
    auto entry = _buttons.find(id);
    if (entry == _buttons.end() || look < 0 || look > 3) {
        return none;
    }
    ToolButtonEntry& button = entry->second;
    if (!button.read[look]) {
        // Marked before the file is tried, so a missing or unreadable picture is not looked for
        // again at each call.
        button.read[look] = true;
        const wxString file = button.imageBase + kButtonImageSuffixes[look];
        if (wxFileExists(file)) {
            cdz::image::LoadImageFile(button.images[look], file, wxBITMAP_TYPE_ANY);
        }
    }
    return button.images[look];
}

void MainToolbar::SetAllLooks(int id) {
    auto entry = _buttons.find(id);
    // The flag makes repeated calls from the pointer, idle time and Enable harmless. The test for
    // a null button covers an entry whose button has not been created yet.
    if (entry == _buttons.end() || entry->second.allLooksSet || entry->second.button == nullptr) {
        return;
    }
    entry->second.allLooksSet = true;
    wxBitmapButton* button = entry->second.button;
    // Each look is set only if its picture loaded; otherwise the button keeps its standard
    // behaviour for that state.
    if (const wxImage& click = GetButtonPicture(id, 1); click.IsOk()) {
        button->SetBitmapPressed(wxBitmap(click));
    }
    if (const wxImage& over = GetButtonPicture(id, 2); over.IsOk()) {
        button->SetBitmapCurrent(wxBitmap(over));
    }
    if (const wxImage& disabled = GetButtonPicture(id, 3); disabled.IsOk()) {
        button->SetBitmapDisabled(wxBitmap(disabled));
    }
}

void MainToolbar::AddDivider() {
    const wxBitmap divider = cdz::misc::ReadBitmap("bitmaps/Tools/Divider.gif", wxBITMAP_TYPE_GIF);
    // Without the picture the divider is left out entirely and the neighbouring buttons stand side
    // by side.
    if (!divider.IsOk()) {
        return;
    }
    auto* picture = new wxStaticBitmap(this, wxID_ANY, divider, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    _sizer->Add(picture, 0, 0, 0);
}

void MainToolbar::HighlightTool(int id, bool highlight) {
    auto entry = _buttons.find(id);
    // Many tools (the welcome and print tools, the editors opened from panels) have no button:
    // nothing to show, and nothing went wrong.
    if (entry == _buttons.end()) {
        return;
    }
    // The pressed picture doubles as the mark of the active tool: highlight true takes look 1,
    // false goes back to look 0. It replaces the button's normal bitmap, so the mark stays after
    // the click.
    const wxImage& image = GetButtonPicture(id, highlight ? 1 : 0);
    entry->second.button->SetBitmapLabel(image.IsOk() ? wxBitmap(image) : wxBitmap());
    entry->second.button->Update();
    entry->second.button->Refresh(false);
}

void MainToolbar::UpdateUndoRedo() {
    bool canUndo = false;
    bool canRedo = false;
    Tool* tool = ToolSingleton::Instance()->GetActiveTool();
    // A tool that handles undo itself answers for both buttons, even if it has nothing to undo;
    // the general undo list is asked only when no such tool is active.
    if (tool != nullptr && tool->HandlesUndo()) {
        canUndo = tool->CanUndo();
        canRedo = tool->CanRedo();
    } else {
        canUndo = UndoSingleton::Instance()->CanUndo();
        canRedo = UndoSingleton::Instance()->CanRedo();
    }
    // Enable is virtual, so disabling through the plain window pointer still runs
    // MainToolbarButton::Enable and sets the disabled look first.
    if (wxWindow* undo = FindWindow(cdz::kCmdUndo)) {
        undo->Enable(canUndo);
    }
    if (wxWindow* redo = FindWindow(cdz::kCmdRedo)) {
        redo->Enable(canRedo);
    }
}

void MainToolbar::OnEraseBackground(wxEraseEvent& event) {
    wxDC* dc = event.GetDC();
    if (dc == nullptr || !_background.IsOk()) {
        return;
    }
    // The client width is read at each erase, so the background follows the bar when it is
    // resized.
    cdz::misc::DrawFirstColumnAcross(*dc, _background, _backgroundStrip, 50, GetClientSize().GetWidth());
}
