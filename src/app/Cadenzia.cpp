#include "app/Cadenzia.h"

#include "app/DialogPromptService.h"
#include "app/WindowServices.h"
#include "tools/ToolSingleton.h"

#include "app/CadenziaLog.h"
#include "app/ContentFolders.h"
#include "app/DrillFrame.h"
#include "app/WebServices.h"
#include "app/WindowPaintHold.h"
#include "foundation/PromptService.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/HeldKeys.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/ProgramFolderTidy.h"
#include "foundation/wxStringBoostSerialization.h"
#include "foundation/wxTranslationHelper.h"
#include "view/Camera.h"
#include "motion/DelayedCountEvents.h"
#include "app/PanelMain.h"
#include "view/GL_Window.h"
#include "documents/ModelServices.h"
#include "models/ModelControl.h"
#include "printing/PrintTools.h"
#include "view/CanvasTools.h"
#include "view/GLPainter.h"
#include "view/CommandIds.h"
#include "view/FontListPreload.h"
#include "view/RendererPreload.h"
#include "view/GUI.h"
#include "view/PicturePreload.h"
#include "widgets/PictureFile.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/progdlg.h>
#include <wx/settings.h>
#include <wx/snglinst.h>
#include <wx/splash.h>
#include <wx/stdpaths.h>
#include <wx/stdstream.h>
#include <wx/utils.h>
#include <wx/uri.h>
#include <wx/weakref.h>
#include <wx/wfstream.h>

#include <dlfcn.h>
#include <sys/utsname.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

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

// The system's name, release and machine, as "uname -s -r -m" prints them, without
// starting that program (which costs a process at every start).
wxString OsDescription() {
    utsname names{};
    if (uname(&names) != 0) {
        return wxGetOsDescription();
    }
    return wxString::Format("%s %s %s", names.sysname, names.release, names.machine);
}

}  // namespace

Cadenzia::Cadenzia() {
    SetAppName("Cadenzia");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    prv_OpenLogFile();
    InitBuildConfiguration();
    Bind(wxEVT_BUTTON, &Cadenzia::prv_OnInitDrillFrame, this, kDeferredStartId);
}

Cadenzia::~Cadenzia() {
    WaitForContentCopy();
    // The log target writes to the stream below; it must not outlive it.
    if (dynamic_cast<CadenziaLog*>(wxLog::GetActiveTarget()) != nullptr) {
        std::unique_ptr<wxLog> previous(wxLog::SetActiveTarget(new wxLogStderr));
    }
    prv_CloseDownloadProgress();
    _logStream.reset();
    _logFile.reset();
}

void Cadenzia::InitBuildConfiguration() {
    // No real server: a build for release names the maker's address here.
    _buildConfiguration["TR_API_URL"] = "https://api.cadenzia.invalid/v2";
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
    std::unique_ptr<wxLog> previous(wxLog::SetActiveTarget(
        new CadenziaLog(_logStream.get(), CadenziaLog::kFileLimit, [this] { return prv_OpenNextLogFile(); })));
    if (previous != nullptr) {
        previous->Flush();
        previous.reset();
    }
    wxLog::SetRepetitionCounting(true);

    wxLogStatus("Cadenzia - drill design for marching bands, by Cadenzia Software");
    wxLogStatus("https://www.cadenzia.app");
    wxLogStatus("support@cadenzia.app");
    wxLogStatus("Starting Cadenzia Logging...");
    wxLogStatus("Date is %s", wxDateTime::Now().Format("%c"));
    wxLogStatus("Cadenzia Version: %s", _versionText);
    wxLogStatus("on computer running %s", OsDescription());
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
    if (!prv_OpenLogFile() || _logStream->fail()) {
        return nullptr;
    }
    *_logStream << "Cadenzia::InitLogging the log goes on from the previous file\n";
    return _logStream.get();
}

