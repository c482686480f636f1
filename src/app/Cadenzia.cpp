#include "app/Cadenzia.h"

#include "app/DialogPromptService.h"
#include "tools/ToolSingleton.h"
#include "view/GLPainter.h"

#include "app/CadenziaLog.h"
#include "app/DrillFrame.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/wxTranslationHelper.h"
#include "models/Camera.h"
#include "motion/DelayedCountEvents.h"
#include "timeline/PanelMain.h"
#include "view/GUI.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/snglinst.h>
#include <wx/splash.h>
#include <wx/stdpaths.h>
#include <wx/stdstream.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/wfstream.h>

#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <memory>

namespace {
std::atomic<bool> gTerminationRequested{false};

void OnTerminationSignal(int) { gTerminationRequested = true; }

// Applies the delayed count events whose time has come; it runs only while some wait.
class CountEventPump : public wxTimer {
public:
    void Notify() override {
        cdz::misc::ApplyDueCountEvents();
        if (DelayedCountEvents::Get().IsEmpty()) {
            Stop();
        }
    }
};
std::unique_ptr<CountEventPump> gCountEventPump;

// Whether a window manager on this display can maximise windows. Asked of GDK
// by name, so that no X11 header reaches the other sources of the program.
bool CanWindowManagerMaximise() {
    using ScreenFn = void* (*)();
    using AtomFn = void* (*)(const char*);
    using HintFn = int (*)(void*, void*);
    auto screenFn = reinterpret_cast<ScreenFn>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    auto atomFn = reinterpret_cast<AtomFn>(dlsym(RTLD_DEFAULT, "gdk_atom_intern_static_string"));
    auto hintFn = reinterpret_cast<HintFn>(dlsym(RTLD_DEFAULT, "gdk_x11_screen_supports_net_wm_hint"));
    if (screenFn == nullptr || atomFn == nullptr || hintFn == nullptr || screenFn() == nullptr) {
        return true;
    }
    return hintFn(screenFn(), atomFn("_NET_WM_STATE_MAXIMIZED_VERT")) != 0;
}
}  // namespace

Cadenzia::Cadenzia() {
    SetAppName("Cadenzia");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    const wxString logPath = admin->GetLogFilePath(true);
    _logFile = std::make_unique<wxFileOutputStream>(logPath);
    _logStream = std::make_unique<wxStdOutputStream>(*_logFile);
    InitBuildConfiguration();
    Bind(wxEVT_BUTTON, &Cadenzia::prv_OnInitDrillFrame, this, 1);
}

Cadenzia::~Cadenzia() {
    // The log target writes to the stream below; it must not outlive it.
    if (dynamic_cast<CadenziaLog*>(wxLog::GetActiveTarget()) != nullptr) {
        delete wxLog::SetActiveTarget(new wxLogStderr);
    }
    _logStream.reset();
    _logFile.reset();
}

void Cadenzia::InitBuildConfiguration() {
    _buildConfiguration["TR_API_URL"] = "https://api.cadenzia.app/v2";
    _buildConfiguration["ENABLE_CASCADE_TOOL"] = "false";
}

wxString Cadenzia::GetConfigValue(const wxString& key) const {
    const auto found = _buildConfiguration.find(key.ToStdString());
    return found == _buildConfiguration.end() ? wxString() : wxString::FromUTF8(found->second);
}

bool Cadenzia::IsFeatureEnabled(const wxString& key) const { return GetConfigValue(key) == "true"; }

void Cadenzia::SetVersion() {
    _major = 2;
    _minor = 0;
    _revision = 2;
    _versionText = wxString::Format("%d.%d.%s%d", _major, _minor, _revision < 10 ? "0" : "", _revision);
}

void Cadenzia::InitLogging() {
    cdz::misc::GetCdzDocumentsDir(true);
    if (_logFile == nullptr || !_logFile->IsOk()) {
        wxLogWarning("creating log outputfile stream failed.");
        return;
    }
    if (_logStream == nullptr || _logStream->fail()) {
        wxLogWarning("creating log output stream failed.");
        return;
    }
    wxLog* previous =
        wxLog::SetActiveTarget(new CadenziaLog(_logStream.get(), CadenziaLog::kFileLimit, [this] { return prv_OpenNextLogFile(); }));
    if (previous != nullptr) {
        previous->Flush();
        delete previous;
    }
    wxLog::SetRepetitionCounting(true);

    wxLogStatus("Cadenzia - drill design for marching bands, by Cadenzia Software");
    wxLogStatus("https://www.cadenzia.app");
    wxLogStatus("support@cadenzia.app");
    wxLogStatus("Starting Cadenzia Logging...");
    wxLogStatus("Date is %s", wxDateTime::Now().Format("%c"));
    wxLogStatus("Cadenzia Version: %s", _versionText);
    wxLogStatus("on computer running %s", wxGetOsDescription());
    wxLogWarning("Cadenzia Warning Test.");
    wxLogError("Cadenzia Error Test.");
    wxLogDebug("Cadenzia Log Debug Test.");
    wxLogStatus("Cadenzia Log Status Test.");
}

