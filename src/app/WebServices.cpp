#include "app/WebServices.h"

#include "app/CurlLibrary.h"
#include "archive/RegularFile.h"
#include "foundation/Misc.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/uri.h>
#include <wx/wfstream.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The default build names no real server: every address lies under the
// reserved name "invalid", so a build made without the maker's addresses
// never sends anything.
const char kLogHost[] = "logs.cadenzia.invalid";
const char kLogUser[] = "logs@cadenzia.invalid";
const char kLogPassword[] = "MarchBrassFieldColor26";
const char kLogFolder[] = "cadenzia.invalid/html/CadenziaLogs";
const char kNotifyUrl[] = "http://www.cadenzia.invalid/downloads/emailOnLog.php";

// Where a transfer's body goes and how much of it is taken: the cap holds while the
// body arrives, also from a server that announces no length.
struct WebBody {
    std::string* text = nullptr;
    FILE* file = nullptr;
    long long most = 0;
    long long received = 0;
    bool tooLarge = false;
};

size_t WebTakeBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<WebBody*>(target);
    const size_t bytes = size * count;
    body->received += static_cast<long long>(bytes);
    if (body->received > body->most) {
        body->tooLarge = true;
        // Fewer bytes taken than given ends the transfer.
        return bytes == 0 ? 1 : 0;
    }
    if (body->file != nullptr) {
        return std::fwrite(data, 1, bytes, body->file);
    }
    body->text->append(data, bytes);
    return bytes;
}

// Creates the download's file afresh, for the user alone, never through a link.
FILE* WebCreateFile(const wxString& path) {
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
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

// A connected TCP socket that blocks, each wait bounded by the time-out. The toolkit's
// sockets are not used on the workers: they hook into the GUI thread's main loop (even
// in blocking mode, on every read of a reply), which only that thread may touch.
class FtpSocket {
public:
    FtpSocket() = default;
    FtpSocket(const FtpSocket&) = delete;
    FtpSocket& operator=(const FtpSocket&) = delete;
    ~FtpSocket() { Close(); }

    bool Connect(const std::string& host, const std::string& port, int timeoutSeconds) {
        Close();
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
            return false;
        }
        std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
        for (const addrinfo* each = found; each != nullptr; each = each->ai_next) {
            _fd = socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, each->ai_protocol);
            if (_fd < 0) {
                continue;
            }
            if (prv_ConnectWithin(each, timeoutSeconds)) {
                return true;
            }
            Close();
        }
        return false;
    }
    void Close() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
    }
    bool SendAll(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t sent = ::send(_fd, data, size, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            if (sent <= 0) {
                return false;
            }
            data += sent;
            size -= static_cast<size_t>(sent);
        }
        return true;
    }
    // The address of the other end in dotted numbers; empty when there is none.
    std::string PeerAddress() const {
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        char text[INET_ADDRSTRLEN] = {};
        if (_fd < 0 || getpeername(_fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
            inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text)) == nullptr) {
            return {};
        }
        return text;
    }
    // Bytes received, 0 at the end of the stream, -1 on error or time-out.
    ssize_t Receive(char* data, size_t size) {
        for (;;) {
            const ssize_t got = ::recv(_fd, data, size, 0);
            if (got >= 0 || errno != EINTR) {
                return got;
            }
        }
    }

private:
    bool prv_ConnectWithin(const addrinfo* address, int timeoutSeconds) {
        if (::connect(_fd, address->ai_addr, address->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                return false;
            }
            pollfd wait{_fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof(error);
            if (::poll(&wait, 1, timeoutSeconds * 1000) != 1 ||
                getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
                return false;
            }
        }
        // From here on every call blocks, for at most the time-out.
        const timeval limit{timeoutSeconds, 0};
        return fcntl(_fd, F_SETFL, 0) == 0 && setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit)) == 0 &&
               setsockopt(_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit)) == 0;
    }

    int _fd = -1;
};

// The control connection of an FTP session: commands and their replies.
class FtpSession {
public:
    explicit FtpSession(int timeoutSeconds) : _timeout(timeoutSeconds) {}
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;
    ~FtpSession() {
        if (_greeted) {
            Command("QUIT");
        }
    }

