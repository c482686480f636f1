#include "files/ArchiveReader.h"

#include "foundation/DrillListener.h"
#include "foundation/FieldView.h"
#include "foundation/Painter.h"
#include "foundation/PromptService.h"
#include "foundation/ToolHandOver.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/log.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <new>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace cdz::files {

namespace {

constexpr auto kProbeTimeout = std::chrono::seconds(30);

bool prv_Read(const wxString& path, const std::function<void(boost::archive::text_iarchive&)>& read, wxString& error,
              long& code) {
    code = -1;
    std::vector<char> buffer(1 << 20);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    in.open(std::string(path.fn_str()), std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return false;
    }
    try {
        boost::archive::text_iarchive archive(in);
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

// The child reads with the window side unplugged, so that nothing it does
// reaches the parent's windows or display connection.
[[noreturn]] void prv_ReadInChild(const wxString& path, const std::function<void(boost::archive::text_iarchive&)>& read,
                                  int report) {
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
        _exit(0);
    }
    // A read that failed midway may leave half-built objects behind: the parent
    // takes the reason from here and never reads such a file itself.
    const std::string text = std::to_string(code) + "\n" + std::string(error.utf8_str());
    [[maybe_unused]] const ssize_t written = ::write(report, text.data(), text.size());
    _exit(1);
}

// False when the child could not read the file whole, or did not come back.
bool prv_Probe(const wxString& path, const std::function<void(boost::archive::text_iarchive&)>& read, wxString& error,
               long& code) {
    int report[2];
    const pid_t child = ::pipe(report) == 0 ? fork() : -1;
    if (child < 0) {
        // No child to spare: read without the probe rather than refuse every file.
        wxLogWarning("cdz::files::ReadArchiveFile cannot probe '%s' in a child process", path);
        return true;
    }
    if (child == 0) {
        ::close(report[0]);
        prv_ReadInChild(path, read, report[1]);
    }
    ::close(report[1]);
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string reason;
    char buffer[512];
    ssize_t n = 0;
    if (done != 0) {
        while ((n = ::read(report[0], buffer, sizeof buffer)) > 0) reason.append(buffer, static_cast<size_t>(n));
    }
    ::close(report[0]);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        error = "the file could not be read in reasonable time";
        return false;
    }
    if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 1) {
        const size_t line = reason.find('\n');
        code = line == std::string::npos ? -1 : std::atol(reason.substr(0, line).c_str());
        error = wxString::FromUTF8(line == std::string::npos ? reason : reason.substr(line + 1));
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

bool ReadArchiveFile(const wxString& path, const std::function<void(boost::archive::text_iarchive&)>& read,
                     wxString& error, long& code, bool probe) {
    code = -1;
    if (probe && !prv_Probe(path, read, error, code)) {
        return false;
    }
    return prv_Read(path, read, error, code);
}

}  // namespace cdz::files