bool Cadenzia::prv_OpenLogFile() {
    std::vector<wxString> movedAside;
    const int fd = GlobalSettings::Instance()->GetAdministrationSettings()->OpenLogFile(true, movedAside);
    if (fd < 0) {
        return false;
    }
    _logFile = std::make_unique<wxFileOutputStream>(fd);
    _logStream = std::make_unique<wxStdOutputStream>(*_logFile);
    for (const wxString& aside : movedAside) {
        *_logStream << "Cadenzia::OpenLogFile a log's name was held by no regular file, now moved to '"
                    << aside.utf8_string() << "'\n";
    }
    return true;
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

void Cadenzia::TidyProgramFolders() { cdz::misc::TidyProgramFolders(); }

void Cadenzia::MoveContentDirectories() {
    prv_StartContentCopy();
    WaitForContentCopy();
}

void Cadenzia::prv_StartContentCopy() {
    WaitForContentCopy();
    // The folders are made here, on the GUI thread, with their messages; the files of an
    // older installation are copied by a worker, which the deferred start waits for.
    std::vector<cdz::misc::ContentCopy> sources = cdz::misc::MakeContentFolders(wxGetCwd());
    if (!sources.empty()) {
        _contentCopy = std::thread([sources = std::move(sources), journals = cdz::misc::GetJournalsDir(true)] {
            cdz::misc::CopyContent(sources, journals);
        });
    }
}

void Cadenzia::WaitForContentCopy() {
    if (_contentCopy.joinable()) {
        _contentCopy.join();
    }
}

void Cadenzia::ParseCommandLineArgs() {
    wxLogStatus("Cadenzia::ParseCommandLineArgs");
    if (argc > 0) {
        wxLogStatus("Cadenzia::ParseCommandLineArgs: AppName=%s", wxFileName(argv[0]).GetFullName());
    }
}

bool Cadenzia::Initialize(int& argc, wxChar** argv) {
    // GTK probes the renderer as it opens the display, before any window exists. The program
    // draws through its own canvases only, so the probe is left to the first canvas, and a worker
    // loads the renderer while the window is built (OnInit). Programs started later (a browser)
    // get the environment as it was.
    const bool probeLeftToCanvas = !wxGetEnv("GDK_GL", nullptr) && wxSetEnv("GDK_GL", "disable");
    // The font list is read while the toolkit starts; the first window's text waits for it.
    cdz::view::PreloadFontList();
    const bool initialized = wxApp::Initialize(argc, argv);
    if (probeLeftToCanvas) {
        wxUnsetEnv("GDK_GL");
    }
    return initialized;
}

// The whole wiring of the window side (app/WindowServices.h).
void cdz::InstallWindowServices() {
    InstallModelServices();
    GLPainter::Install();
    ModelControl::Install();
    CanvasTools::SetMaker([]() -> CanvasTools* { return ToolSingleton::Instance(); });
    PrintTools::Register();
}

// What the model reads of the started toolkit (app/WindowServices.h).
void cdz::InstallToolkitReaders() {
    SetFallbackFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetHeldModifierKeysReader([] { return wxGetMouseState().GetModifiers(); });
}

bool Cadenzia::OnInit() {
    if (!wxApp::OnInit()) {
        return false;
    }
    // Before the first worker writes: a write outside the program's folders is noted for the next start.
    cdz::misc::NoteWritesOutsideProgramFolders();
    // The pictures of the first frame are read on worker threads while the frame is
    // built and the GL context made; the renderer takes them when it makes its
    // textures. (Not before the toolkit's start: the workers' quieted logging must
    // be their own, which the toolkit knows only once it knows its main thread.)
    // A custom field's sky is read when the renderer asks for it. The renderer's
    // own load starts after them: while it maps the driver, no thread can start.
    // (Not earlier either: it would hold the library loader while GTK loads its
    // own modules.)
    wxInitAllImageHandlers();
    const int canvasTextureType = GlobalSettings::Instance()->GetCurrentDisplaySettings().GetCanvasTextureType();
    PicturePreload::Start(cdz::misc::GetResourcesDir(true), Gui::FirstFramePictures(canvasTextureType, false),
                          cdz::misc::GetUserCacheDir(true) + "Pictures/");
    cdz::view::PreloadRenderer();
    _instanceChecker = std::make_unique<wxSingleInstanceChecker>();
    SetVersion();
    InitLogging();
    CreateNamedMutex();
    // The model's questions open the toolkit's dialogs and the program's own
    // dialogs run modally; the other services were installed in main.
    DialogPromptService::Install();
    cdz::InstallToolkitReaders();
    Gui::Instance();
    ToolSingleton::Instance();

    // Every resource path is relative to the program's own folder.
    wxSetWorkingDirectory(cdz::misc::GetResourcesDir(true));

    _translationHelper = std::make_unique<wxTranslationHelper>(this);
    IsChineseLocale();
    wxLogDebug("Cadenzia::OnInit: fontPath=%s", wxGetCwd() + wxFILE_SEP_PATH + "Fonts");

    // The splash closes itself when its time is up; the weak reference notices.
    wxWeakRef<wxSplashScreen> splash;
    const wxBitmap splashBitmap = cdz::misc::ReadBitmap("bitmaps/Cadenzia_Splash_Screen.png", wxBITMAP_TYPE_PNG);
    if (splashBitmap.IsOk()) {
        splash = new wxSplashScreen(splashBitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 100, nullptr, wxID_ANY,
                                    wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxSTAY_ON_TOP);
    }

    // Before any file of the program's folders is read: what a killed program
    // left half-written is finished or rolled back, and its temporaries go.
    TidyProgramFolders();
    prv_StartContentCopy();

    // A session that ends (logout, kill) keeps the unsaved work and closes (OnTerminationCheck).
    std::signal(SIGTERM, OnTerminationSignal);
    std::signal(SIGINT, OnTerminationSignal);
    _openModalDialogs.Register();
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

    wxCommandEvent* deferredStart = new wxCommandEvent(wxEVT_BUTTON, kDeferredStartId);
    QueueEvent(deferredStart);
    return true;
}

int Cadenzia::OnExit() {
    PicturePreload::Stop();
    WaitForContentCopy();
    _terminationTimer.Stop();
    DelayedCountEvents::Get().SetWakeUp(nullptr);
    gCountEventPump.reset();
    cdz::misc::DropDelayedCountEvents();
    _translationHelper.reset();
    WebServices::Get().Shutdown();
    prv_CloseDownloadProgress();
    return wxApp::OnExit();
}

DrillFrame* Cadenzia::prv_DoCreateFrame() {
    auto* frame = new DrillFrame(nullptr, wxID_ANY, _("Cadenzia"), wxPoint(0, 0), wxSize(980, 750),
                                 wxDEFAULT_FRAME_STYLE | wxMAXIMIZE);
    frame->Maximize();
    if (!CanWindowManagerMaximise()) {
        // Without a window manager (a bare X server) nobody would honour the request.
        frame->SetSize(wxGetClientDisplayRect());
    }
    frame->SetTranslationHelper(_translationHelper.get());
    _drillFrame = frame;
    SetTopWindow(frame);
    ParseCommandLineArgs();
    Gui::Instance()->GetCamera()->LookAt(VECTOR3(0, 0, 0), VECTOR3(0, 0, 0));

    wxLogStatus("Cadenzia::OnInit Show the frame.");
    PaintNextExposeUnbuffered(frame);
    frame->Show();
    wxLogStatus("Cadenzia::OnInit Initialize PanelMain.");
    if (GL_Window* canvas = frame->GetPanelMain()->GetGLWindow()) {
        canvas->SetStartBackgroundFile((cdz::misc::GetUserCacheDir(true) + "Field/StartBackground.bin").utf8_string());
    }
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
    // The frame's start may read the uniforms, flags and drums copied meanwhile.
    WaitForContentCopy();
    _drillFrame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, cdz::kCmdInit));
}

