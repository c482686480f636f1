/*
 * Creates performers for the new-performers panel, either a number of one equipment type or
 * everyone listed in an ensemble. Both paths gather each new section in a temporary group, which
 * StageAndFocus puts into the bull pen and brings into view. They end alike: selection bounds
 * updated, the drill at set 1, count 0, and the tool mode switched to performers.
 */
#include "tools/performers/ToolNewPerformer.h"

#include "forms/BullPen.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "view/Camera.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerMetadata.h"
#include "performers/PerformerMetadataList.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/ToolSingleton.h"
#include "tools/performers/ToolNPPanel.h"
#include "undo/UndoSingleton.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Puts the group into the bull pen, if there is one, and then moves the camera to show it. The
// insert comes first so that the focus and the extents are read from the staged state.
void StageAndFocus(PerformerGroup* group) {
    Gui* gui = Gui::Instance();
    BullPen* pen = gui->GetBullPen();
    if (pen != nullptr) {
        pen->InsertGroup(group);
    }
    Camera* camera = gui->GetCamera();
    if (camera == nullptr) {
        return;
    }
    if (camera->IsPerspective()) {
        // An empty group has no last performer and leaves the focus where it was.
        if (std::shared_ptr<Performer> last = group->GetLastPerformer()) {
            camera->SetFocus(last->GetPosition());
        }
        return;
    }
    // Seen from above, the field and the staging rows stay in view together.
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    VECTOR2 low(-field.GetHalfWidth(), -field.GetHalfDepth());
    VECTOR2 high(field.GetHalfWidth(), field.GetHalfDepth());
    // With no forms in the pen its extents are left out and the field alone sets the view.
    if (pen != nullptr && !pen->GetForms().empty()) {
        const Extents& rows = pen->GetExtents();
        // The rectangle grows to cover both areas. A field from (-80, -40) to (80, 40) with rows
        // from (-100, -60) to (50, -45) gives (-100, -60) to (80, 40).
        low = VECTOR2(std::min(low[0], rows.GetLeft()[0]), std::min(low[1], rows.GetBottom()[1]));
        high = VECTOR2(std::max(high[0], rows.GetRight()[0]), std::max(high[1], rows.GetTop()[1]));
    }
    camera->ShowOrthoRect(low, high);
}

}  // namespace

ToolNewPerformer::ToolNewPerformer() : Tool(false) {}

ToolNewPerformer::~ToolNewPerformer() = default;

ToolPanel* ToolNewPerformer::CreatePanel(wxWindow* parent) {
    // The tool passes itself as the link, so the panel's "Add" and "Load" call back into it.
    auto* panel = new ToolNPPanel(parent, this);
    _panel = panel;
    panel->SetTool(this);
    return panel;
}

void ToolNewPerformer::AddPerformers(const EquipmentTexture& entry, int amount) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();

    // New performers always get a body: id 2000, which neither model lists, starts the guard's ids.
    wxString model = PerformerModels::GetModelOfEquipment(entry.GetId());
    if (model.empty()) {
        model = PerformerModels::kFemaleModelName;
    }
    const std::string letter(PerformerListSingleton::GetLabelLetters(entry.GetId()).utf8_str());
    // Numbered after every label of the same letters, whatever its instrument.
    const int first = list->GetNextLabelNumber(letter);

    // The old selection goes first, so that the loop below leaves just the new performers
    // selected.
    list->ClearSelection();
    PerformerGroup section("section", true, false);
    for (int i = 0; i < amount; ++i) {
        // Three to a yard line step, so that a large section does not pile up on one spot.
        const float x = static_cast<float>(static_cast<int>(0.375f * static_cast<float>(i)));
        std::shared_ptr<Performer> performer = list->AddNewPerformer(x, 0.0f, model);
        section.Add(performer);
        performer->SetTag(letter + std::to_string(first + i));
        performer->SetInstrument(entry.GetName());
        performer->SetDefaultEventValue(cdz::kEventMarchingTechnique);
        performer->SetDefaultEventValue(cdz::kEventAngleLowerBody);
        list->SelectPerformer(performer->GetName(), false);
    }
    StageAndFocus(&section);
    UndoSingleton::Instance()->MarkChanged();
    list->UpdateSelectionBounds(true, true);
    sets->SetCurrentSetAndCount(1, 0);
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    wxLogStatus("ToolNPPanel::OnButtonAdd - Successfully Created Performers");
}

// Goes through the ensemble's two group maps, musicians first, and makes one section per
// instrument. Staging and the undo mark happen once per section, so in the perspective view the
// camera ends on the last performer of the last section.
void ToolNewPerformer::AddEnsemble(PerformerMetadataList& ensemble) {
    const wxString prefix = "ToolNPPanel::OnButtonEnsembleLoad: ";
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    for (bool musicians : {true, false}) {
        for (auto& [instrument, records] : ensemble.GetGroupMap(musicians)) {
            // Must come before records.front(), which is undefined on an empty list.
            if (records.empty()) {
                wxLogWarning("%sEnsemble group %s has no members; skipping", prefix, instrument);
                continue;
            }
            // The first record decides the model for the whole section; the types of the others
            // are not looked at.
            const wxString& model = records.front().type == "guard" ? PerformerModels::kFemaleModelName
                                                                     : PerformerModels::kMaleModelName;
            PerformerGroup section("section", true, false);
            for (const PerformerMetadata& record : records) {
                std::shared_ptr<Performer> performer = list->AddNewPerformer(0.0f, 0.0f, model);
                section.Add(performer);
                // Tag, instrument and events are not set one by one as in AddPerformers; the
                // record is handed over whole.
                performer->SetFromMetadata(record);
            }
            StageAndFocus(&section);
            UndoSingleton::Instance()->MarkChanged();
        }
    }
    list->UpdateSelectionBounds(true, true);
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    wxLogStatus("%sSuccessfully Created Performers", prefix);
}
