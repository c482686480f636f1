#pragma once

#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Where the program's web services are and how long it waits for them. The
// defaults come from the build; the file "WebServices.ini" in the user's data
// folder may override each value (an empty value keeps the build's).
struct WebServiceSettings {
    // Base address of the update and release-notes service; empty: the build's TR_API_URL.
    wxString apiUrl;
    // The log server: host (optionally host:port), account and folder.
    wxString ftpHost;
    wxString ftpUser;
    wxString ftpPassword;
    wxString ftpFolder;
    // The page read to tell the maker that a log was sent.
    wxString notifyUrl;
    // A PEM file of further certificates to trust (besides the system's); checking stays on.
    wxString caFile;
    long connectTimeoutMs = 5000;
    long requestTimeoutMs = 20000;

    // The build's defaults, then the user's file.
    static WebServiceSettings Load();
};

namespace cdz::web {

// What one request gave: ok only for a complete answer of status 2xx.
struct Answer {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
    // Download only: where the body was written and the size the server announced (-1: none).
    wxString file;
    long long announcedSize = -1;
};

// True for an address that names no real server: empty, or a host under the
// reserved top-level name "invalid" (and so never looked up).
bool IsUnconfiguredAddress(const wxString& address);

}  // namespace cdz::web

// The program's web requests. Each runs on a worker thread, so that no request
// blocks the window or the start-up; its answer is handed to the GUI thread
// (through the application's event queue), where the caller's function runs.
// Certificate checking is always on.
class WebServices {
public:
    // The most a service's answer, and an installer, may be: a longer body is cut off and refused.
    static constexpr long long kMostAnswerBytes = 1LL << 20;
    static constexpr long long kMostDownloadBytes = 1LL << 30;

    static WebServices& Get();

    const WebServiceSettings& GetSettings() const { return _settings; }
    // Whether this build (or the user's settings) names a server to send logs to.
    bool HasLogServer() const { return !cdz::web::IsUnconfiguredAddress(_settings.ftpHost); }
    void SetSettings(const WebServiceSettings& settings) { _settings = settings; }

    // GET address; done runs on the GUI thread with the answer.
    void GetInBackground(const wxString& address, std::function<void(const cdz::web::Answer&)> done);
    // What a download reports while it runs: bytes received and the size the server
    // announced (0 while none is known).
    using Progress = std::function<void(long long received, long long expected)>;
    // GET address into the file target. progress runs on the GUI thread every few tenths of a
    // second while the transfer runs, done once at its end; setting stop ends the transfer.
    // A download has no limit on its whole length, only on the time nothing arrives.
    void DownloadInBackground(const wxString& address, const wxString& target,
                              std::shared_ptr<std::atomic<bool>> stop, Progress progress,
                              std::function<void(const cdz::web::Answer&)> done);
    // Sends the local file to the log server as remoteName; done gets whether the server took the
    // whole file (its reply that the transfer is complete) and, when it did not, what failed.
    void UploadLogInBackground(const wxString& localFile, const wxString& remoteName,
                               std::function<void(bool sent, const wxString& what)> done);

    // Requests started whose answer has not been handled yet.
    int GetPending() const { return _pending.load(); }
    // Stops every running request and waits for the workers (program end).
    void Shutdown();

    // Blocking forms, used by the workers (never call them on the GUI thread).
    // With a target the body goes to that file; report is told of the transfer's progress.
    static cdz::web::Answer Get(const std::string& address, const WebServiceSettings& settings,
                                const std::atomic<bool>* cancel, const wxString& target = wxString(),
                                const std::atomic<bool>* stop = nullptr, const Progress& report = Progress());
    static wxString UploadLog(const wxString& localFile, const wxString& remoteName, const WebServiceSettings& settings);
    // Makes a new folder of the user's alone (mode 0700, a unique name) in parent; empty when none could be made.
    static wxString MakePrivateFolder(const wxString& parent, const wxString& prefix);

private:
    WebServices();
    ~WebServices();
    void prv_Run(std::function<std::function<void()>()> work);

    WebServiceSettings _settings;
    std::atomic<int> _pending{0};
    std::atomic<bool> _cancel{false};
    std::mutex _mutex;
    std::vector<std::thread> _workers;
};