namespace {

std::function<bool(const wxString&)>& DesktopOpener() {
    static std::function<bool(const wxString&)> opener = [](const wxString& path) {
        // The desktop decides what opening the file means; the program never runs it itself.
        const wxString quoted = "\"" + path + "\"";
        return wxExecute(wxString("xdg-open ") + quoted, wxEXEC_ASYNC) != 0;
    };
    return opener;
}

// The JSON reader in its forgiving mode (comments allowed); the reader's error
// text is logged when the document is not well-formed.
bool ParseJson(const std::string& text, nlohmann::json& document) {
    try {
        document = nlohmann::json::parse(text, nullptr, true, true);
        return true;
    } catch (const nlohmann::json::parse_error& error) {
        wxLogError("ERROR: the JSON document is not well-formed");
        wxLogError("%s", error.what());
        return false;
    }
}

// A member read as text: texts as they are, numbers and booleans as they print.
wxString MemberText(const nlohmann::json& object, const char* key, bool* present = nullptr) {
    const bool found = object.is_object() && object.contains(key);
    if (present != nullptr) {
        *present = found;
    }
    if (!found) {
        return wxString();
    }
    const nlohmann::json& value = object.at(key);
    if (value.is_string()) {
        return wxString::FromUTF8(value.get<std::string>());
    }
    return value.is_null() ? wxString() : wxString::FromUTF8(value.dump());
}

long MemberInteger(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object.at(key).is_number_integer()) {
        return 0;
    }
    return object.at(key).get<long>();
}

}  // namespace

