/*
 * Swaps itself in as the active wxLog target for its lifetime and stores each record for tests to
 * search. Nested captures must end in reverse order, as each one puts back the target it found.
 */
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

// Collects the log lines written while it lives (status and debug included).
class CapturedLog : public wxLog {
public:
    struct Line {
        wxLogLevel level;
        wxString text;
    };

    CapturedLog() : _previous(wxLog::SetActiveTarget(this)), _previousLevel(wxLog::GetLogLevel()) {
        wxLog::SetLogLevel(wxLOG_Max);
        wxLog::SetVerbose(true);
    }
    // Restores the target first, so later messages no longer reach this object.
    ~CapturedLog() override {
        wxLog::SetActiveTarget(_previous);
        wxLog::SetLogLevel(_previousLevel);
    }

    int Count(wxLogLevel level) const {
        int n = 0;
        for (const Line& line : _lines) n += line.level == level ? 1 : 0;
        return n;
    }
    bool Contains(const wxString& part) const {
        for (const Line& line : _lines) {
            if (line.text.Contains(part))
                return true;
        }
        return false;
    }

protected:
    // Overrides the whole record step, so the text is stored without a timestamp and is not passed
    // on.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        _lines.push_back({level, msg});
    }

private:
    wxLog* _previous;
    wxLogLevel _previousLevel;
    std::vector<Line> _lines;
};
