// Starts the real program under the test's display and home, and closes it
// the way a session does (SIGTERM).
#include "TestHome.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"

#include "CommandOutput.h"
#include "RefusedPort.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RunCommand(const std::string& command) { return cdz::test::CommandOutput(command); }

class ProgramRun {
public:
    // argv[0] names the run: the program logs it, which tells the rotated logs apart.
    explicit ProgramRun(const std::string& runName) : _runName(runName) {
        const std::string program = cdz::test::ProgramDir() + "/cadenzia";
        std::vector<char*> argv{const_cast<char*>(runName.c_str()), nullptr};
        // The child gets this process's environment: the fresh HOME, XDG folders and DISPLAY.
        if (posix_spawn(&_pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
    }
    ~ProgramRun() {
        if (_pid > 0 && !_exitStatus) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }

    bool Started() const { return _pid > 0; }

    // Waits until done() holds, while the program runs.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds timeout = 60s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            const bool exited = HasExited();
            if (done()) {
                return true;
            }
            if (exited) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // Waits until this run's log (the newest, naming this run) holds the text.
    bool WaitForLog(const std::string& text, std::chrono::seconds timeout = 60s) {
        return WaitUntil([&] { return LogHolds(text); }, timeout);
    }

    bool LogHolds(const std::string& text) const {
        const std::string log = ReadWholeFile(LogPath(1));
        return log.find("AppName=" + _runName + "\n") != std::string::npos && log.find(text) != std::string::npos;
    }

    // Sends the signal and returns the exit status once the program has ended.
    std::optional<int> Stop(int signal, std::chrono::seconds timeout = 60s) {
        kill(_pid, signal);
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (HasExited()) {
                return _exitStatus;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    pid_t Pid() const { return _pid; }

    static fs::path LogPath(int number) {
        return fs::path(cdz::test::CurrentHome()) / "Documents" / "Cadenzia" /
               ("CadenziaLog_" + std::to_string(number) + ".log");
    }

private:
    bool HasExited() {
        if (_exitStatus) {
            return true;
        }
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _exitStatus = status;
            return true;
        }
        return false;
    }

    std::string _runName;
    pid_t _pid = -1;
    std::optional<int> _exitStatus;
};

// The X window id of a top-level window, its size and its place on the screen.
struct TopWindow {
    std::string id;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

std::optional<TopWindow> FindTopWindow(const std::string& name) {
    std::istringstream tree(RunCommand("xwininfo -root -tree"));
    std::string line;
    const std::string quoted = "\"" + name + "\": (";
    while (std::getline(tree, line)) {
        const auto title = line.find(quoted);
        if (title == std::string::npos) {
            continue;
        }
        TopWindow window;
        std::istringstream fields(line);
        fields >> window.id;
        // "...)  WxH+rx+ry  +x+y": the size, then the place relative to the parent and on the screen.
        const auto geometry = line.find(")  ", title);
        const auto screen = line.rfind("  +");
        if (geometry != std::string::npos &&
            std::sscanf(line.c_str() + geometry + 3, "%dx%d", &window.width, &window.height) == 2) {
            if (screen != std::string::npos) {
                std::sscanf(line.c_str() + screen + 2, "%d%d", &window.x, &window.y);
            }
            return window;
        }
    }
    return std::nullopt;
}

std::optional<TopWindow> FindFrame() { return FindTopWindow("Cadenzia"); }

std::pair<int, int> ScreenSize() {
    const std::string info = RunCommand("xwininfo -root");
    int width = 0, height = 0;
    const auto w = info.find("Width: ");
    const auto h = info.find("Height: ");
    if (w != std::string::npos && h != std::string::npos) {
        width = std::stoi(info.substr(w + 7));
        height = std::stoi(info.substr(h + 8));
    }
    return {width, height};
}

// Turf and the ground around the field are textured greens.
bool IsGreen(const wxImage& image, int x, int y) {
    const int g = image.GetGreen(x, y);
    return g > image.GetRed(x, y) + 10 && g > image.GetBlue(x, y) + 10;
}

bool IsWhite(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
}

// What the next start reads from the settings file in the test's home.
bool SettingsSayClosedProperly() {
    GlobalSettings::DeleteInstance();
    const bool closed = GlobalSettings::Instance()->GetAdministrationSettings()->IsClosedProperly();
    GlobalSettings::DeleteInstance();
    return closed;
}

}  // namespace

// An X server of the test's own, so that no window of another test overlaps
// the program's or shares its title. The program and the X tools use it.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                      "1600x900x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&_pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        close(fds[1]);
        std::string number;
        char c;
        while (_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            if (const char* old = std::getenv("DISPLAY")) {
                _previous = old;
            }
            setenv("DISPLAY", (":" + number).c_str(), 1);
        }
    }
    ~PrivateDisplay() {
        if (_previous) {
            setenv("DISPLAY", _previous->c_str(), 1);
        }
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    bool Ready() const { return _previous.has_value(); }

private:
    pid_t _pid = -1;
    std::optional<std::string> _previous;
};

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        _display = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE(_display->Ready()) << "cannot start a private X server";
    }
    void TearDown() override { _display.reset(); }

