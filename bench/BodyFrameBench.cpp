// One 3D frame of 358 marching performers drawn as bodies at 1280x800, split
// into the model update (Cal3D mixers and skeletons) and the drawing (skinning
// and vertex arrays), and the whole frame of the 3D view with its default camera
// (the band as the user first sees it), and from a camera near enough that every body in
// view is drawn whole. The drawing benches run with every body
// in full (argument 0) and with performers seen small drawn as far bodies (1). Besides, what
// loading the bodies costs, and the plume copies' part of it. Needs a display and
// the program's model data: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_BodyFrameBench
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "models/CallyModel.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "MainPanelFrame.h"
#include "MarchingBlockBand.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <cal3d/cal3d.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct BodyFrameBenchField : cdz::bench::MarchingBlockBand {
    // The bodies alone, seen from the stands as the 3D view shows them.
    void DrawBodies(const VECTOR3& eye = VECTOR3(0.3f, -22.0f, 9.0f), const VECTOR3& target = VECTOR3(0.3f, -1.0f, 0.0f)) {
        // What the bench changes in the view's context is given back afterwards.
        glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, 1280, 800);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluPerspective(45.0, 1280.0 / 800.0, 0.1, 200.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0.0, 0.0, 1.0);
        glEnable(GL_LIGHT0);
        Gui* gui = Gui::Instance();
        ModelControl* control = ModelControl::Instance();
        for (const auto& performer : performers) {
            control->SetCurrentModel(performer->GetModelName(), performer->GetModelIndex());
            const VECTOR3 at = performer->GetPosition();
            glPushMatrix();
            glTranslatef(at[0], at[1], at[2]);
            gui->RenderModel(913);
            gui->RenderModel(912);
            glPopMatrix();
        }
        glFinish();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }
};

BodyFrameBenchField* gField = nullptr;

void BM_BodyUpdate358(benchmark::State& state) {
    for (auto _ : state) {
        gField->Update(1.0 / 30.0);
    }
}
BENCHMARK(BM_BodyUpdate358)->Unit(benchmark::kMillisecond);

// Argument 0 draws every body in full, 1 draws performers seen small with their far body.
void BM_BodyDraw358(benchmark::State& state) {
    CallyModel::SetFarBodyPixels(state.range(0) != 0 ? CallyModel::kFarBodyPixels : 0.0f);
    CallyModel::Counts() = {};
    for (auto _ : state) {
        gField->DrawBodies();
    }
    const CallyModel::DrawCounts counts = CallyModel::Counts();
    if (counts.triangles == 0 && counts.farHalves == 0) {
        CallyModel::SetFarBodyPixels(CallyModel::kFarBodyPixels);
        state.SkipWithError("no body was drawn: the program's models were not found");
        return;
    }
    state.counters["far halves/frame"] = double(counts.farHalves) / double(state.iterations());
    state.counters["triangles/frame"] = double(counts.triangles) / double(state.iterations());
    ModelControl* control = ModelControl::Instance();
    control->SetCurrentModel(PerformerModels::kMaleModelName, 0);
    ModelSetInstance* instance = control->GetCurrentInstance();
    if (instance != nullptr && instance->GetTop() != nullptr) {
        state.counters["triangles/body"] =
            instance->GetTop()->GetTriangleCount() + instance->GetBottom()->GetTriangleCount();
        state.counters["triangles/far body"] =
            instance->GetTop()->GetTriangleCount(true) + instance->GetBottom()->GetTriangleCount(true);
    }
    CallyModel::SetFarBodyPixels(CallyModel::kFarBodyPixels);
}
BENCHMARK(BM_BodyDraw358)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BodyUpdateAndDraw358(benchmark::State& state) {
    for (auto _ : state) {
        gField->Update(1.0 / 30.0);
        gField->DrawBodies();
    }
}
BENCHMARK(BM_BodyUpdateAndDraw358)->Unit(benchmark::kMillisecond);

