#pragma once

#include <wx/log.h>

#include <iosfwd>

// The program's log target: every message that passes the log level goes, one
// line each, to the stream of the log file.
class CadenziaLog : public wxLogStream {
public:
    explicit CadenziaLog(std::ostream* stream);

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override;
};