    std::unique_ptr<PrivateDisplay> _display;
};

TEST_F(ProgramStart, ShowsTheMaximisedFrameDrawingTheFieldAndShutsDownOnSigterm) {
    ProgramRun run("cadenzia");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForLog("GL_Window::display first frame drawn")) << ReadWholeFile(ProgramRun::LogPath(1));

    const auto frame = FindFrame();
    ASSERT_TRUE(frame.has_value());
    const auto [screenWidth, screenHeight] = ScreenSize();
    EXPECT_EQ(frame->width, screenWidth);
    EXPECT_EQ(frame->height, screenHeight);

    // The start-up wizard opens over the middle of the frame. Once it is there, the
    // field is looked at beside it, so that the picture does not depend on which
    // came first.
    std::optional<TopWindow> wizard;
    ASSERT_TRUE(run.WaitUntil([&wizard] { return (wizard = FindTopWindow("New Drill Wizard")).has_value(); }));
    const fs::path shot = fs::path(cdz::test::CurrentHome()) / "frame.png";
    // The 2D view is centred on the field: turf and its lines right of the wizard, the ground around the field.
    // The wizard may still be taking its place over the frame when it first shows, and the canvas
    // redrawing for the frame's last layout: the place and the picture are taken again until the
    // picture holds all three, for a few seconds at most.
    bool turf = false;
    bool whiteLine = false;
    bool ground = false;
    const bool drawn = run.WaitUntil(
        [&] {
            wizard = FindTopWindow("New Drill Wizard");
            if (!wizard) {
                return false;
            }
            const int wizardRight = wizard->x - frame->x + wizard->width;
            RunCommand("import -window " + frame->id + " " + shot.string());
            wxImage image;
            if (!image.LoadFile(shot.string(), wxBITMAP_TYPE_PNG) || wizardRight + 200 >= image.GetWidth()) {
                return false;
            }
            const int cy = image.GetHeight() / 2;
            turf = whiteLine = false;
            for (int x = wizardRight + 5; x < wizardRight + 200; ++x) {
                turf = turf || IsGreen(image, x, cy + 20);
                whiteLine = whiteLine || IsWhite(image, x, cy + 20);
            }
            // The menu, the bars and the panes frame the canvas; its right edge shows the ground.
            ground = IsGreen(image, image.GetWidth() - 10, image.GetHeight() / 3);
            return turf && whiteLine && ground;
        },
        10s);
    EXPECT_TRUE(drawn) << "the field beside the wizard, as last seen in " << shot << " (CDZ_KEEP_TEST_HOME keeps it)";
    EXPECT_TRUE(turf) << "turf expected beside the wizard";
    EXPECT_TRUE(whiteLine) << "a yard line expected beside the wizard";
    EXPECT_TRUE(ground) << "ground expected beside the field";

    const auto status = run.Stop(SIGTERM);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

    const std::string log = ReadWholeFile(ProgramRun::LogPath(1));
    for (const char* line :
         {"Starting Cadenzia Logging...", "Cadenzia Version: 2.0.02", "Warning: Cadenzia Warning Test.",
          "Error: Cadenzia Error Test.", "Cadenzia Log Status Test.", "DrillFrame::OnInit: start", "Gui::~Gui()",
          "Shutdown completed successfully"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(log.find("Cadenzia Log Debug Test."), std::string::npos);
    EXPECT_LT(log.find("Starting Cadenzia Logging..."), log.find("Cadenzia Log Status Test."));
}

TEST_F(ProgramStart, FiveStartsKeepTheFourNewestLogs) {
    for (int n = 1; n <= 5; ++n) {
        ProgramRun run("cadenzia-run-" + std::to_string(n));
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForLog("DrillFrame::OnInit: start")) << "run " << n;
        ASSERT_TRUE(run.Stop(SIGTERM).has_value()) << "run " << n;
    }
    for (int number = 1; number <= 4; ++number) {
        const std::string log = ReadWholeFile(ProgramRun::LogPath(number));
        EXPECT_NE(log.find("AppName=cadenzia-run-" + std::to_string(6 - number)), std::string::npos)
            << "log " << number;
        EXPECT_NE(log.find("Shutdown completed successfully"), std::string::npos) << "log " << number;
    }
    EXPECT_FALSE(fs::exists(ProgramRun::LogPath(5)));
}

