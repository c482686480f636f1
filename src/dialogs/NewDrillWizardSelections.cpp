/*
 * Collects the choices made in the new-drill wizard and turns them into a drill in one go. Pages
 * write into one object through its setters and its section list. Apply starts an empty drill in
 * the frame, then sets up the field, creates the performers section by section, loads the music
 * and copies the production data. NewDrill has to come first because the later steps fill what it
 * has started.
 */
#include "dialogs/NewDrillWizardSelections.h"

#include "view/FrameAccess.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "forms/BullPen.h"
#include "models/ModelControl.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerMetadataList.h"
#include "foundation/PerformerModels.h"
#include "timeline/DrillMediaCtrl.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

NewDrillWizardSelections::NewDrillWizardSelections() {
    if (ProductionSegment* first = _productionInfo.GetSegmentAt(0)) {
        first->SetTitle("Best Drill Ever");
    }
}

NewDrillWizardSelections::~NewDrillWizardSelections() = default;

// The section stays owned by this object. It has its own allocation, so the returned pointer
// survives later additions and the removal of other sections, and dies when its own section is
// removed.
PerformerSection* NewDrillWizardSelections::AddSection() {
    _sections.push_back(std::make_unique<PerformerSection>());
    return _sections.back().get();
}

void NewDrillWizardSelections::RemoveSection(int index) {
    if (index >= 0 && index < GetSectionCount()) {
        _sections.erase(_sections.begin() + index);
    }
}

PerformerSection* NewDrillWizardSelections::GetSection(int index) {
    return index >= 0 && index < GetSectionCount() ? _sections[index].get() : nullptr;
}

std::shared_ptr<PerformerMetadataList>& NewDrillWizardSelections::LoadEnsemble() {
    // Dropping the old ensemble first means that a cancelled pick leaves none, rather than the one
    // loaded before.
    _ensemble.reset();
    if (_drillFrame != nullptr) {
        _ensemble = _drillFrame->LoadEnsemble();
    }
    return _ensemble;
}

void NewDrillWizardSelections::Apply() {
    if (_drillFrame == nullptr) {
        wxLogError("NDWS::Apply: no frame to build the drill in");
        return;
    }
    // The new show takes the place of the open drill: its unsaved work is offered for saving
    // first, as New does, and Cancel keeps it.
    if (!_drillFrame->PromptSaveChanges()) {
        return;
    }
    // Created after the save prompt, so the prompt keeps a normal pointer; the busy one lasts
    // until Apply returns.
    wxBusyCursor busy;
    _drillFrame->NewDrill();

    Gui* gui = Gui::Instance();
    // A canvas file stands in for the whole field setup: the page's type, size, grid, floor image
    // and colour are then left out.
    if (_useCanvasFile) {
        gui->LoadField(_canvasFile, _drillFrame->GetFrameWindow());
    } else {
        gui->SetFieldType(_fieldType, true);
        // Types below kCustom ignore the stored size and grid; SetFieldType alone shapes those
        // fields.
        if (_fieldType >= FieldSettings::kCustom) {
            gui->SetFieldSize(_fieldSize.GetX(), _fieldSize.GetY());
            gui->SetGridDistanceBetweenMajorLines(_majorGridDistance.GetX(), FieldSettings::kAxisWidth);
            gui->SetGridDistanceBetweenMajorLines(_majorGridDistance.GetY(), FieldSettings::kAxisDepth);
            gui->SerGridDivisionsBetweenMajorLines(_minorGridDivisions[0], FieldSettings::kAxisWidth);
            gui->SerGridDivisionsBetweenMajorLines(_minorGridDivisions[1], FieldSettings::kAxisDepth);
        }
        if (_useFloorImage && gui->LoadFloorTexture(_floorImage)) {
            gui->SetUseFloorTexture(true);
        }
        if (_floorColour.IsOk()) {
            gui->SetColour(409, _floorColour);
        }
    }

    prv_CreatePerformers();

    const ProductionSegment* first = _productionInfo.GetSegmentAt(0);
    if (first != nullptr && !first->GetMusicPath().empty()) {
        wxString error;
        // A failed load is only logged, and the remaining steps still run, because the drill is
        // already built by now.
        if (!DrillMediaCtrl::Instance()->Load(first->GetMusicPath(), &error)) {
            wxLogError("NDWS::Apply: the music '%s' could not be loaded: %s", first->GetMusicPath(), error);
        }
    }
    // The first segment's writer must reach the others before CopyFrom below hands the production
    // data to the frame. With three segments, 1 and 2 take the writer of 0.
    if (_productionInfo.GetSegmentCount() >= 2 && first != nullptr) {
        const wxString writer = first->GetWriter();
        for (int i = 1; i < _productionInfo.GetSegmentCount(); ++i) {
            _productionInfo.GetSegment(i)->SetWriter(writer);
        }
    }
    _drillFrame->GetProductionInfo().CopyFrom(_productionInfo);
    _drillFrame->RefreshViews();
}

