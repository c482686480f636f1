#include "app/WebServices.h"

#include "foundation/Misc.h"

#include <curl/curl.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/protocol/ftp.h>
#include <wx/sckaddr.h>
#include <wx/tokenzr.h>
#include <wx/uri.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The default build names no real server: every address lies under the
// reserved name "invalid", so a build made without the maker's addresses
// never sends anything.
const char kLogHost[] = "logs.cadenzia.invalid";
const char kLogUser[] = "logs@cadenzia.invalid";
const char kLogPassword[] = "MarchBrassFieldColor26";
const char kLogFolder[] = "cadenzia.invalid/html/CadenziaLogs";
const char kNotifyUrl[] = "http://www.cadenzia.invalid/downloads/emailOnLog.php";

size_t WebAppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

size_t WebWriteFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// What the transfer's progress function watches: the program's end, the caller's
// stop, and whom to tell how far it got.
struct WebTransferWatch {
    const std::atomic<bool>* cancel = nullptr;
    const std::atomic<bool>* stop = nullptr;
    const WebServices::Progress* report = nullptr;
};

int WebCheckCancel(void* data, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    const auto* watch = static_cast<const WebTransferWatch*>(data);
    if ((watch->cancel != nullptr && watch->cancel->load()) || (watch->stop != nullptr && watch->stop->load())) {
        return 1;
    }
    if (watch->report != nullptr && *watch->report) {
        (*watch->report)(received, expected);
    }
    return 0;
}

bool WebInitCurl() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

}  // namespace

WebServiceSettings WebServiceSettings::Load() {
    WebServiceSettings settings;
    settings.ftpHost = kLogHost;
    settings.ftpUser = kLogUser;
    settings.ftpPassword = kLogPassword;
    settings.ftpFolder = kLogFolder;
    settings.notifyUrl = kNotifyUrl;
    const wxString path = cdz::misc::GetUserDataDir(true) + "WebServices.ini";
    if (!wxFileName::FileExists(path)) {
        return settings;
    }
    wxFileConfig file(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    auto text = [&file](const char* key, wxString& value) {
        wxString read;
        if (file.Read(key, &read) && !read.empty()) {
            value = read;
        }
    };
    text("ApiUrl", settings.apiUrl);
    text("LogHost", settings.ftpHost);
    text("LogUser", settings.ftpUser);
    text("LogPassword", settings.ftpPassword);
    text("LogFolder", settings.ftpFolder);
    text("NotifyUrl", settings.notifyUrl);
    text("CaFile", settings.caFile);
    long ms = 0;
    if (file.Read("ConnectTimeoutMs", &ms) && ms > 0) {
        settings.connectTimeoutMs = ms;
    }
    if (file.Read("RequestTimeoutMs", &ms) && ms > 0) {
        settings.requestTimeoutMs = ms;
    }
    return settings;
}

bool cdz::web::IsUnconfiguredAddress(const wxString& address) {
    if (address.empty()) {
        return true;
    }
    wxString host = address.AfterFirst(':').StartsWith("//") ? wxURI(address).GetServer() : address;
    host = host.BeforeFirst(':').Lower();
    if (host.EndsWith(".")) {
        host.RemoveLast();
    }
    return host.empty() || host == "invalid" || host.EndsWith(".invalid");
}

WebServices& WebServices::Get() {
    static WebServices services;
    return services;
}

WebServices::WebServices() : _settings(WebServiceSettings::Load()) {}

WebServices::~WebServices() { Shutdown(); }

void WebServices::Shutdown() {
    _cancel = true;
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        workers.swap(_workers);
    }
    for (std::thread& worker : workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
    _cancel = false;
}

void WebServices::prv_Run(std::function<std::function<void()>()> work) {
    ++_pending;
    std::lock_guard<std::mutex> lock(_mutex);
    _workers.emplace_back([this, work = std::move(work)] {
        std::function<void()> answer = work();
        wxAppConsole* app = wxAppConsole::GetInstance();
        if (_cancel || app == nullptr) {
            --_pending;
            return;
        }
        // The answer is handled where the windows live.
        app->CallAfter([this, answer = std::move(answer)] {
            if (!_cancel) {
                answer();
            }
            --_pending;
        });
    });
}

void WebServices::GetInBackground(const wxString& address, std::function<void(const cdz::web::Answer&)> done) {
    const std::string narrow = address.utf8_string();
    const WebServiceSettings settings = _settings;
    prv_Run([narrow, settings, done = std::move(done), this]() -> std::function<void()> {
        cdz::web::Answer answer = Get(narrow, settings, &_cancel);
        return [done, answer] { done(answer); };
    });
}

void WebServices::DownloadInBackground(const wxString& address, const wxString& target,
                                       std::shared_ptr<std::atomic<bool>> stop, Progress progress,
                                       std::function<void(const cdz::web::Answer&)> done) {
    const std::string narrow = address.utf8_string();
    const WebServiceSettings settings = _settings;
    if (!stop) {
        stop = std::make_shared<std::atomic<bool>>(false);
    }
    prv_Run([narrow, settings, target, stop, progress = std::move(progress), done = std::move(done),
             this]() -> std::function<void()> {
        // The worker tells the GUI thread how far it got a few times a second, also while
        // nothing arrives, so that the window can answer its Cancel button.
        auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        const Progress report = [this, &last, &progress](long long received, long long expected) {
            const auto now = std::chrono::steady_clock::now();
            if (!progress || now - last < std::chrono::milliseconds(200)) {
                return;
            }
            last = now;
            if (wxAppConsole* app = wxAppConsole::GetInstance()) {
                app->CallAfter([this, progress, received, expected] {
                    if (!_cancel) {
                        progress(received, expected);
                    }
                });
            }
        };
        cdz::web::Answer answer = Get(narrow, settings, &_cancel, target, stop.get(), report);
        return [done, answer] { done(answer); };
    });
}

void WebServices::UploadLogInBackground(const wxString& localFile, const wxString& remoteName,
                                        std::function<void(bool, const wxString&)> done) {
    // The sockets must be set up on the main thread before a worker uses them.
    wxSocketBase::Initialize();
    const WebServiceSettings settings = _settings;
    prv_Run([localFile, remoteName, settings, done = std::move(done)]() -> std::function<void()> {
        const wxString failure = UploadLog(localFile, remoteName, settings);
        return [done, failure] { done(failure.empty(), failure); };
    });
}

cdz::web::Answer WebServices::Get(const std::string& address, const WebServiceSettings& settings,
                                  const std::atomic<bool>* cancel, const wxString& target,
                                  const std::atomic<bool>* stop, const Progress& report) {
    cdz::web::Answer answer;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(WebInitCurl() ? curl_easy_init() : nullptr,
                                                            curl_easy_cleanup);
    if (!curl) {
        answer.error = "the web client could not be started";
        return answer;
    }
    const bool download = !target.empty();
    std::unique_ptr<FILE, decltype(&std::fclose)> file(nullptr, std::fclose);
    if (download) {
        file.reset(std::fopen(target.fn_str(), "wb"));
        if (!file) {
            answer.error = "cannot write " + target.utf8_string();
            return answer;
        }
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    // A download is taken only over HTTPS, also after a redirect.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, download ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, static_cast<const char*>(settings.caFile.fn_str()));
    }
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    if (download) {
        // An installer may take minutes on a slow line: a download ends when nothing has come
        // for the request time-out, or when the user stops it.
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, (settings.requestTimeoutMs + 999) / 1000));
    } else {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, settings.requestTimeoutMs);
    }
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, WebCheckCancel);
    const WebTransferWatch watch{cancel, stop, &report};
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &watch);
    if (download) {
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WebWriteFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, file.get());
    } else {
        // Answers of the services are short; anything above a megabyte is refused.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE, 1L << 20);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WebAppendBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer.body);
    }
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        answer.announcedSize = length;
    }
    if (file) {
        file.reset();
        answer.file = target;
    }
    if (result != CURLE_OK) {
        answer.error = errorText[0] != 0 ? errorText : curl_easy_strerror(result);
    } else if (answer.status < 200 || answer.status > 299) {
        answer.error = "HTTP status " + std::to_string(answer.status);
    } else {
        answer.ok = true;
    }
    return answer;
}