void Cadenzia::SetDesktopOpener(std::function<bool(const wxString&)> opener) { DesktopOpener() = std::move(opener); }

wxString Cadenzia::GetWebServiceAddress() const {
    const wxString configured = WebServices::Get().GetSettings().apiUrl;
    return configured.empty() ? GetConfigValue("TR_API_URL") : configured;
}

wxString Cadenzia::GetUpdateDownloadName(const wxString& downloadUrl) {
    // The installer keeps the kind its own name gives it (.deb, .AppImage...), never a path from the server.
    wxString name = wxURI(downloadUrl).GetPath().AfterLast('/');
    wxString extension = wxFileName(name).GetExt();
    extension.Replace("/", "");
    extension.Replace("\\", "");
    const wxString stem = "Cadenzia_Update";
    return extension.empty() ? stem : stem + "." + extension;
}

void Cadenzia::CheckForNewVersion() {
    const wxString base = GetWebServiceAddress();
    if (cdz::web::IsUnconfiguredAddress(base)) {
        wxLogStatus("Cadenzia::CheckForNewVersion: no update service in this build (%s)", base);
        return;
    }
    wxLogStatus("Cadenzia::CheckForNewVersion");
    int osMajor = 0;
    int osMinor = 0;
    wxGetOsVersion(&osMajor, &osMinor);
    wxString query = wxString::Format("version=1.0&major=%d&minor=%d&revision=%d&os=linux&osMajor=%d&osMinor=%d",
                                      _major, _minor, _revision, osMajor, osMinor);
    if (GlobalSettings::Instance()->GetAdministrationSettings()->IsOperative()) {
        query += "&operative=true";
    }
    WebServices::Get().GetInBackground(base + "/update?" + query,
                                       [this](const cdz::web::Answer& answer) {
                                           prv_HandleCheckForUpdateResponse(answer);
                                       });
}

void Cadenzia::prv_HandleCheckForUpdateResponse(const cdz::web::Answer& answer) {
    if (!answer.ok) {
        wxLogError("Cadenzia::prv_HandleCheckForUpdateResponse - Error checking for update - %s", answer.error);
        return;
    }
    wxLogStatus("Website version message: %s", wxString::FromUTF8(answer.body));
    nlohmann::json document;
    if (!ParseJson(answer.body, document)) {
        return;
    }
    wxString offered;
    wxString downloadUrl;
    wxString releaseNotes;
    try {
        const nlohmann::json empty = nlohmann::json::object();
        const nlohmann::json& response =
            document.is_object() && document.contains("CadenziaUpdateResponse") ? document["CadenziaUpdateResponse"]
                                                                                 : empty;
        wxString texts[4];
        const char* keys[4] = {"version", "downloadUrl", "filename", "releaseNotes"};
        for (int i = 0; i < 4; ++i) {
            bool present = false;
            texts[i] = MemberText(response, keys[i], &present);
            if (!present) {
                wxLogDebug("Cadenzia::CheckForNewVersion: Missing '%s' key in response", keys[i]);
            }
        }
        downloadUrl = texts[1];
        releaseNotes = texts[3];
        wxLogDebug("Cadenzia::CheckForNewVersion: protocolVersion=%s, updateDownloadLocation=%s, filename=%s",
                   texts[0], downloadUrl, texts[2]);
        if (downloadUrl.empty()) {
            wxLogDebug("Cadenzia::CheckForNewVersion: No update needed");
            return;
        }
        const long major = MemberInteger(response, "major");
        const long minor = MemberInteger(response, "minor");
        const long revision = MemberInteger(response, "revision");
        if (major == 0 && minor == 0 && revision == 0) {
            wxLogDebug("Cadenzia::CheckForNewVersion: No version information available");
            return;
        }
        offered = wxString::Format("%ld.%ld.%s%ld", major, minor, revision < 10 ? "0" : "", revision);
        wxLogDebug("Cadenzia::CheckForNewVersion: versionString=%s", offered);
    } catch (const std::exception& error) {
        wxLogError("Error parsing update response: %s", error.what());
    }
    if (offered.empty()) {
        wxLogDebug("Cadenzia::CheckForNewVersion: No update available");
        return;
    }
    prv_OfferUpdate(offered, downloadUrl, releaseNotes);
}

