#pragma once

#include <wx/app.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <string>

class DrillFrame;
class wxFileOutputStream;
class wxSingleInstanceChecker;
class wxStdOutputStream;
class wxTranslationHelper;

// The application object: opens the log, holds the build switches, creates the
// main frame and hands it its deferred start-up work (command 337).
class Cadenzia : public wxApp {
public:
    Cadenzia();
    ~Cadenzia() override;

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
    void MoveContentDirectories();
    void ParseCommandLineArgs();
    bool ChooseLanguage();
    DrillFrame* GetDrillFrame() const { return _drillFrame; }

    // The network services (update check, release notes, log upload) come
    // with their own work; here they do nothing visible.
    void CheckForNewVersion();
    void FetchVersionUpdatesFromAPI(const wxString& version);
    bool SendLogToServer(bool uncleanExit);

private:
    DrillFrame* prv_DoCreateFrame();
    std::ostream* prv_OpenNextLogFile();
    void prv_OnInitDrillFrame(wxCommandEvent& event);
    void OnTerminationCheck(wxTimerEvent& event);

    DrillFrame* _drillFrame = nullptr;
    wxString _versionText;
    int _major = 0;
    int _minor = 0;
    int _revision = 0;
    int _chineseLocale = -1;  // unknown until asked
    wxTranslationHelper* _translationHelper = nullptr;
    std::unique_ptr<wxSingleInstanceChecker> _instanceChecker;
    std::unique_ptr<wxFileOutputStream> _logFile;
    std::unique_ptr<wxStdOutputStream> _logStream;
    std::map<std::string, std::string> _buildConfiguration;
    wxTimer _terminationTimer;
};

// The running application; only valid inside the program itself.
Cadenzia& wxGetApp();

// The running application, or nullptr where no Cadenzia application runs (tests).
Cadenzia* GetCadenziaApp();
