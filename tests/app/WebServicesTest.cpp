// The update check, the release notes and the log upload against servers of
// the test's own on 127.0.0.1: an HTTPS server with a certificate made here and
// trusted through the settings only, and a small FTP server.
#include "app/Cadenzia.h"
#include "app/WebServices.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"

#include "LogCapture.h"
#include "RefusedPort.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

int WaitForPort(const fs::path& file) {
    // A loaded machine may take many seconds to start a server's interpreter.
    for (int i = 0; i < 1500 && !fs::exists(file); ++i) std::this_thread::sleep_for(20ms);
    return fs::exists(file) ? std::stoi(ReadFile(file)) : 0;
}

// Handles the answers that the workers hand to the GUI thread until none is pending;
// each turn of the wait, look may watch what is shown meanwhile. The limit only ends a
// wait that would never end: a loaded machine may be slow.
bool WaitForAnswers(std::chrono::seconds limit = 90s, const std::function<void()>& look = {}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (WebServices::Get().GetPending() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        wxTheApp->ProcessPendingEvents();
        wxYield();
        if (look) {
            look();
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// What the update downloads left in a temporary folder.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WebServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/cdz-web-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        // The update lands in the temporary folder: one of this suite's own, so that tests running
        // beside it (or another clone's) never see its download.
        fs::create_directories(_folder / "tmp");
        setenv("TMPDIR", (_folder / "tmp").c_str(), 1);
        const std::string key = (_folder / "key.pem").string();
        const std::string cert = (_folder / "cert.pem").string();
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                                 "subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                                 "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        const fs::path scripts = fs::path(cdz::test::TestSourceDir()) / "app/web";
        _https = Spawn({"python3", (scripts / "https_server.py").string(), _folder.string(), cert, key});
        _httpsPort = WaitForPort(_folder / "https.port");
        for (const char* mode : {"accept", "refuse", "elsewhere"}) {
            const fs::path folder = _folder / mode;
            fs::create_directories(folder);
            _ftp.push_back(Spawn({"python3", (scripts / "ftp_server.py").string(), folder.string(), mode}));
            _ftpPorts.push_back(WaitForPort(folder / "ftp.port"));
        }
    }
    static void TearDownTestSuite() {
        Stop(_https);
        for (pid_t pid : _ftp) Stop(pid);
        // Forgotten too, so that a repeated run starts servers of its own.
        _https = -1;
        _httpsPort = 0;
        _ftp.clear();
        _ftpPorts.clear();
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
        unsetenv("TMPDIR");
    }

    void SetUp() override {
        ASSERT_GT(_httpsPort, 0);
        // In the program the answers come while its main loop runs. Here a loop of the test's
        // is the active one; a progress window would otherwise make one of its own and take it
        // away with it while the test's wait is still inside it.
        _loop = std::make_unique<wxEventLoop>();
        _activeLoop = std::make_unique<wxEventLoopActivator>(_loop.get());
        _testApp = wxAppConsole::GetInstance();
        _app = std::make_unique<Cadenzia>();
        // The answers go to the test's own application, whose events the test handles.
        wxAppConsole::SetInstance(_testApp);
        _app->SetVersion();
        _prompts = &cdz::test::ScriptedPrompts::Install();
        fs::remove(_folder / "requests.log");
        fs::remove(_folder / "release");
        fs::remove(_folder / "seen");
    }
    void TearDown() override {
        if (_testApp == nullptr) {
            // SetUp stopped before it set anything up (no server): nothing to undo.
            return;
        }
        Release();
        EXPECT_TRUE(WaitForAnswers());
        WebServices::Get().SetSettings(WebServiceSettings::Load());
        Cadenzia::SetDesktopOpener(nullptr);
        cdz::test::ScriptedPrompts::Uninstall();
        _app.reset();
        wxAppConsole::SetInstance(_testApp);
        _activeLoop.reset();
        _loop.reset();
    }

    // Settings pointing at the test's servers; the test's certificate is the only one trusted.
    WebServiceSettings Settings(const std::string& apiPath, int ftpServer = 0) const {
        WebServiceSettings settings = WebServiceSettings::Load();
        settings.apiUrl = Https(apiPath);
        settings.caFile = (_folder / "cert.pem").string();
        settings.ftpHost = wxString::Format("127.0.0.1:%d", _ftpPorts[ftpServer]);
        settings.ftpUser = "tester";
        settings.ftpPassword = "SecretPass";
        settings.ftpFolder = "site/html/CadenziaLogs";
        settings.notifyUrl = Https("/notify");
        return settings;
    }
    std::string Https(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(_httpsPort) + path;
    }
    std::string Requests() const { return ReadFile(_folder / "requests.log"); }
    // Tells the server to let go of the answers it holds (a hanging page, a stalled download).
    static void Release() { Note("release", "go"); }
    // Leaves text in the server's folder where the server reads it whole.
    static void Note(const std::string& name, const std::string& text) {
        std::ofstream(_folder / (name + ".tmp")) << text;
        fs::rename(_folder / (name + ".tmp"), _folder / name);
    }

    static inline fs::path _folder;
    static inline pid_t _https = -1;
    static inline int _httpsPort = 0;
    static inline std::vector<pid_t> _ftp;
    static inline std::vector<int> _ftpPorts;
    std::unique_ptr<wxEventLoopBase> _loop;
    std::unique_ptr<wxEventLoopActivator> _activeLoop;
    wxAppConsole* _testApp = nullptr;
    std::unique_ptr<Cadenzia> _app;
    cdz::test::ScriptedPrompts* _prompts = nullptr;
};

TEST_F(WebServicesTest, TheDefaultBuildNamesNoServerAndSendsNothing) {
    const WebServiceSettings defaults = WebServiceSettings::Load();
    EXPECT_TRUE(cdz::web::IsUnconfiguredAddress(_app->GetWebServiceAddress()));
    EXPECT_TRUE(cdz::web::IsUnconfiguredAddress(defaults.ftpHost));
    EXPECT_TRUE(cdz::web::IsUnconfiguredAddress(defaults.notifyUrl));
    EXPECT_EQ(defaults.connectTimeoutMs, 5000);
    EXPECT_EQ(defaults.requestTimeoutMs, 20000);
    EXPECT_FALSE(cdz::web::IsUnconfiguredAddress(Https("/x")));

    cdz::test::LogCapture log;
    _app->CheckForNewVersion();
    wxString notes = "unset";
    _app->FetchVersionUpdatesFromAPI(_app->GetVersionString(), [&notes](const wxString& got) { notes = got; });
    EXPECT_FALSE(_app->SendLogToServer(false));
    EXPECT_EQ(WebServices::Get().GetPending(), 0);
    EXPECT_EQ(notes, "");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("no update service in this build"), std::string::npos);
    EXPECT_NE(log.lines[1].find("no log server in this build"), std::string::npos);
}