// What the first 3D frame pays once: the Cal3D data of both bodies and the
// marker (meshes, animations, textures) and the animated halves of 358 performers.
void BM_LoadBodies358(benchmark::State& state) {
    gField->canvas->SetCurrentContext();
    for (auto _ : state) {
        ModelControl control;
        for (int i = 0; i < 358; ++i) {
            control.NewModelInstance(PerformerModels::kMaleModelName);
        }
        control.LoadBodies();
        benchmark::DoNotOptimize(control.AreBodiesLoaded());
    }
}
BENCHMARK(BM_LoadBodies358)->Unit(benchmark::kMillisecond);

// The whole 3D view's frame: sky, field and the bodies as the performers pose them.
// Argument 0 draws every body in full, 1 draws performers seen small with their far body.
void MeasureView3DFrames(benchmark::State& state) {
    CallyModel::SetFarBodyPixels(state.range(0) != 0 ? CallyModel::kFarBodyPixels : 0.0f);
    CallyModel::Counts() = {};
    for (auto _ : state) {
        gField->Update(1.0 / 30.0);
        gField->canvas->display();
        glFinish();
    }
    cdz::bench::MarchingBlockBand::ReportDrawCounts(state);
    CallyModel::SetFarBodyPixels(CallyModel::kFarBodyPixels);
}

void BM_View3DFrame358(benchmark::State& state) { MeasureView3DFrames(state); }
BENCHMARK(BM_View3DFrame358)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 3D view's camera brought down over the middle of the block, looking down on it (as a
// user zooms in on the band): near enough that every body in the view is drawn whole at the
// program's own far-body threshold. No camera of this window shows all 358 both whole and
// in the view: this one, about as high as that allows, has 280 in it (the front and back
// ranks are left out of the view and not drawn); the figure for all 358 whole is
// BM_View3DFrame358/0. The frames fail unless the draw counts show no far body at all.
void LookFromNear(Camera& camera) { camera.LookAt(VECTOR3(0.3f, -0.7f, 9.0f), VECTOR3(0.3f, -0.4f, 0.0f)); }

void MeasureNearView3DFrames(benchmark::State& state) {
    Camera* camera = gField->canvas->GetCamera();
    gField->canvas->SetCurrentContext();
    camera->PushState();
    LookFromNear(*camera);
    CallyModel::Counts() = {};
    for (auto _ : state) {
        gField->Update(1.0 / 30.0);
        gField->canvas->display();
        glFinish();
    }
    const long farHalves = CallyModel::Counts().farHalves;
    cdz::bench::MarchingBlockBand::ReportDrawCounts(state);
    gField->canvas->SetCurrentContext();
    camera->PopState();
    if (farHalves != 0) {
        state.SkipWithError("some bodies were drawn far: the near camera is not near enough");
    }
}

void BM_View3DFrameNear358(benchmark::State& state) { MeasureNearView3DFrames(state); }
BENCHMARK(BM_View3DFrameNear358)->Unit(benchmark::kMillisecond);

// The plume copies of a loaded body model: their meshes are named plume@hat.
std::vector<int> SeatedPlumeCopies(CalCoreModel& top) {
    std::vector<int> copies;
    for (int id = 0; id < top.getCoreMeshCount(); ++id) {
        CalCoreMesh* mesh = top.getCoreMesh(id);
        if (mesh != nullptr && mesh->getName().find('@') != std::string::npos) {
            copies.push_back(id);
        }
    }
    return copies;
}

