#pragma once

#include "foundation/VECTOR2.h"
#include "sets/ProductionInfo.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class FrameAccess;
class EquipmentTexture;
class PerformerMetadataList;

// One section of the new ensemble: performers of one instrument or equipment,
// with their body model and uniform.
struct PerformerSection {
    const EquipmentTexture* _equipment = nullptr;
    int _count = 0;
    wxString _uniformName;
    wxString _uniformDirectory;
    wxString _uniformFile;
    wxString _modelName;
};

// What the new-drill wizard's pages collect; nothing reaches the drill until
// Apply builds the new drill in the frame.
class NewDrillWizardSelections {
public:
    NewDrillWizardSelections();
    ~NewDrillWizardSelections();
    NewDrillWizardSelections(const NewDrillWizardSelections&) = delete;
    NewDrillWizardSelections& operator=(const NewDrillWizardSelections&) = delete;

    void SetDrillFrame(FrameAccess* frame) { _drillFrame = frame; }
    ProductionInfo& GetProductionInfo() { return _productionInfo; }

    PerformerSection* AddSection();
    void RemoveSection(int index);
    PerformerSection* GetSection(int index);
    int GetSectionCount() const { return static_cast<int>(_sections.size()); }

    // The ensemble file the user picks (none when cancelled or unreadable).
    std::shared_ptr<PerformerMetadataList>& LoadEnsemble();
    bool HasEnsemble() const { return _ensemble != nullptr; }
    void ClearEnsemble() { _ensemble.reset(); }

    void SetUseCanvasFile(bool use) { _useCanvasFile = use; }
    void SetUseFloorImage(bool use) { _useFloorImage = use; }
    void SetCanvasFile(const wxString& path) { _canvasFile = path; }
    void SetFloorImage(const wxString& path) { _floorImage = path; }
    void SetFloorColour(const wxColour& colour) { _floorColour = colour; }
    void SetFieldType(int type) { _fieldType = type; }
    void SetFieldSize(const VECTOR2& size) { _fieldSize = size; }
    void SetMajorGridDistance(const VECTOR2& distance) { _majorGridDistance = distance; }
    void SetMinorGridDivisions(int wide, int deep) { _minorGridDivisions[0] = wide, _minorGridDivisions[1] = deep; }

    bool IsUsingCanvasFile() const { return _useCanvasFile; }
    bool IsUsingFloorImage() const { return _useFloorImage; }
    const wxString& GetCanvasFile() const { return _canvasFile; }
    const wxString& GetFloorImage() const { return _floorImage; }
    const wxColour& GetFloorColour() const { return _floorColour; }
    int GetFieldType() const { return _fieldType; }
    VECTOR2 GetFieldSize() const { return _fieldSize; }
    VECTOR2 GetMajorGridDistance() const { return _majorGridDistance; }
    int GetMinorGridDivisions(int axis) const { return _minorGridDivisions[axis]; }

    // Replaces the frame's drill with the new one: drill, canvas, performers, music, writers, production.
    void Apply();

private:
    void prv_CreatePerformers();

    FrameAccess* _drillFrame = nullptr;
    ProductionInfo _productionInfo;
    int _canvasPreset = 0;
    std::vector<std::unique_ptr<PerformerSection>> _sections;
    std::shared_ptr<PerformerMetadataList> _ensemble;
    bool _useCanvasFile = false;
    bool _useFloorImage = false;
    wxString _canvasFile;
    wxString _floorImage;
    wxColour _floorColour;
    int _fieldType = 417;
    VECTOR2 _fieldSize{0.0f, 0.0f};
    VECTOR2 _majorGridDistance{0.0f, 0.0f};
    int _minorGridDivisions[2] = {4, 4};
};
