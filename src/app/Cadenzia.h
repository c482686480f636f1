#pragma once

#include "app/ModalDialogsOpen.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

class DrillFrame;
class wxFileOutputStream;
class wxProgressDialog;
class wxSingleInstanceChecker;
class wxStdOutputStream;
class wxTranslationHelper;
namespace cdz::web {
struct Answer;
}

// The application object: opens the log, holds the build switches, creates the
// main frame and hands it its deferred start-up work (command 337).
class Cadenzia : public wxApp {
public:
    Cadenzia();
    ~Cadenzia() override;

    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

    void InitBuildConfiguration();
    wxString GetConfigValue(const wxString& key) const;
    bool IsFeatureEnabled(const wxString& key) const;
    void SetVersion();
    wxString GetVersionString() const { return _versionText; }
    int GetMajorVersion() const { return _major; }
    int GetMinorVersion() const { return _minor; }
    int GetRevision() const { return _revision; }
    void InitLogging();
    void CreateNamedMutex() {}
    bool IsAnotherInstanceRunning();
    bool IsChineseLocale();
    // Copies content left beside the program by an older installation into the documents
    // tree; returns when the copies are made.
    void MoveContentDirectories();
    // What a program killed while writing left in the program's folders:
    // unfinished file sets are finished or rolled back, stale temporaries go
    // (those of the language's configuration file too).
    static void TidyProgramFolders();
    // Waits for the copies a start-up began in the background (none: returns at once).
    void WaitForContentCopy();
    void ParseCommandLineArgs();
    DrillFrame* GetDrillFrame() const { return _drillFrame; }

    // The web services. None waits for an answer: each request runs in the
    // background and its answer is handled later on the GUI thread.
    // Asks whether a newer version is offered; offers it to the user.
    void CheckForNewVersion();
    // Fetches the release notes of version; callback gets them, or "" when none
    // could be had, exactly once when the request ends.
    void FetchVersionUpdatesFromAPI(const wxString& version, std::function<void(const wxString&)> callback);
    // Sends the log of the failed run (olderLog) or of this one to the maker's
    // server; false when the upload could not be started. The outcome is logged
    // and shown in the frame's status bar.
    bool SendLogToServer(bool olderLog);
    // The base address of the update and release-notes service: the setting, else the build's.
    wxString GetWebServiceAddress() const;
    // Hands a downloaded file to the desktop (xdg-open); tests replace it.
    static void SetDesktopOpener(std::function<bool(const wxString&)> opener);
    // The name the downloaded update is kept under, in a folder made for that download alone.
    static wxString GetUpdateDownloadName(const wxString& downloadUrl);
    // The progress window of the update download while it runs, else nullptr.
    wxProgressDialog* GetDownloadProgress() const { return _downloadProgress.get(); }

private:
    // The id of the event OnInit queues to itself to create the frame once the loop runs.
    static constexpr int kDeferredStartId = 1;

    // The progress window goes by closing it first, then deleting it.
    struct ProgressCloser {
        void operator()(wxProgressDialog* progress) const;
    };

    DrillFrame* prv_DoCreateFrame();
    // Makes the documents folders and starts copying an older installation's files on a worker.
    void prv_StartContentCopy();
    std::ostream* prv_OpenNextLogFile();
    // The log of this run, the older ones moved up; false when none could be opened.
    bool prv_OpenLogFile();
    void prv_OnInitDrillFrame(wxCommandEvent& event);
    void OnTerminationCheck(wxTimerEvent& event);
    void prv_HandleCheckForUpdateResponse(const cdz::web::Answer& answer);
    void prv_OfferUpdate(const wxString& version, const wxString& downloadUrl, const wxString& releaseNotes);
    void prv_HandleDownload(const cdz::web::Answer& answer, const wxString& version, const wxString& target);
    void prv_OnDownloadProgress(long long received, long long expected);
    void prv_CloseDownloadProgress();
    void prv_HandleVersionUpdatesResponse(const cdz::web::Answer& answer);
    static wxString prv_GetDefaultReleaseNotes(const wxString& version);
    std::function<void(const wxString&)> _releaseNotesCallback;

    DrillFrame* _drillFrame = nullptr;
    wxString _versionText;
    int _major = 0;
    int _minor = 0;
    int _revision = 0;
    int _chineseLocale = -1;  // unknown until asked
    std::unique_ptr<wxTranslationHelper> _translationHelper;
    std::unique_ptr<wxSingleInstanceChecker> _instanceChecker;
    std::thread _contentCopy;
    std::unique_ptr<wxFileOutputStream> _logFile;
    std::unique_ptr<wxStdOutputStream> _logStream;
    std::map<std::string, std::string> _buildConfiguration;
    wxTimer _terminationTimer;
    // The work of a session that ends has been kept (the close waits for an open question).
    bool _sessionWorkKept = false;
    ModalDialogsOpen _openModalDialogs;
    // The update download: its progress window, its stop switch, and an end that came
    // while the window was being updated or the user asked (handled right after).
    std::unique_ptr<wxProgressDialog, ProgressCloser> _downloadProgress;
    std::shared_ptr<std::atomic<bool>> _downloadStop;
    bool _inDownloadProgress = false;
    std::function<void()> _deferredDownloadEnd;
};

// The running application; only valid inside the program itself.
Cadenzia& wxGetApp();

// The running application, or nullptr where no Cadenzia application runs (tests).
Cadenzia* GetCadenziaApp();
