#pragma once

// The 3D benches' band: 358 male performers in a block of 18 ranks 20 wide around
// the middle of the field, marching forward two units over a set of 16 counts,
// drawn as full bodies in the 3D view of a 1280x800 window. The view is shown at
// count 4 of set 2, once the camera has glided to its default place and two
// further frames have let the driver make its shaders: the frames measured after
// are those a user sees of a band standing in the view.
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "models/CallyModel.h"
#include "models/ModelControl.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "view/CameraGlide.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "MainPanelFrame.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace cdz::bench {

struct MarchingBlockBand {
    cdz::test::MainPanelFrame window{wxSize(1280, 800)};
    GL_Window* canvas = nullptr;
    std::vector<std::shared_ptr<Performer>> performers;

    // sets: the sets after the first (a set that leads on to another steps to all its
    // counts); eachPerformer: called for each new performer before the view is shown.
    explicit MarchingBlockBand(int sets = 1, const std::function<void(Performer&)>& eachPerformer = {}) {
        canvas = window.canvas;
        DrillSetListSingleton* list = DrillSetListSingleton::GetInstance();
        for (int set = 0; set < sets; ++set) {
            list->AddNewSet(16, -1, false, true);
        }
        PerformerListSingleton* performerList = PerformerListSingleton::GetInstance();
        for (int i = 0; i < 358; ++i) {
            const float x = -5.7f + float(i % 20) * 0.6f;
            const float y = -6.0f + float(i / 20) * 0.6f;
            auto performer = performerList->AddNewPerformer(x, y, PerformerModels::kMaleModelName);
            performer->SetFieldPosition(VECTOR3(x, y + 2.0f, 0.0f), 2, 0);
            if (eachPerformer) {
                eachPerformer(*performer);
            }
            performers.push_back(performer);
        }
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetPerformerStyle(cdz::kPerformerStyleFull);
        GlobalSettings::Instance()->SetAnimationEnabled(true);
        window.panel->SetViewMode(cdz::kView3D);
        list->SetCurrentSetAndCount(2, 4);
        // Switching to the 3D view glides the camera to the view's default place (on
        // the program's clock).
        const auto started = std::chrono::steady_clock::now();
        do {
            canvas->display();
            glFinish();
        } while (Gui::Instance()->GetCameraGlide().IsActive() &&
                 std::chrono::steady_clock::now() - started < std::chrono::seconds(20));
        ModelControl* control = ModelControl::Instance();
        for (const auto& performer : performers) {
            control->SetCurrentModel(performer->GetModelName(), performer->GetModelIndex());
            control->SetLowerBodyBlend(1610, 0.0f, 0.0f, 0.0f);
            control->SetAnimationTimeFactor(1.0f);
            control->SetAnimationTime(0.0f);
        }
        // Two frames where the camera stays (a slow run, under valgrind, sees the
        // glide end after a frame or two).
        for (int frame = 0; frame < 2; ++frame) {
            Update(1.0 / 30.0);
            canvas->display();
            glFinish();
        }
    }

    // What the bodies drew per measured frame since the counts were cleared: halves,
    // far halves, triangles and draws.
    // A frame without a triangle of a body measured no body at all: the bench fails.
    static void ReportDrawCounts(benchmark::State& state) {
        const CallyModel::DrawCounts counts = CallyModel::Counts();
        if (counts.triangles == 0 && counts.farHalves == 0) {
            state.SkipWithError("no body was drawn: the program's models were not found");
            return;
        }
        const double frames = double(state.iterations());
        state.counters["halves/frame"] = double(counts.halves) / frames;
        state.counters["far halves/frame"] = double(counts.farHalves) / frames;
        state.counters["triangles/frame"] = double(counts.triangles) / frames;
        state.counters["draws/frame"] = double(counts.drawCalls) / frames;
    }

    // The bodies advanced by the given time.
    void Update(double seconds) {
        ModelControl* control = ModelControl::Instance();
        for (const auto& performer : performers) {
            control->SetCurrentModel(performer->GetModelName(), performer->GetModelIndex());
            control->UpdateModelAnimation(seconds, 15);
        }
    }
};

}  // namespace cdz::bench