TEST_F(WebServicesTest, AnswersWithoutAnOfferAreOnlyLogged) {
    struct Case {
        const char* path;
        const char* logged;
        const char* notLogged;
    } cases[] = {
        {"/none", "No update needed", "No update available"},
        {"/badjson", "ERROR: the JSON document is not well-formed", "No update available"},
        {"/error", "Error checking for update - HTTP status 500", "Website version message"},
        {"/nowhere", "Error checking for update - HTTP status 404", "Website version message"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path);
        WebServices::Get().SetSettings(Settings(each.path));
        cdz::test::LogCapture log;
        _app->CheckForNewVersion();
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_TRUE(log.Contains(each.logged));
        EXPECT_FALSE(log.Contains(each.notLogged));
        EXPECT_TRUE(_prompts->Asked().empty());
    }
    EXPECT_NE(Requests().find("/none/update?version=1.0&major=2&minor=0&revision=2&os=linux&osMajor="),
              std::string::npos);
}

TEST_F(WebServicesTest, AnUntrustedCertificateIsRefused) {
    WebServiceSettings settings = Settings("/offer");
    settings.caFile = (_folder / "key.pem").string();  // no certificate in it
    WebServices::Get().SetSettings(settings);
    cdz::test::LogCapture log;
    _app->CheckForNewVersion();
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(log.Contains("Error checking for update"));
    EXPECT_TRUE(_prompts->Asked().empty());
}