wxString WebServices::UploadLog(const wxString& localFile, const wxString& remoteName,
                                const WebServiceSettings& settings) {
    wxFTP ftp;
    // Workers may not wait through the event loop: every call blocks, within the time-out.
    ftp.SetFlags(wxSOCKET_BLOCK);
    ftp.SetTimeout(std::max(1L, (settings.requestTimeoutMs + 999) / 1000));
    ftp.SetUser(settings.ftpUser);
    ftp.SetPassword(settings.ftpPassword);
    wxIPV4address address;
    const wxString host = settings.ftpHost.BeforeFirst(':');
    const wxString port = settings.ftpHost.Contains(":") ? settings.ftpHost.AfterFirst(':') : wxString("21");
    if (cdz::web::IsUnconfiguredAddress(host) || !address.Hostname(host) || !address.Service(port) ||
        !ftp.Connect(address, true)) {
        return wxString::Format("Couldn't connect to %s with ftp", settings.ftpHost);
    }

    // Tell the maker a log is on its way; the upload goes on whatever the page says.
    if (cdz::web::IsUnconfiguredAddress(settings.notifyUrl)) {
        wxLogStatus("emailOnLog.php: no notification page in this build");
    } else {
        // Read with the services' own settings: the same certificates and time-outs.
        const cdz::web::Answer page = Get(settings.notifyUrl.utf8_string(), settings, nullptr);
        if (page.ok) {
            wxLogDebug("emailOnLog.php result: %s", wxString::FromUTF8(page.body));
        } else {
            wxLogError("Sending email failed: %s", page.error);
        }
    }

    wxStringTokenizer folders(settings.ftpFolder, "/", wxTOKEN_STRTOK);
    while (folders.HasMoreTokens()) {
        const wxString folder = folders.GetNextToken();
        if (!ftp.ChDir(folder)) {
            return wxString::Format("The folder %s on the log server could not be entered", folder);
        }
    }
    wxFileInputStream input(localFile);
    if (!input.IsOk()) {
        return wxString::Format("Failed to open %s", localFile);
    }
    std::unique_ptr<wxOutputStream> output(ftp.GetOutputStream(remoteName));
    if (!output) {
        return wxString::Format("The log server refused the file %s", remoteName);
    }
    output->Write(input);
    const bool written = input.GetLastError() == wxSTREAM_EOF && output->IsOk();
    // Closing the stream ends the transfer and reads the server's verdict.
    output.reset();
    if (!written || !ftp.GetLastResult().StartsWith("2")) {
        return wxString::Format("The log file could not be written to the server as %s", remoteName);
    }
    return wxString();
}