// A full log file moves up one place among the kept files, like the files of earlier runs
// at the start, and the run goes on writing in a fresh first file.
std::ostream* Cadenzia::prv_OpenNextLogFile() {
    _logStream.reset();
    _logFile.reset();
    // After the settings are gone (the end of the run) the log has no place to move to.
    if (!GlobalSettings::HasInstance()) {
        return nullptr;
    }
    const wxString path = GlobalSettings::Instance()->GetAdministrationSettings()->GetLogFilePath(true);
    _logFile = std::make_unique<wxFileOutputStream>(path);
    if (!_logFile->IsOk()) {
        return nullptr;
    }
    _logStream = std::make_unique<wxStdOutputStream>(*_logFile);
    if (_logStream->fail()) {
        return nullptr;
    }
    *_logStream << "Cadenzia::InitLogging the log goes on from the previous file\n";
    return _logStream.get();
}

bool Cadenzia::IsAnotherInstanceRunning() {
    if (_instanceChecker == nullptr) {
        _instanceChecker = std::make_unique<wxSingleInstanceChecker>();
    }
    return _instanceChecker->IsAnotherRunning();
}

bool Cadenzia::IsChineseLocale() {
    if (_chineseLocale < 0) {
        const bool chinese = cdz::misc::IsChineseLocale();
        _chineseLocale = chinese ? 1 : 0;
        wxLogDebug("Cadenzia::IsChineseLocale: (%s)", chinese ? "true" : "false");
    }
    return _chineseLocale == 1;
}