TEST_F(WebServicesTest, AServerThatNeverAnswersTimesOutWithoutBlocking) {
    // The server holds its answer until the test lets it go. A call that waited for it would
    // return only after its time-out, far beyond any machine's delay in starting a worker.
    WebServiceSettings settings = Settings("/hang");
    settings.requestTimeoutMs = 120000;
    WebServices::Get().SetSettings(settings);
    const auto start = std::chrono::steady_clock::now();
    _app->CheckForNewVersion();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    EXPECT_EQ(WebServices::Get().GetPending(), 1);
    Release();
    ASSERT_TRUE(WaitForAnswers());

    // Held for good, the answer ends with the request's time-out.
    fs::remove(_folder / "release");
    settings.requestTimeoutMs = 500;
    WebServices::Get().SetSettings(settings);
    cdz::test::LogCapture log;
    _app->CheckForNewVersion();
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(log.Contains("Error checking for update"));
    EXPECT_TRUE(log.Contains("imeout") || log.Contains("timed out"));
}

TEST_F(WebServicesTest, AnOfferedUpdateDeclinedDownloadsNothing) {
    WebServices::Get().SetSettings(Settings("/offer"));
    _prompts->AnswerMessage(wxNO);
    _app->CheckForNewVersion();
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_EQ(_prompts->Asked().size(), 1u);
    const auto& offer = _prompts->Asked()[0];
    EXPECT_EQ(offer.caption, "Cadenzia New Version Available v2.1.03");
    EXPECT_TRUE(offer.message.Contains("(v2.1.03)"));
    EXPECT_TRUE(offer.message.Contains("Release Notes:\nFaster forms"));
    EXPECT_TRUE(offer.message.Contains("does not run the installer"));
    EXPECT_EQ(Requests().find("/files/"), std::string::npos);
    EXPECT_TRUE(Listing(_folder / "tmp").empty());
}

TEST_F(WebServicesTest, AnAcceptedUpdateIsSavedCheckedAndHandedToTheDesktop) {
    WebServices::Get().SetSettings(Settings("/offer"));
    wxString opened;
    Cadenzia::SetDesktopOpener([&opened](const wxString& path) {
        opened = path;
        return true;
    });
    _prompts->AnswerMessage(wxYES);
    _prompts->AnswerMessage(wxYES);
    _app->CheckForNewVersion();
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_TRUE(WaitForAnswers());
    const wxString target = opened;
    EXPECT_TRUE(target.EndsWith("/Cadenzia_Update.deb")) << target;
    ASSERT_EQ(_prompts->Asked().size(), 2u);
    EXPECT_TRUE(_prompts->Asked()[1].message.Contains(target));
    std::string expected;
    for (int i = 0; i < 4096; ++i) expected += "installer-bytes\n";
    EXPECT_EQ(ReadFile(target.utf8_string()), expected);
    fs::remove_all(fs::path(target.utf8_string()).parent_path());
}

