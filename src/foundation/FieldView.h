#pragma once

#include "foundation/VECTOR3.h"

#include <wx/string.h>

#include <memory>

class BullPen;
class FieldSettings;

// What the drill model asks of the field view on the window side: the view now
// shown, the grid that points snap to, the names of the equipment list, the
// staging area, and the resources to rebuild when a display setting changes.
// The base class answers as a default field with no window: nothing is shown,
// points stay where they are, and there is no equipment.
class FieldView {
public:
    FieldView();
    virtual ~FieldView();
    FieldView(const FieldView&) = delete;
    FieldView& operator=(const FieldView&) = delete;

    // The view in use, never null.
    static FieldView& Get();
    // Installs a view (null restores the default); the caller keeps ownership.
    static void Set(FieldView* view);

    // The view mode of the main panel (a ViewMode, while rendering the camera's);
    // 0 while no main panel exists.
    virtual int GetViewMode() const { return 0; }

    virtual void CreateSkyboxTextures() {}
    virtual void CreateField() {}
    virtual void CreateGrid() {}

    // The field the document keeps and this view shows: drill and canvas files
    // read and write these settings.
    FieldSettings& GetFieldSettings() { return *_fieldSettings; }
    const FieldSettings& GetFieldSettings() const { return *_fieldSettings; }
    // The view's settings were replaced by a loaded record: rebuild what shows them.
    virtual void OnFieldSettingsLoaded(int /*previousFieldType*/) {}

    virtual VECTOR3 SnapToGrid(const VECTOR3& point) const { return point; }
    void SnapToGrid(VECTOR3& out, const VECTOR3& point) const { out = SnapToGrid(point); }
    // The grid's distance on an axis (0 width, 1 depth) over its divisions.
    virtual float GetMinorGridStep(int axis) const;

    // Asked for every body drawn: the name is handed out, not copied.
    virtual const wxString& GetEquipmentName(int /*id*/) const {
        static const wxString none("None");
        return none;
    }
    virtual int GetEquipmentId(const wxString& /*name*/) const { return 0; }

    // The staging area of the field these settings describe.
    virtual BullPen* GetBullPen();

    // The camera follows a performer (higher focus, no panning) or is free again.
    virtual void SetCameraFollowing(bool /*following*/) {}
    // Where the camera's eye is, and how far it is zoomed out (0 closest, 1 farthest).
    virtual VECTOR3 GetCameraEye() const { return VECTOR3(0.0f, 0.0f, 100.0f); }
    virtual float GetCameraZoomFraction() const { return 1.0f; }

    // The keyboard and mouse as the canvas sees them now: the modifier keys held
    // (wxMOD_* flags), whether a key (an upper-case letter or a WXK_ code) is down,
    // and whether the left button is down. Without a window nothing is held.
    virtual int GetModifiers() const { return 0; }
    virtual bool IsKeyDown(int /*key*/) const { return false; }
    virtual bool IsLeftButtonDown() const { return false; }
    // How far the rotate handle's turning point lies from its centre, in field
    // units, so that it keeps one distance on the screen whatever the zoom.
    virtual float GetRotateHandleDistance() const { return 0.75f; }

private:
    std::unique_ptr<FieldSettings> _fieldSettings;
};
