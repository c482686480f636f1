// One frame of the field as the 2D view draws it (background and field lists)
// at 1280 x 800 under the software renderer: the empty standard field, and a
// custom canvas with its floor picture, each drawn in full; and the standard field
// as the canvas lays it on most frames, from the kept background. Needs a display (run under xvfb-run
// with LIBGL_ALWAYS_SOFTWARE=1); reads the program folder's pictures.
#include "app/WindowServices.h"
#include "ProgramData.h"
#include "foundation/GlobalSettings.h"
#include "view/FieldFrameCache.h"
#include "view/GUI.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// A shown frame with a current GL context of the bench's size.
struct FieldBenchWindow {
    FieldBenchWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "Field bench", wxPoint(0, 0), wxSize(kWidth, kHeight));
        const int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, 0};
        canvas = new wxGLCanvas(frame, wxID_ANY, attributes, wxPoint(0, 0), wxSize(kWidth, kHeight));
        frame->SetClientSize(kWidth, kHeight);
        frame->Show();
        context = std::make_unique<wxGLContext>(canvas);
        for (int attempt = 0; attempt < 300 && !ready; ++attempt) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            ready = canvas->IsShownOnScreen() && context->SetCurrent(*canvas);
            if (!ready) {
                wxMilliSleep(10);
            }
        }
    }
    wxFrame* frame = nullptr;
    wxGLCanvas* canvas = nullptr;
    std::unique_ptr<wxGLContext> context;
    bool ready = false;
};

FieldBenchWindow* gWindow = nullptr;

void DrawFrame(Gui* gui, float halfWidth, float halfDepth) {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-halfWidth, halfWidth, -halfDepth, halfDepth, -10.0, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gui->DrawSkybox(GL_RENDER);
    gui->DrawField(GL_RENDER);
    glFinish();
}

void BM_StandardFieldFrame(benchmark::State& state) {
    Gui* gui = Gui::Instance();
    gui->InitGL();
    for (auto _ : state) {
        DrawFrame(gui, 20.0f, 12.5f);
    }
}
BENCHMARK(BM_StandardFieldFrame)->Unit(benchmark::kMillisecond);

// The program's path: the canvas draws the background once and lays the kept copy
// while neither the view nor the field changes.
void BM_StandardFieldFrameFromCache(benchmark::State& state) {
    Gui* gui = Gui::Instance();
    gui->InitGL();
    FieldFrameCache cache;
    int drawn = 0;
    auto frame = [&] {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-20.0f, 20.0f, -12.5f, 12.5f, -10.0, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const FieldFrameCache::Key key = gui->GetFieldFrameKey();
        if (!cache.Draw(key)) {
            gui->DrawSkybox(GL_RENDER);
            gui->DrawFieldSurface();
            cache.Capture(key);
            ++drawn;
        }
        glFinish();
    };
    // The view stands still for a frame before the background is kept.
    for (int i = 0; i < 3; ++i) frame();
    drawn = 0;
    for (auto _ : state) frame();
    state.counters["drawn in full"] = drawn;
    cache.Release();
}
BENCHMARK(BM_StandardFieldFrameFromCache)->Unit(benchmark::kMillisecond);

void BM_CustomCanvasWithFloorFrame(benchmark::State& state) {
    Gui* gui = Gui::Instance();
    gui->InitGL();
    wxImage floor(1000, 500);
    floor.SetRGB(wxRect(0, 0, 500, 500), 180, 150, 110);
    floor.SetRGB(wxRect(500, 0, 500, 500), 150, 120, 90);
    // The temporary name is made as an empty file: the picture goes beside it
    // under its own name, and both are removed whatever happens below.
    const wxString placeholder = wxFileName::CreateTempFileName("cdz-floor");
    const wxString path = placeholder + ".png";
    struct RemoveAtEnd {
        wxString first, second;
        ~RemoveAtEnd() {
            wxRemoveFile(first);
            wxRemoveFile(second);
        }
    } remove{placeholder, path};
    floor.SaveFile(path, wxBITMAP_TYPE_PNG);
    gui->SetFieldType(FieldSettings::kCustom, false);
    gui->SetFieldSize(300.0f, 150.0f);
    if (!gui->LoadFloorTexture(path)) {
        state.SkipWithError("floor picture did not load");
        return;
    }
    gui->SetUseFloorTexture(true);
    for (auto _ : state) {
        DrawFrame(gui, 18.0f, 11.25f);
    }
}
BENCHMARK(BM_CustomCanvasWithFloorFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    cdz::InstallWindowServices();
    wxApp::SetInstance(new wxApp);
    wxEntryStart(argc, argv);
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    wxLog::EnableLogging(false);
    // The pictures are read relative to the program folder.
    if (!cdz::bench::EnterProgramDataAndHome()) {
        return 2;
    }
    gWindow = new FieldBenchWindow;
    if (!gWindow->ready) {
        std::fprintf(stderr, "no GL context: run under xvfb-run\n");
        return 2;
    }
    GlobalSettings::Instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Gui::DeleteInstance();
    gWindow->frame->Destroy();
    wxEntryCleanup();
    return 0;
}