// The download went to a fixed name in the shared temporary folder and wrote through a
// link planted there, over another file of the user's. It goes into a folder of its
// own, made for it (only the user may enter it), and a file created afresh.
TEST_F(WebServicesTest, TheUpdateIsDownloadedIntoAFolderOfItsOwnNeverThroughAPlantedLink) {
    const fs::path tmp = _folder / "tmp";
    std::ofstream(_folder / "victim.txt") << "the user's own file";
    fs::create_symlink(_folder / "victim.txt", tmp / "Cadenzia_Update.deb");
    fs::create_symlink(_folder / "victim.txt", tmp / "Cadenzia_Update");
    WebServices::Get().SetSettings(Settings("/offer"));
    std::vector<wxString> opened;
    Cadenzia::SetDesktopOpener([&opened](const wxString& path) {
        opened.push_back(path);
        return true;
    });
    for (int i = 0; i < 2; ++i) {
        _prompts->AnswerMessage(wxYES);
        _prompts->AnswerMessage(wxYES);
        _app->CheckForNewVersion();
        ASSERT_TRUE(WaitForAnswers());
        ASSERT_TRUE(WaitForAnswers());
    }
    EXPECT_EQ(ReadFile(_folder / "victim.txt"), "the user's own file");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    for (const wxString& each : opened) {
        const fs::path path(each.utf8_string());
        EXPECT_EQ(path.parent_path().parent_path(), tmp);
        EXPECT_EQ(path.filename(), "Cadenzia_Update.deb");
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(fs::file_size(path), 16u * 4096u);
        EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
        EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        fs::remove_all(path.parent_path());
    }
    // The web client itself never writes through a link, nor over a file that is there.
    const cdz::web::Answer answer = WebServices::Get(Https("/files/setup.deb"), Settings("/offer"), nullptr,
                                                     wxString::FromUTF8((tmp / "Cadenzia_Update.deb").string()));
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.error.find("cannot create"), std::string::npos) << answer.error;
    EXPECT_EQ(ReadFile(_folder / "victim.txt"), "the user's own file");
    EXPECT_EQ(Listing(tmp), (std::vector<std::string>{"Cadenzia_Update", "Cadenzia_Update.deb"}));
    fs::remove(tmp / "Cadenzia_Update");
    fs::remove(tmp / "Cadenzia_Update.deb");
}

// The check runs at every start with no user action; a server answering without a length
// and without end was read at full speed for the whole time-out, all of it kept in memory.
TEST_F(WebServicesTest, AnAnswerWithoutEndIsCutOffAtItsCap) {
    WebServices::Get().SetSettings(Settings("/flood"));
    cdz::test::LogCapture log;
    _app->CheckForNewVersion();
    ASSERT_TRUE(WaitForAnswers());
    // Cut off at the cap, not by the request's time-out nor by the server's end a minute on.
    EXPECT_TRUE(log.Contains("Error checking for update - the answer is larger than 1048576 bytes"));
    EXPECT_FALSE(log.Contains("imeout") || log.Contains("timed out"));
    EXPECT_FALSE(log.Contains("Website version message"));
    EXPECT_TRUE(_prompts->Asked().empty());
}

TEST_F(WebServicesTest, ADownloadShorterThanAnnouncedIsThrownAway) {
    WebServices::Get().SetSettings(Settings("/offer-short"));
    bool opened = false;
    Cadenzia::SetDesktopOpener([&opened](const wxString&) { return opened = true; });
    _prompts->AnswerMessage(wxYES);
    cdz::test::LogCapture log;
    _app->CheckForNewVersion();
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(log.Contains("Download failed"));
    EXPECT_FALSE(opened);
    EXPECT_EQ(_prompts->Asked().size(), 1u);
    EXPECT_TRUE(Listing(_folder / "tmp").empty());
}

TEST_F(WebServicesTest, TheDownloadRunsUnderAProgressWindow) {
    WebServices::Get().SetSettings(Settings("/offer-slow"));
    wxString opened;
    Cadenzia::SetDesktopOpener([&opened](const wxString& path) {
        opened = path;
        return true;
    });
    _prompts->AnswerMessage(wxYES);
    _prompts->AnswerMessage(wxYES);
    _app->CheckForNewVersion();
    std::vector<int> shown;
    wxString title;
    // The server sends its next piece once the window has shown the one before.
    ASSERT_TRUE(WaitForAnswers(90s, [&] {
        if (wxProgressDialog* progress = _app->GetDownloadProgress()) {
            title = progress->GetTitle();
            if (shown.empty() || shown.back() != progress->GetValue()) {
                shown.push_back(progress->GetValue());
                Note("seen", std::to_string(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 0; })));
            }
        }
    }));
    EXPECT_EQ(title, "Downloading Update");
    // The window climbed in several steps while the pieces came, and is gone at the end.
    EXPECT_GE(shown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.back(), 50);
    EXPECT_EQ(_app->GetDownloadProgress(), nullptr);
    EXPECT_TRUE(opened.EndsWith("/Cadenzia_Update.deb")) << opened;
    EXPECT_EQ(wxFileName::GetSize(opened), wxULongLong(16 * 4096));
    fs::remove_all(fs::path(opened.utf8_string()).parent_path());
}