    // Connects and logs in.
    bool Open(const std::string& host, const std::string& port, const std::string& user, const std::string& password) {
        _greeted = _control.Connect(host, port, _timeout) && ReadReply() == '2';
        if (!_greeted) {
            return false;
        }
        const char answer = Command("USER " + user);
        return answer == '2' || (answer == '3' && Command("PASS " + password) == '2');
    }
    // Sends one command; the first digit of the reply, 0 when none came.
    char Command(const std::string& line) {
        // A line break inside a name would smuggle in a command of its own.
        if (line.find_first_of("\r\n") != std::string::npos) {
            return 0;
        }
        const std::string sent = line + "\r\n";
        return _control.SendAll(sent.data(), sent.size()) ? ReadReply() : 0;
    }
    // Reads one reply, of one line or of several (RFC 959); the first digit of its code, 0 when none came.
    char ReadReply() {
        std::string line;
        if (!prv_ReadLine(line) || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
            !std::isdigit(static_cast<unsigned char>(line[1])) || !std::isdigit(static_cast<unsigned char>(line[2]))) {
            return 0;
        }
        _lastReply = line;
        if (line[3] == '-') {
            const std::string end = line.substr(0, 3) + " ";
            do {
                if (!prv_ReadLine(line)) {
                    return 0;
                }
                _lastReply += "\n" + line;
            } while (line.compare(0, 4, end) != 0);
        }
        return _lastReply[0];
    }
    // The whole code of the last reply read (226), 0 before any.
    int LastReplyCode() const { return _lastReply.size() < 3 ? 0 : std::stoi(_lastReply.substr(0, 3)); }
    // Opens the data connection the server offers for the next transfer.
    bool OpenPassive(FtpSocket& data) {
        if (Command("PASV") != '2') {
            return false;
        }
        const size_t open = _lastReply.find('(');
        int part[6] = {0};
        if (open == std::string::npos ||
            std::sscanf(_lastReply.c_str() + open + 1, "%d,%d,%d,%d,%d,%d", &part[0], &part[1], &part[2], &part[3],
                        &part[4], &part[5]) != 6 ||
            std::any_of(std::begin(part), std::end(part), [](int each) { return each < 0 || each > 255; })) {
            return false;
        }
        // Only the port is taken: the data goes to the server already connected to. The address in
        // the reply is often a private one behind the server's router, and one that is not the
        // server's would send the file to another machine.
        const std::string host = _control.PeerAddress();
        return !host.empty() && data.Connect(host, std::to_string(part[4] * 256 + part[5]), _timeout);
    }

private:
    bool prv_ReadLine(std::string& line) {
        for (;;) {
            const size_t end = _buffer.find('\n');
            if (end != std::string::npos) {
                line = _buffer.substr(0, end);
                _buffer.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                return true;
            }
            // A reply line is short; a server that never ends one is not waited for.
            char chunk[1024];
            const ssize_t got = _buffer.size() < 65536 ? _control.Receive(chunk, sizeof(chunk)) : -1;
            if (got <= 0) {
                return false;
            }
            _buffer.append(chunk, static_cast<size_t>(got));
        }
    }

    int _timeout;
    FtpSocket _control;
    std::string _buffer;
    std::string _lastReply;
    bool _greeted = false;
};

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
    const WebServiceSettings settings = _settings;
    prv_Run([localFile, remoteName, settings, done = std::move(done)]() -> std::function<void()> {
        const wxString failure = UploadLog(localFile, remoteName, settings);
        return [done, failure] { done(failure.empty(), failure); };
    });
}

wxString WebServices::MakePrivateFolder(const wxString& parent, const wxString& prefix) {
    std::string pattern = (parent + wxFileName::GetPathSeparator() + prefix + "XXXXXX").utf8_string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder afresh with mode 0700: nobody else can plant a file or a link in it.
    if (::mkdtemp(name.data()) == nullptr) {
        return wxString();
    }
    return wxString::FromUTF8(name.data());
}