void Cadenzia::prv_OfferUpdate(const wxString& version, const wxString& downloadUrl, const wxString& releaseNotes) {
    wxString message = _("A new version of Cadenzia is available") + " (v" + version + ") \n\n";
    if (!releaseNotes.empty()) {
        message += _("Release Notes:") + "\n" + releaseNotes + "\n\n";
    }
    message += _("Cadenzia does not run the installer itself: it is saved and checked, then handed to your "
                 "desktop to open once you agree.") +
               "\n\n" + _("Would you like to download it now?");
    const wxString caption = _("Cadenzia New Version Available") + " v" + version;
    if (PromptService::Get().ShowMessage(message, caption, wxYES_NO | wxCENTRE) != wxYES) {
        wxLogStatus("Cadenzia::CheckForNewVersion: the user declined version %s", version);
        return;
    }
    if (!downloadUrl.Lower().StartsWith("https://")) {
        wxLogError("Download failed: %s is not an HTTPS address", downloadUrl);
        return;
    }
    // The shared temporary folder is anyone's: the download goes into a folder made for it
    // alone, so that no name planted there (a link to another file) is written through.
    const wxString folder = WebServices::MakePrivateFolder(wxStandardPaths::Get().GetTempDir(), "cadenzia-update-");
    if (folder.empty()) {
        wxLogError("Download failed: no folder of its own could be made in %s", wxStandardPaths::Get().GetTempDir());
        return;
    }
    const wxString target = folder + wxFileName::GetPathSeparator() + GetUpdateDownloadName(downloadUrl);
    wxLogStatus("Cadenzia::CheckForNewVersion: downloading %s to %s", downloadUrl, target);
    prv_CloseDownloadProgress();
    _downloadProgress.reset(new wxProgressDialog(
        _("Downloading Update"), _("Downloading Cadenzia update..."), 100, nullptr,
        wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME));
    _downloadStop = std::make_shared<std::atomic<bool>>(false);
    WebServices::Get().DownloadInBackground(
        downloadUrl, target, _downloadStop,
        [this](long long received, long long expected) { prv_OnDownloadProgress(received, expected); },
        [this, version, target](const cdz::web::Answer& answer) { prv_HandleDownload(answer, version, target); });
}

void Cadenzia::prv_OnDownloadProgress(long long received, long long expected) {
    // The window's update and the question let other events through: a tick arriving
    // meanwhile is dropped, the download's end is kept until they are over.
    if (_downloadProgress == nullptr || _inDownloadProgress) {
        return;
    }
    _inDownloadProgress = true;
    // Without an announced size the window stays at 0; more bytes than announced stay at 100.
    const int percent = expected > 0 ? static_cast<int>(std::min(100LL, received * 100 / expected)) : 0;
    if (_downloadProgress->GetValue() < 100 && !_downloadProgress->Update(percent)) {
        const int answer = PromptService::Get().ShowMessage(_("Do you really want to cancel?"), _("Cadenzia Update"),
                                                            wxYES_NO | wxICON_QUESTION);
        if (answer == wxYES) {
            if (_downloadStop) {
                *_downloadStop = true;
            }
            prv_CloseDownloadProgress();
        } else if (_downloadProgress != nullptr) {
            _downloadProgress->Resume();
        }
    }
    _inDownloadProgress = false;
    if (_deferredDownloadEnd) {
        std::function<void()> end = std::move(_deferredDownloadEnd);
        _deferredDownloadEnd = nullptr;
        end();
    }
}