TEST_F(WebServicesTest, CancellingTheDownloadAsksThenStopsItAndKeepsNothing) {
    WebServices::Get().SetSettings(Settings("/offer-stall"));
    bool opened = false;
    Cadenzia::SetDesktopOpener([&opened](const wxString&) { return opened = true; });
    _prompts->AnswerMessage(wxYES);  // download it
    _prompts->AnswerMessage(wxNO);   // Cancel pressed: not really
    _prompts->AnswerMessage(wxYES);  // Cancel pressed again: yes
    cdz::test::LogCapture log;
    _app->CheckForNewVersion();
    int presses = 0;
    // Cancel is pressed once the first piece shows, and again once the first question is answered.
    // The server holds the rest until the test ends: only the cancel can end the download.
    ASSERT_TRUE(WaitForAnswers(90s, [&] {
        wxProgressDialog* progress = _app->GetDownloadProgress();
        if (progress != nullptr && progress->GetValue() > 0 && !progress->WasCancelled() && presses < 2 &&
            _prompts->Asked().size() == 1u + presses) {
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(progress);
            progress->GetEventHandler()->ProcessEvent(click);
            ++presses;
        }
    }));
    EXPECT_EQ(presses, 2);
    ASSERT_EQ(_prompts->Asked().size(), 3u);
    EXPECT_EQ(_prompts->Asked()[1].message, "Do you really want to cancel?");
    EXPECT_EQ(_prompts->Asked()[2].caption, "Cadenzia Update");
    EXPECT_EQ(_app->GetDownloadProgress(), nullptr);
    EXPECT_TRUE(log.Contains("the download was cancelled"));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(Listing(_folder / "tmp").empty());
}

TEST_F(WebServicesTest, ReleaseNotesReachTheCallbackOnce) {
    WebServices::Get().SetSettings(Settings("/notes"));
    std::vector<wxString> calls;
    _app->FetchVersionUpdatesFromAPI("2.0.02", [&calls](const wxString& notes) { calls.push_back(notes); });
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "Faster forms");
    EXPECT_NE(Requests().find("/notes/version?major=2&minor=0&revision=2"), std::string::npos);

    // A version text that is not three numbers asks nothing and gets the default notes.
    cdz::test::LogCapture log;
    _app->FetchVersionUpdatesFromAPI("2.0", [&calls](const wxString& notes) { calls.push_back(notes); });
    EXPECT_EQ(WebServices::Get().GetPending(), 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "");
    EXPECT_TRUE(log.Contains("Failed to parse version string: 2.0"));

    // An error answer still calls back, with no notes.
    WebServices::Get().SetSettings(Settings("/error"));
    _app->FetchVersionUpdatesFromAPI("2.0.02", [&calls](const wxString& notes) { calls.push_back(notes); });
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], "");
}