// What the models' load spends on the plume copies: each plume of a body model gets a copy
// seated on each of its hats (the plume's mesh and far mesh read again, scaled and lifted).
// Each run loads the bodies afresh and lets go of the copies (untimed), then times the group
// seating its plumes again: the same reads and lifts as at the load, into the same places.
// Beside the time, the copies made and the memory they take (what the heap holds more after).
void MeasureSeatPlumes(benchmark::State& state, const wxString& model) {
    // The scale the models are loaded at (ModelControl.cpp); the copies' cost does not hang on it.
    constexpr float kLoadedScale = 0.0033f;
    gField->canvas->SetCurrentContext();
    double copies = 0.0;
    double bytes = 0.0;
    const auto heldBytes = [] {
        const struct mallinfo2 heap = mallinfo2();
        return double(heap.uordblks + heap.hblkhd);
    };
    for (auto _ : state) {
        state.PauseTiming();
        {
            ModelControl control;
            control.NewModelInstance(model);
            control.LoadBodies();
            ModelGroup* group = control.GetModelGroup(model);
            const ModelControl::ModelDescriptor* descriptor = control.FindModelDescriptor(model);
            if (group == nullptr || !group->HasCoreModels() || descriptor == nullptr) {
                state.SkipWithError("the body model was not loaded: the program's models were not found");
                break;
            }
            CalCoreModel& top = *group->GetCoreModelTop();
            for (const int id : SeatedPlumeCopies(top)) {
                top.unloadCoreMesh(id);
            }
            const double before = heldBytes();
            state.ResumeTiming();
            group->SeatPlumes("data/" + descriptor->_folder, kLoadedScale);
            state.PauseTiming();
            copies += double(SeatedPlumeCopies(top).size());
            bytes += heldBytes() - before;
        }
        state.ResumeTiming();
    }
    state.counters["copies"] = benchmark::Counter(copies, benchmark::Counter::kAvgIterations);
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kAvgIterations);
}
void BM_SeatPlumesMale(benchmark::State& state) { MeasureSeatPlumes(state, PerformerModels::kMaleModelName); }
BENCHMARK(BM_SeatPlumesMale)->Unit(benchmark::kMillisecond);
void BM_SeatPlumesFemale(benchmark::State& state) { MeasureSeatPlumes(state, PerformerModels::kFemaleModelName); }
BENCHMARK(BM_SeatPlumesFemale)->Unit(benchmark::kMillisecond);

// The same 358 as a band that carries what bands carry: the front two ranks a
// colour guard (the female body with flags, rifles and sabers), the next two the
// drum line (snares, tenors, bass drums, cymbals), the rest winds and brass of
// every instrument of the catalogue. The performers of the field above are
// equipped once, at the first of these benches, and stay so.
struct InstrumentBandBench {
    static void Equip() {
        static bool equipped = false;
        if (equipped) {
            return;
        }
        equipped = true;
        static const std::vector<int> kGuard{2005, 2030, 2040};
        static const std::vector<int> kDrums{1801, 1801, 1801, 1802, 1802, 1810, 1811, 1812,
                                             1813, 1814, 1815, 1816, 1817, 1820, 1820};
        static const std::vector<int> kWinds{1901, 1901, 1901, 1902, 1902, 1903, 1905, 1905, 1906,
                                             1907, 1910, 1930, 1931, 1940, 1961, 1962, 1963, 1980};
        for (size_t i = 0; i < gField->performers.size(); ++i) {
            Performer& performer = *gField->performers[i];
            const size_t rank = i / 20;
            int equipment = 0;
            if (rank < 2) {
                performer.SetModel(PerformerModels::kFemaleModelName);
                equipment = kGuard[i % kGuard.size()];
            } else if (rank < 4) {
                equipment = kDrums[i % kDrums.size()];
            } else {
                equipment = kWinds[i % kWinds.size()];
            }
            performer.AddEquipmentChange(1, 0, equipment);
        }
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(2, 4);
        ModelControl* control = ModelControl::Instance();
        for (const auto& performer : gField->performers) {
            control->SetCurrentModel(performer->GetModelName(), performer->GetModelIndex());
            control->SetLowerBodyBlend(1610, 0.0f, 0.0f, 0.0f);
            control->SetAnimationTimeFactor(1.0f);
            control->SetAnimationTime(0.0f);
        }
        gField->canvas->display();
        glFinish();
    }
};

