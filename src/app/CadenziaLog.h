#pragma once

#include <wx/log.h>

#include <cstdint>
#include <functional>
#include <iosfwd>

// The program's log target: every message that passes the log level goes, one
// line each, to the stream of the log file. A file that reaches its size limit is
// followed by the next one that the owner opens, so no log fills the disk.
class CadenziaLog : public wxLogStream {
public:
    // Opens the next log file and returns its stream, or null when none can be opened
    // (then nothing more is written).
    using NextFile = std::function<std::ostream*()>;

    // The size of one log file: ordinary runs stay well below it.
    static constexpr std::uintmax_t kFileLimit = 2 * 1024 * 1024;

    explicit CadenziaLog(std::ostream* stream, std::uintmax_t limit = 0, NextFile next = {});

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override;

private:
    std::uintmax_t _limit = 0;
    std::uintmax_t _written = 0;
    NextFile _next;
    bool _opening = false;
};