void Cadenzia::ProgressCloser::operator()(wxProgressDialog* progress) const {
    progress->Close();
    delete progress;
}

// The owner lets go of the window before closing it: whatever runs meanwhile finds no download window.
void Cadenzia::prv_CloseDownloadProgress() { _downloadProgress.reset(); }

void Cadenzia::prv_HandleDownload(const cdz::web::Answer& answer, const wxString& version, const wxString& target) {
    if (_inDownloadProgress) {
        _deferredDownloadEnd = [this, answer, version, target] { prv_HandleDownload(answer, version, target); };
        return;
    }
    prv_CloseDownloadProgress();
    // A download not kept leaves nothing behind: neither its file nor the folder made for it.
    auto discard = [&target] {
        if (wxFileName::FileExists(target)) {
            wxRemoveFile(target);
        }
        wxFileName::Rmdir(wxFileName(target).GetPath());
    };
    const bool stopped = _downloadStop && _downloadStop->load();
    _downloadStop.reset();
    if (stopped) {
        wxLogStatus("Cadenzia::CheckForNewVersion: the download was cancelled");
        discard();
        return;
    }
    wxString failure;
    if (!answer.ok) {
        failure = wxString::FromUTF8(answer.error);
    } else if (answer.announcedSize <= 0) {
        failure = "the server gave no size to check the download against";
    } else if (!wxFileName::FileExists(answer.file) ||
               wxFileName::GetSize(answer.file) != wxULongLong(static_cast<unsigned long long>(answer.announcedSize))) {
        failure = wxString::Format("the download does not have the size the server gave (%lld bytes)",
                                   answer.announcedSize);
    }
    if (!failure.empty()) {
        wxLogError("Download failed: %s", failure);
        discard();
        return;
    }
    wxLogStatus("Cadenzia::CheckForNewVersion: version %s downloaded to %s", version, answer.file);
    const wxString message = wxString::Format(_("The installer of Cadenzia %s was downloaded to\n%s\n\n"
                                                "Open it with your desktop now?"),
                                              version, answer.file);
    if (PromptService::Get().ShowMessage(message, _("Cadenzia Update"), wxYES_NO | wxCENTRE) != wxYES) {
        wxLogStatus("Cadenzia::CheckForNewVersion: the installer was kept, not opened");
        return;
    }
    if (!DesktopOpener()(answer.file)) {
        wxLogError("Cadenzia::CheckForNewVersion: the desktop could not open %s", answer.file);
    }
}

wxString Cadenzia::prv_GetDefaultReleaseNotes(const wxString&) { return wxString(); }

void Cadenzia::FetchVersionUpdatesFromAPI(const wxString& version, std::function<void(const wxString&)> callback) {
    const wxArrayString parts = wxSplit(version, '.', '\0');
    long numbers[3] = {0, 0, 0};
    bool parsed = true;
    for (size_t i = 0; i < 3; ++i) {
        parsed = parsed && i < parts.size() && parts[i].ToLong(&numbers[i], 10);
    }
    if (!parsed) {
        wxLogError("Cadenzia::FetchVersionUpdatesFromAPI - Failed to parse version string: %s", version);
        callback(prv_GetDefaultReleaseNotes(version));
        return;
    }
    const wxString base = GetWebServiceAddress();
    if (cdz::web::IsUnconfiguredAddress(base)) {
        // The update check has said that there is no service.
        callback(prv_GetDefaultReleaseNotes(version));
        return;
    }
    wxLogStatus("Cadenzia::FetchVersionUpdatesFromAPI for version %s", version);
    const wxString address =
        base + wxString::Format("/version?major=%ld&minor=%ld&revision=%ld", numbers[0], numbers[1], numbers[2]);
    wxLogDebug("Cadenzia::FetchVersionUpdatesFromAPI - URL: %s", address);
    _releaseNotesCallback = std::move(callback);
    WebServices::Get().GetInBackground(address, [this](const cdz::web::Answer& answer) {
        prv_HandleVersionUpdatesResponse(answer);
    });
}

