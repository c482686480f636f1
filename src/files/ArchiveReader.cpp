#include "files/ArchiveReader.h"

#include "files/ArchiveNumbers.h"
#include "files/CheckedTextIArchive.h"
#include "foundation/DrillListener.h"
#include "foundation/FieldView.h"
#include "foundation/Painter.h"
#include "foundation/PromptService.h"
#include "foundation/ToolHandOver.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace cdz::files {

namespace {

constexpr auto kProbeTimeout = std::chrono::seconds(30);

using Reader = std::function<void(cdz::files::CheckedTextIArchive&)>;
using Rewriter = std::function<void(cdz::files::TextOArchive&)>;

bool prv_ReadStream(std::istream& in, const Reader& read, wxString& error, long& code) {
    code = -1;
    try {
        CheckedTextIArchive archive(in);
        read(archive);
        return true;
    } catch (const boost::archive::archive_exception& e) {
        code = e.code;
        error = wxString::FromUTF8(e.what());
    } catch (const std::bad_alloc&) {
        error = "the file asks for more memory than a drill can need";
    } catch (const std::exception& e) {
        error = wxString::FromUTF8(e.what());
    }
    return false;
}

bool prv_Read(const wxString& path, const Reader& read, wxString& error, long& code) {
    code = -1;
    std::vector<char> buffer(1 << 20);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    in.open(std::string(path.fn_str()), std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return false;
    }
    return prv_ReadStream(in, read, error, code);
}

void prv_WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// The private memory this process holds now, in bytes (0 when unknown).
rlim_t prv_DataInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmData:", 0) == 0) {
            return static_cast<rlim_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
        }
    }
    return 0;
}

// A damaged length or count in a file can ask for gigabytes, which the read
// would fill before it found the file short: the child may take only so much
// more than it holds, and a larger request fails as a refused file.
void prv_LimitChildMemory(const wxString& path) {
    const rlim_t inUse = prv_DataInUse();
    const wxULongLong size = wxFileName::GetSize(path);
    const rlim_t fileSize = size == wxInvalidSize ? 0 : static_cast<rlim_t>(size.GetValue());
    const rlim_t budget = std::max<rlim_t>(rlim_t(1) << 30, fileSize * 64);
    rlimit limit{};
    if (inUse == 0 || getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_max <= inUse + budget) {
        return;
    }
    limit.rlim_cur = inUse + budget;
    setrlimit(RLIMIT_DATA, &limit);
}

// The child reads with the window side unplugged, so that nothing it does
// reaches the parent's windows or display connection.
[[noreturn]] void prv_ReadInChild(const wxString& path, const Reader& read, const Rewriter& rewrite, int report) {
    prv_LimitChildMemory(path);
    wxLog::EnableLogging(false);
    DrillListener::RemoveAll();
    FieldView::Set(nullptr);
    Painter::Set(nullptr);
    ToolHandOver::Set(nullptr);
    PerformerModels::Set(nullptr);
    PromptService::Set(std::make_unique<PromptService>());
    DrillSetListSingleton::GetInstance()->SetTimeline(nullptr);
    PerformerListSingleton::GetInstance()->SetTimeline(nullptr);
    wxString error;
    long code = 0;
    if (prv_Read(path, read, error, code)) {
        if (rewrite) {
            std::ostringstream text;
            ArchiveNumbers::Imbue(text);
            try {
                cdz::files::TextOArchive archive(text);
                rewrite(archive);
            } catch (const std::exception&) {
                _exit(2);
            }
            prv_WriteAll(report, text.str());
        }
        _exit(0);
    }
    // A read that failed midway may leave half-built objects behind: the parent
    // takes the reason from here and never reads such a file itself.
    prv_WriteAll(report, std::to_string(code) + "\n" + std::string(error.utf8_str()));
    _exit(1);
}

// False when the child could not read the file whole, or did not come back.
// What the child wrote (its reason, or the document written anew) lands in text.
bool prv_Probe(const wxString& path, const Reader& read, const Rewriter& rewrite, wxString& error, long& code,
               std::string& text, bool& probed) {
    probed = false;
    int report[2];
    const pid_t child = ::pipe(report) == 0 ? fork() : -1;
    if (child < 0) {
        // No child to spare: read without the probe rather than refuse every file.
        wxLogWarning("cdz::files::ReadArchiveFile cannot probe '%s' in a child process", path);
        return true;
    }
    if (child == 0) {
        ::close(report[0]);
        prv_ReadInChild(path, read, rewrite, report[1]);
    }
    ::close(report[1]);
    probed = true;
    // Drained while the child runs, so that a long text never blocks it.
    ::fcntl(report[0], F_SETFL, ::fcntl(report[0], F_GETFL) | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    int status = 0;
    pid_t done = 0;
    char buffer[65536];
    auto drain = [&] {
        bool any = false;
        ssize_t n = 0;
        while ((n = ::read(report[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
            any = true;
        }
        return any;
    };
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        if (!drain()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (done != 0) {
        drain();
    }
    ::close(report[0]);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        error = "the file could not be read in reasonable time";
        return false;
    }
    if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 1) {
        const size_t line = text.find('\n');
        code = line == std::string::npos ? -1 : std::atol(text.substr(0, line).c_str());
        error = wxString::FromUTF8(line == std::string::npos ? text : text.substr(line + 1));
        return false;
    }
    if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the file is damaged: reading it failed";
        wxLogError("cdz::files::ReadArchiveFile reading '%s' brought the probe down (status %d)", path, status);
        return false;
    }
    return true;
}

}  // namespace

bool ReadArchiveFile(const wxString& path, const std::function<void(cdz::files::CheckedTextIArchive&)>& read,
                     wxString& error, long& code, bool probe,
                     const std::function<void(cdz::files::TextOArchive&)>& rewrite) {
    code = -1;
    if (!probe) {
        return prv_Read(path, read, error, code);
    }
    std::string text;
    bool probed = false;
    if (!prv_Probe(path, read, rewrite, error, code, text, probed)) {
        return false;
    }
    if (probed && rewrite) {
        std::istringstream in(text);
        return prv_ReadStream(in, read, error, code);
    }
    return prv_Read(path, read, error, code);
}

}  // namespace cdz::files