// The whole 3D view's frame with the band; argument 0 draws every body in full, 1 far bodies.
void BM_View3DFrameBand358(benchmark::State& state) {
    InstrumentBandBench::Equip();
    MeasureView3DFrames(state);
}
BENCHMARK(BM_View3DFrameBand358)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The band's frame with the near camera of BM_View3DFrameNear358.
void BM_View3DFrameBandNear358(benchmark::State& state) {
    InstrumentBandBench::Equip();
    MeasureNearView3DFrames(state);
}
BENCHMARK(BM_View3DFrameBandNear358)->Unit(benchmark::kMillisecond);

// The band's bodies alone, as the view left them posed and equipped.
void BM_BodyDrawBand358(benchmark::State& state) {
    InstrumentBandBench::Equip();
    CallyModel::SetFarBodyPixels(state.range(0) != 0 ? CallyModel::kFarBodyPixels : 0.0f);
    CallyModel::Counts() = {};
    for (auto _ : state) {
        gField->DrawBodies();
    }
    cdz::bench::MarchingBlockBand::ReportDrawCounts(state);
    CallyModel::SetFarBodyPixels(CallyModel::kFarBodyPixels);
}
BENCHMARK(BM_BodyDrawBand358)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!cdz::bench::StartWindowBench(argc, argv, wxLOG_Error)) {
        return 2;
    }
    gField = new BodyFrameBenchField;
    // CDZ_BODY_SHOT=picture.png saves the 3D view's frame and the bodies' own frame to look at.
    const char* shot = std::getenv("CDZ_BODY_SHOT");
    auto save = [](const std::string& path) {
        std::vector<unsigned char> pixels(1280 * 800 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1280, 800, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        wxImage image(1280, 800);
        for (int y = 0; y < 800; ++y) {
            std::copy_n(&pixels[size_t(799 - y) * 1280 * 3], 1280 * 3, image.GetData() + size_t(y) * 1280 * 3);
        }
        image.SaveFile(path, wxBITMAP_TYPE_PNG);
    };
    if (shot != nullptr) {
        gField->Update(0.25);
        gField->canvas->display();
        glFinish();
        save(std::string(shot));
        gField->DrawBodies();
        save(std::string(shot) + ".bodies.png");
        // Close by, from the front and from behind the first rank.
        gField->DrawBodies(VECTOR3(-4.3f, -8.2f, 1.6f), VECTOR3(-4.8f, -5.0f, 0.9f));
        save(std::string(shot) + ".front.png");
        gField->DrawBodies(VECTOR3(-5.2f, 6.5f, 1.4f), VECTOR3(-4.7f, 4.0f, 0.9f));
        save(std::string(shot) + ".back.png");
        // The same close view with every body far, to see what the far body gives up.
        CallyModel::SetFarBodyPixels(1e9f);
        gField->DrawBodies(VECTOR3(-4.3f, -8.2f, 1.6f), VECTOR3(-4.8f, -5.0f, 0.9f));
        save(std::string(shot) + ".front-far.png");
        CallyModel::SetFarBodyPixels(CallyModel::kFarBodyPixels);
        // The 3D view from the near camera.
        Camera* camera = gField->canvas->GetCamera();
        gField->canvas->SetCurrentContext();
        camera->PushState();
        LookFromNear(*camera);
        gField->canvas->display();
        glFinish();
        save(std::string(shot) + ".near.png");
        gField->canvas->SetCurrentContext();
        camera->PopState();
    }
    benchmark::RunSpecifiedBenchmarks();
    if (shot != nullptr) {
        // The 3D view as the last benchmark left it.
        gField->canvas->display();
        glFinish();
        save(std::string(shot) + ".after.png");
    }
    benchmark::Shutdown();
    return 0;
}
