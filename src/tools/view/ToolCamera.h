#pragma once

#include "foundation/VECTOR3.h"
#include "tools/view/ToolCPanel.h"
#include "view/Tool.h"

class FrameAccess;

// The camera tool: fixed viewpoints, five views of the user's own (kept in the
// settings) and following one performer. It draws nothing and takes no mouse.
class ToolCamera : public Tool, public ToolCPanel::Link {
public:
    // A fixed viewpoint and the view mode it needs.
    struct Preset {
        const char* caption;
        VECTOR3 eye;
        VECTOR3 focus;
        int viewMode;
    };
    static constexpr int kPresetCount = 6;
    static const Preset kPresets[kPresetCount];

    ToolPanel* CreatePanel(wxWindow* parent) override;

    // What the panel's buttons and the keys F5 .. F12 do: switch to the view the
    // viewpoint needs, then fly the camera there.
    static void ApplyPreset(FrameAccess* frame, int preset);
    static void RecallView(FrameAccess* frame, int slot);
    // The frame's keys: 70 .. 72 the first three presets, 73 .. 77 the user's views.
    static bool ApplyKey(FrameAccess* frame, int id);

    const char* GetPresetCaption(int preset) const override { return kPresets[preset].caption; }
    void FlyToPreset(FrameAccess* frame, int preset) override { ApplyPreset(frame, preset); }
    void FlyToView(FrameAccess* frame, int slot) override { RecallView(frame, slot); }

private:
    static void prv_FlyTo(FrameAccess* frame, const VECTOR3& eye, const VECTOR3& focus, int viewMode);
};