void Cadenzia::prv_HandleVersionUpdatesResponse(const cdz::web::Answer& answer) {
    wxString notes;
    if (!answer.ok) {
        wxLogError("Cadenzia::prv_HandleVersionUpdatesResponse - Error retrieving version updates: %s", answer.error);
    } else {
        wxLogStatus("Version updates response: %s", wxString::FromUTF8(answer.body));
        nlohmann::json document;
        if (ParseJson(answer.body, document)) {
            bool present = false;
            notes = MemberText(document, "release_notes", &present);
            if (present) {
                wxLogDebug("Cadenzia::prv_HandleVersionUpdatesResponse - Release notes: %s", notes);
            } else {
                wxLogError("Cadenzia::prv_HandleVersionUpdatesResponse - Response doesn't contain release_notes");
            }
        }
    }
    if (_releaseNotesCallback) {
        auto callback = std::move(_releaseNotesCallback);
        _releaseNotesCallback = nullptr;
        callback(notes);
    }
}

bool Cadenzia::SendLogToServer(bool olderLog) {
    const WebServiceSettings& settings = WebServices::Get().GetSettings();
    if (!WebServices::Get().HasLogServer()) {
        wxLogStatus("Cadenzia::SendLogToServer: no log server in this build (%s)", settings.ftpHost);
        return false;
    }
    // The file the user agreed to send, named now: the log of the failed run. The stored log
    // number moves on only once the server has taken the file (below).
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    const wxString localFile = olderLog ? admin->PeekNextOlderLogFilePath() : admin->GetLogFilePath(false);
    const wxString remoteName = "CadenziaLog" + wxDateTime::Now().Format("%Y%m%d%H%M%S") + ".log";
    wxLogStatus("Cadenzia::SendLogToServer: sending %s as %s", localFile, remoteName);
    WebServices::Get().UploadLogInBackground(
        localFile, remoteName, [this, remoteName, olderLog](bool sent, const wxString& what) {
            if (olderLog && sent) {
                GlobalSettings::Instance()->GetAdministrationSettings()->GetNextOlderLogFilePath();
            }
            const wxString outcome = sent ? wxString::Format(_("The log was sent to the server as %s."), remoteName)
                                          : wxString::Format(_("The log could not be sent: %s"), what);
            if (sent) {
                wxLogStatus("Wrote Log to server successfully. %s", remoteName);
            } else {
                wxLogError("DrillFrame::OnInit Logs could not be sent to server. %s", what);
            }
            if (_drillFrame != nullptr && _drillFrame->GetStatusBar() != nullptr) {
                _drillFrame->SetStatusText(outcome);
            }
        });
    return true;
}

// A session that ends closes the program without waiting for answers: the frame keeps
// the unsaved work in its autosave file at once, the program's open dialogs are cancelled,
// and the frame closes asking nothing. A message box already open is left to its answer
// and the close follows it; the work is kept meanwhile.
void Cadenzia::OnTerminationCheck(wxTimerEvent&) {
    if (!gTerminationRequested) {
        return;
    }
    DrillFrame* frame = GetDrillFrame();
    if (frame != nullptr) {
        if (!_sessionWorkKept) {
            _sessionWorkKept = true;
            frame->KeepUnsavedWork();
        }
        if (!_openModalDialogs.CancelAllBut([frame](const wxDialog* dialog) { return frame->IsEndedByClose(dialog); })) {
            return;
        }
    }
    gTerminationRequested = false;
    _sessionWorkKept = false;
    if (frame != nullptr) {
        frame->CloseForSessionEnd();
    } else if (wxWindow* top = GetTopWindow()) {
        top->Close();
    } else {
        ExitMainLoop();
    }
}

Cadenzia& wxGetApp() { return *static_cast<Cadenzia*>(wxApp::GetInstance()); }

Cadenzia* GetCadenziaApp() { return dynamic_cast<Cadenzia*>(wxTheApp); }