void Cadenzia::MoveContentDirectories() {
    for (const char* name : {"Canvases", "Drills", "Drums", "Flags", "Forms", "Music", "Props", "Uniforms"}) {
        const wxString folder(name);
        const wxString target = cdz::misc::GetDocumentsSubDir(folder, true);
        wxLogDebug("Cadenzia::MoveContentDirectories: checking dir=%s", target);
        if (wxDirExists(target)) {
            wxLogDebug("Cadenzia::MoveContentDirectories: Directory already exists.");
            if (folder != "Uniforms" && folder != "Flags" && folder != "Drums") {
                continue;
            }
        } else {
            wxLogDebug("Cadenzia::MoveContentDirectories: Making the directory...");
            if (!wxFileName::Mkdir(target, 0777, wxPATH_MKDIR_FULL)) {
                wxLogError("Cadenzia::MoveContentDirectories: Directory could not be created!");
                continue;
            }
        }
        // Content of an older installation lies in the program's folder.
        const wxString source = wxGetCwd() + wxFILE_SEP_PATH + folder;
        if (!wxDirExists(source)) {
            wxLogDebug("Cadenzia::MoveContentDirectories: Old directory doesn't exist! %s", source);
            continue;
        }
        wxArrayString files;
        wxDir::GetAllFiles(source, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (const wxString& file : files) {
            wxFileName relative(file);
            relative.MakeRelativeTo(source);
            wxFileName destination(target + relative.GetFullPath());
            wxFileName::Mkdir(destination.GetPath(), 0777, wxPATH_MKDIR_FULL);
            if (!destination.Exists()) {
                wxCopyFile(file, destination.GetFullPath(), false);
            }
        }
    }
    const wxString markers = cdz::misc::GetPerformerMarkersDir(false);
    if (!wxDirExists(markers)) {
        wxFileName::Mkdir(markers, 0777, wxPATH_MKDIR_FULL);
    }
}

void Cadenzia::ParseCommandLineArgs() {
    wxLogStatus("Cadenzia::ParseCommandLineArgs");
    if (argc > 0) {
        wxLogStatus("Cadenzia::ParseCommandLineArgs: AppName=%s", wxFileName(argv[0]).GetFullName());
    }
}

bool Cadenzia::OnInit() {
    if (!wxApp::OnInit()) {
        return false;
    }
    _instanceChecker = std::make_unique<wxSingleInstanceChecker>();
    SetVersion();
    InitLogging();
    CreateNamedMutex();
    wxInitAllImageHandlers();
    // The drill model reaches the window side only through what is installed here.
    DialogPromptService::Install();
    GLPainter::Install();
    Gui::Instance();
    ToolSingleton::Instance();

    // Every resource path is relative to the program's own folder.
    wxSetWorkingDirectory(cdz::misc::GetResourcesDir(true));

    _translationHelper = new wxTranslationHelper(this);
    IsChineseLocale();
    wxLogDebug("Cadenzia::OnInit: fontPath=%s", wxGetCwd() + wxFILE_SEP_PATH + "Fonts");

    // The splash closes itself when its time is up; the weak reference notices.
    wxWeakRef<wxSplashScreen> splash;
    wxBitmap splashBitmap;
    if (wxFileExists("bitmaps/Cadenzia_Splash_Screen.png") &&
        splashBitmap.LoadFile("bitmaps/Cadenzia_Splash_Screen.png", wxBITMAP_TYPE_PNG)) {
        splash = new wxSplashScreen(splashBitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 100, nullptr, wxID_ANY,
                                    wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxSTAY_ON_TOP);
    }

    MoveContentDirectories();

    // A session that ends (logout, kill) closes the window the ordinary way.
    std::signal(SIGTERM, OnTerminationSignal);
    std::signal(SIGINT, OnTerminationSignal);
    _terminationTimer.Bind(wxEVT_TIMER, &Cadenzia::OnTerminationCheck, this);
    _terminationTimer.Start(200);

    // A waiting event comes at most one tick late, far less than a count at any tempo.
    gCountEventPump = std::make_unique<CountEventPump>();
    DelayedCountEvents::Get().SetWakeUp([] {
        if (gCountEventPump != nullptr && !gCountEventPump->IsRunning()) {
            gCountEventPump->Start(10);
        }
    });

    _drillFrame = prv_DoCreateFrame();
    wxLogStatus("Cadenzia::OnInit delete splash screen.");
    if (splash) {
        splash->Destroy();
    }
    if (_drillFrame == nullptr) {
        wxLogError("Cadenzia::OnInit _drillFrame failed to create");
        OnExit();
        return false;
    }
    wxLogStatus("Cadenzia::OnInit Done");

    wxCommandEvent* deferredStart = new wxCommandEvent(wxEVT_BUTTON, 1);
    QueueEvent(deferredStart);
    return true;
}

int Cadenzia::OnExit() {
    _terminationTimer.Stop();
    DelayedCountEvents::Get().SetWakeUp(nullptr);
    gCountEventPump.reset();
    cdz::misc::DropDelayedCountEvents();
    delete _translationHelper;
    _translationHelper = nullptr;
    return wxApp::OnExit();
}

DrillFrame* Cadenzia::prv_DoCreateFrame() {
    if (auto* old = dynamic_cast<DrillFrame*>(GetTopWindow())) {
        if (!old->Close(false) || !old->Destroy()) {
            return nullptr;
        }
        _drillFrame = nullptr;
    }
    auto* frame = new DrillFrame(nullptr, wxID_ANY, _("Cadenzia"), wxPoint(0, 0), wxSize(980, 750),
                                 wxDEFAULT_FRAME_STYLE | wxMAXIMIZE);
    frame->Maximize();
    if (!CanWindowManagerMaximise()) {
        // Without a window manager (a bare X server) nobody would honour the request.
        frame->SetSize(wxGetClientDisplayRect());
    }
    _drillFrame = frame;
    SetTopWindow(frame);
    ParseCommandLineArgs();
    Gui::Instance()->GetCamera()->LookAt(VECTOR3(0, 0, 0), VECTOR3(0, 0, 0));

    wxLogStatus("Cadenzia::OnInit Show the frame.");
    frame->Show();
    wxLogStatus("Cadenzia::OnInit Initialize PanelMain.");
    frame->GetPanelMain()->Initialize();
    wxLogStatus("Cadenzia::OnInit OnFirstSet.");
    return frame;
}

void Cadenzia::prv_OnInitDrillFrame(wxCommandEvent& event) {
    if (event.GetId() != 1) {
        event.Skip();
        return;
    }
    if (_drillFrame == nullptr) {
        wxLogError("Cadenzia::prv_OnInitDrillFrame - DrillFrame is NULL");
        return;
    }
    wxLogStatus("Cadenzia::prv_OnInitDrillFrame");
    _drillFrame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, 337));
}

bool Cadenzia::ChooseLanguage() {
    if (_translationHelper == nullptr) {
        return false;
    }
    wxArrayString names;
    wxArrayLong identifiers;
    _translationHelper->GetInstalledLanguages(names, identifiers);
    if (!_translationHelper->AskUserForLanguage(names, identifiers)) {
        return false;
    }
    _drillFrame = prv_DoCreateFrame();
    return _drillFrame != nullptr;
}

void Cadenzia::CheckForNewVersion() { wxLogStatus("Cadenzia::CheckForNewVersion not available in this build"); }

void Cadenzia::FetchVersionUpdatesFromAPI(const wxString& version) {
    wxLogStatus("Cadenzia::FetchVersionUpdatesFromAPI not available in this build (%s)", version);
}

bool Cadenzia::SendLogToServer(bool) {
    wxLogStatus("Cadenzia::SendLogToServer not available in this build");
    return false;
}

void Cadenzia::OnTerminationCheck(wxTimerEvent&) {
    if (gTerminationRequested.exchange(false)) {
        if (wxWindow* top = GetTopWindow()) {
            top->Close();
        } else {
            ExitMainLoop();
        }
    }
}

Cadenzia& wxGetApp() { return *static_cast<Cadenzia*>(wxApp::GetInstance()); }

Cadenzia* GetCadenziaApp() { return dynamic_cast<Cadenzia*>(wxTheApp); }