void NewDrillWizardSelections::prv_CreatePerformers() {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    PerformerModels& models = PerformerModels::Get();
    for (const auto& section : _sections) {
        if (section->_equipment == nullptr) {
            continue;
        }
        const wxString equipmentName = section->_equipment->GetName();
        PerformerGroup group("section", false, false);

        // Sections whose labels share letters continue one numbering.
        const wxString letters = PerformerListSingleton::GetLabelLetters(section->_equipment->GetId());
        const int start = performers->GetNextLabelNumber(std::string(letters.utf8_str()));

        if (models.GetUniformFolder(section->_modelName, section->_uniformName).empty()) {
            models.LoadUniformByDirectory(section->_modelName, section->_uniformFile);
        }

        int count = section->_count;
        const std::vector<PerformerMetadata>* records = nullptr;
        wxLogDebug("NDWS::prv_CreatePerformers: perfGroup equipment=%s, size=%d", equipmentName, count);
        if (HasEnsemble()) {
            records = _ensemble->GetForInstrument(equipmentName);
            // The ensemble's records outrank the typed count: a section of 8 with 5 records gets 5
            // performers. An instrument the ensemble lacks keeps the typed count.
            if (records != nullptr) {
                count = static_cast<int>(records->size());
                wxLogDebug("NDWS::prv_CreatePerformers: metadata instrument=%s, size=%d",
                           records->empty() ? wxString() : records->front().instrument, count);
            }
        }
        for (int j = 0; j < count; ++j) {
            std::shared_ptr<Performer> performer = performers->AddNewPerformer(0.0f, 0.0f, section->_modelName);
            // A performer that could not be made is skipped while j still advances, so its record
            // or label number goes unused.
            if (performer == nullptr) {
                continue;
            }
            group.Add(performer);
            performer->SetModel(section->_modelName);
            const int index = performer->GetModelIndex();
            models.SetUniformByName(section->_modelName, index, section->_uniformName);
            performer->SetUniform(section->_uniformName);
            if (records != nullptr) {
                performer->SetFromMetadata((*records)[j]);
                continue;
            }
            performer->SetInstrument(equipmentName);
            models.SetEquipment(section->_modelName, index, section->_equipment->GetId());
            // With the letters "T" and a start of 4, three performers are tagged T4, T5 and T6.
            performer->SetTag(std::string((letters + wxString::Format("%d", start + j)).utf8_str()));
            performer->SetDefaultEventValue(cdz::kEventMarchingTechnique);
            performer->SetDefaultEventValue(cdz::kEventAngleLowerBody);
        }
        // The group goes in after the loop, once it holds all the section's performers.
        if (BullPen* pen = FieldView::Get().GetBullPen()) {
            pen->InsertGroup(&group);
        }
    }
}