// A named pipe where this run's log goes held the start for ever at the log's open.
TEST_F(ProgramStart, APipeHoldingTheLogsNameIsMovedAsideAndTheRunLogsToAFile) {
    const fs::path log = ProgramRun::LogPath(1);
    fs::create_directories(log.parent_path());
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    ProgramRun run("cadenzia-piped-log");
    ASSERT_TRUE(run.Started());
    // Read only once it is a file: reading the pipe would wait as the start did.
    EXPECT_TRUE(run.WaitUntil(
        [&] { return fs::is_regular_file(fs::symlink_status(log)) && run.LogHolds("DrillFrame::OnInit: start"); }));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(log.string() + ".aside")));
    ASSERT_TRUE(run.Stop(SIGTERM).has_value());
}

TEST_F(ProgramStart, AKilledRunMakesTheNextStartTakeTheUncleanExitPath) {
    {
        ProgramRun first("cadenzia-killed");
        ASSERT_TRUE(first.WaitForLog("Cadenzia closed properly last time"));
        // The run clears the flag in the settings file only after that line; killed before
        // the write, it would leave the next start a clean exit to find.
        ASSERT_TRUE(first.WaitUntil([] { return !SettingsSayClosedProperly(); }));
        ASSERT_TRUE(first.Stop(SIGKILL).has_value());
    }
    {
        // The question is put only where a log server could take the log.
        const fs::path data(cdz::misc::GetUserDataDir(false).utf8_string());
        fs::create_directories(data);
        const cdz::test::RefusedPort refused;
        std::ofstream(data / "WebServices.ini") << "LogHost=" << refused.Host() << "\n";
        ProgramRun second("cadenzia-after-kill");
        ASSERT_TRUE(second.WaitForLog("DrillFrame::OnInit: start"));
        // The question about the log is open; the session's end closes it and the program.
        ASSERT_TRUE(second.WaitForLog("Cadenzia didn't close properly last time! Asking to send log"))
            << ReadWholeFile(ProgramRun::LogPath(1));
        const std::string log = ReadWholeFile(ProgramRun::LogPath(1));
        EXPECT_EQ(log.find("Cadenzia closed properly last time"), std::string::npos);
        ASSERT_TRUE(second.Stop(SIGTERM).has_value());
        EXPECT_TRUE(second.LogHolds("Shutdown completed successfully"));
    }
    ProgramRun third("cadenzia-after-clean-exit");
    EXPECT_TRUE(third.WaitForLog("DrillFrame::OnInit: Cadenzia closed properly last time"));
    ASSERT_TRUE(third.Stop(SIGTERM).has_value());
}

TEST_F(ProgramStart, TwoInstancesKeepApartAutosaveFiles) {
    const fs::path drills = fs::path(cdz::test::CurrentHome()) / "Documents" / "Cadenzia" / "Drills";
    const fs::path shared = drills / "__autoSave.tmp";
    ProgramRun first("cadenzia-first");
    ASSERT_TRUE(first.WaitForLog("DrillFrame::OnInit autosave file " + shared.string() + "\n"));
    std::ofstream(shared) << "autosaved drill of the first instance";

    ProgramRun second("cadenzia-second");
    const fs::path own = drills / ("__autoSave_" + std::to_string(second.Pid()) + ".tmp");
    ASSERT_TRUE(second.WaitForLog("DrillFrame::OnInit autosave file " + own.string() + "\n"));
    // The second instance treats the start as clean: it does not offer the first one's log.
    EXPECT_TRUE(second.LogHolds("Cadenzia closed properly last time"));
    std::ofstream(own) << "autosaved drill of the second instance";

    ASSERT_TRUE(second.Stop(SIGTERM).has_value());
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(shared)) << "the second instance's shutdown removed the first one's autosave file";
    ASSERT_TRUE(first.Stop(SIGTERM).has_value());
    EXPECT_FALSE(fs::exists(shared));
}