TEST_F(WebServicesTest, TheLogUploadSendsTheAgreedFileAndSaysWhatHappened) {
    const fs::path log = _folder / "agreed.log";
    std::ofstream(log) << "line one\nline two of the failed run\n";
    std::ofstream(_folder / "other.log") << "not to be sent\n";

    struct Case {
        int server;
        const char* folder;
        bool sent;
        const char* said;
    } cases[] = {
        {0, "site/html/CadenziaLogs", true, ""},
        {1, "site/html/CadenziaLogs", false, "The log server refused the file"},
        {0, "site/html/missing", false, "The folder missing on the log server could not be entered"},
        // A server that names another address for the data is still the one sent to.
        {2, "site/html/CadenziaLogs", true, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.said);
        WebServiceSettings settings = Settings("/none", each.server);
        settings.ftpFolder = each.folder;
        WebServices::Get().SetSettings(settings);
        bool sent = !each.sent;
        wxString said = "unset";
        WebServices::Get().UploadLogInBackground(log.string(), "CadenziaLog20260101120000.log",
                                                 [&](bool ok, const wxString& what) {
                                                     sent = ok;
                                                     said = what;
                                                 });
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_EQ(sent, each.sent);
        EXPECT_TRUE(said.StartsWith(each.said)) << said;
    }
    const fs::path uploaded = _folder / "accept" / "uploaded";
    EXPECT_EQ(ReadFile(uploaded / "site/html/CadenziaLogs/CadenziaLog20260101120000.log"), ReadFile(log));
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(uploaded)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(fs::exists(_folder / "refuse" / "uploaded"));
    EXPECT_EQ(ReadFile(_folder / "elsewhere" / "uploaded" / "site/html/CadenziaLogs/CadenziaLog20260101120000.log"),
              ReadFile(log));
    EXPECT_NE(Requests().find("/notify"), std::string::npos);

    // A wrong password is a failed connection.
    WebServiceSettings settings = Settings("/none");
    settings.ftpPassword = "wrong";
    WebServices::Get().SetSettings(settings);
    wxString said;
    WebServices::Get().UploadLogInBackground(log.string(), "x.log",
                                             [&said](bool, const wxString& what) { said = what; });
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(said.StartsWith("Couldn't connect to 127.0.0.1")) << said;
}

// A failed upload moved the stored log number on all the same, also when the server opened
// the file (150) and then aborted or hung up: the number moves on only once the server has
// said that the transfer is complete.
TEST_F(WebServicesTest, OnlyALogTheServerTookMovesTheLogNumberOn) {
    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    struct Case {
        const char* what;
        int server;
        const char* host;  // instead of the server's, when given: a port that refuses
        const char* folder;
        int moves;
    } cases[] = {
        {"a refused connection", 0, "refused", "site/html/CadenziaLogs", 0},
        {"a folder that cannot be entered", 0, nullptr, "site/html/missing", 0},
        {"a file the server refuses", 1, nullptr, "site/html/CadenziaLogs", 0},
        {"a transfer aborted after the data (451)", 0, nullptr, "site/html/ending/451", 0},
        {"a transfer aborted at once (426)", 0, nullptr, "site/html/ending/426", 0},
        {"a connection dropped after the data", 0, nullptr, "site/html/ending/drop", 0},
        {"a connection dropped after the opening reply", 0, nullptr, "site/html/ending/silent-drop", 0},
        {"a log sent", 0, nullptr, "site/html/CadenziaLogs", 1},
        {"a log sent, answered 250", 0, nullptr, "site/html/ending/250", 1},
        {"a log sent, answered in several lines", 0, nullptr, "site/html/ending/226-", 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WebServiceSettings settings = Settings("/none", each.server);
        settings.ftpFolder = each.folder;
        const cdz::test::RefusedPort refused;
        if (each.host != nullptr) {
            settings.ftpHost = refused.Host();
        }
        WebServices::Get().SetSettings(settings);
        const int before = admin->GetLogNumber();
        const wxString next = admin->PeekNextOlderLogFilePath();
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(next).GetPath(), 0777, wxPATH_MKDIR_FULL));
        std::ofstream(next.utf8_string()) << "the log of the failed run\n";
        cdz::test::LogCapture log;
        EXPECT_TRUE(_app->SendLogToServer(true));
        EXPECT_EQ(admin->GetLogNumber(), before) << "the number moved before the upload ended";
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_EQ(admin->GetLogNumber(), each.moves == 0 ? before : before % 4 + 1);
        EXPECT_EQ(log.Contains("Wrote Log to server successfully"), each.moves == 1);
        EXPECT_EQ(log.Contains("Logs could not be sent to server"), each.moves == 0);
    }
    // Nothing of an aborted transfer was kept by the server.
    for (const char* ending : {"451", "426", "drop", "silent-drop"}) {
        EXPECT_FALSE(fs::exists(_folder / "accept" / "uploaded" / "site/html/ending" / ending)) << ending;
    }
}

}  // namespace