cdz::web::Answer WebServices::Get(const std::string& address, const WebServiceSettings& settings,
                                  const std::atomic<bool>* cancel, const wxString& target,
                                  const std::atomic<bool>* stop, const Progress& report) {
    cdz::web::Answer answer;
    const CurlLibrary& web = CurlLibrary::Get();
    if (!web.IsLoaded()) {
        answer.error = web.Error();
        return answer;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(web.easy_init(), web.easy_cleanup);
    if (!curl) {
        answer.error = "the web client could not be started";
        return answer;
    }
    const bool download = !target.empty();
    std::unique_ptr<FILE, decltype(&std::fclose)> file(nullptr, std::fclose);
    if (download) {
        file.reset(WebCreateFile(target));
        if (!file) {
            answer.error = "cannot create " + target.utf8_string() + ": " + std::strerror(errno);
            return answer;
        }
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    CURL* handle = curl.get();
    web.easy_setopt(handle, CURLOPT_URL, address.c_str());
    // A download is taken only over HTTPS, also after a redirect.
    web.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, download ? "https" : "http,https");
    web.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    web.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    web.easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    web.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    web.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) {
        web.easy_setopt(handle, CURLOPT_CAINFO, static_cast<const char*>(settings.caFile.fn_str()));
    }
    web.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    web.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    if (download) {
        // An installer may take minutes on a slow line: a download ends when nothing has come
        // for the request time-out, or when the user stops it.
        web.easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        web.easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, (settings.requestTimeoutMs + 999) / 1000));
    } else {
        web.easy_setopt(handle, CURLOPT_TIMEOUT_MS, settings.requestTimeoutMs);
    }
    web.easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    web.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    web.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, WebCheckCancel);
    const WebTransferWatch watch{cancel, stop, &report};
    web.easy_setopt(handle, CURLOPT_XFERINFODATA, &watch);
    // Answers of the services are short; an installer is large, but not without end. A
    // length announced above the cap is refused at once, any other body once it passes it.
    WebBody body;
    body.most = download ? kMostDownloadBytes : kMostAnswerBytes;
    if (download) {
        body.file = file.get();
    } else {
        body.text = &answer.body;
    }
    web.easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.most));
    web.easy_setopt(handle, CURLOPT_WRITEFUNCTION, WebTakeBody);
    web.easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    const CURLcode result = web.easy_perform(handle);
    web.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_off_t length = -1;
    if (web.easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        answer.announcedSize = length;
    }
    if (file) {
        file.reset();
        answer.file = target;
    }
    if (body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        answer.body.clear();
        answer.error = "the answer is larger than " + std::to_string(body.most) + " bytes";
    } else if (result != CURLE_OK) {
        answer.error = errorText[0] != 0 ? errorText : web.easy_strerror(result);
    } else if (answer.status < 200 || answer.status > 299) {
        answer.error = "HTTP status " + std::to_string(answer.status);
    } else {
        answer.ok = true;
    }
    return answer;
}

wxString WebServices::UploadLog(const wxString& localFile, const wxString& remoteName,
                                const WebServiceSettings& settings) {
    // Every call blocks, within the time-out.
    FtpSession ftp(static_cast<int>(std::max(1L, (settings.requestTimeoutMs + 999) / 1000)));
    const wxString host = settings.ftpHost.BeforeFirst(':');
    const wxString port = settings.ftpHost.Contains(":") ? settings.ftpHost.AfterFirst(':') : wxString("21");
    if (cdz::web::IsUnconfiguredAddress(host) ||
        !ftp.Open(host.utf8_string(), port.utf8_string(), settings.ftpUser.utf8_string(),
                  settings.ftpPassword.utf8_string())) {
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
        if (ftp.Command("CWD " + folder.utf8_string()) != '2') {
            return wxString::Format("The folder %s on the log server could not be entered", folder);
        }
    }
    wxFFileInputStream input(cdz::files::RegularFile(std::string(localFile.fn_str())).ReleaseStream());
    if (!input.IsOk()) {
        return wxString::Format("Failed to open %s", localFile);
    }
    FtpSocket data;
    if (ftp.Command("TYPE I") != '2' || !ftp.OpenPassive(data) ||
        ftp.Command("STOR " + remoteName.utf8_string()) != '1') {
        return wxString::Format("The log server refused the file %s", remoteName);
    }
    bool written = true;
    char chunk[16384];
    while (written) {
        const size_t read = input.Read(chunk, sizeof(chunk)).LastRead();
        if (read == 0) {
            break;
        }
        written = data.SendAll(chunk, read);
    }
    written = written && input.GetLastError() == wxSTREAM_EOF;
    // Closing the data connection ends the transfer; the server's verdict follows. The opening
    // reply only said that the server is listening: the file is its own once it says the
    // transfer is complete (226, or 250), never after an abort, a refusal or a dropped line.
    data.Close();
    if (!written || ftp.ReadReply() != '2' || (ftp.LastReplyCode() != 226 && ftp.LastReplyCode() != 250)) {
        return wxString::Format("The log file could not be written to the server as %s", remoteName);
    }
    return wxString();
}
