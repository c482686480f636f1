/*
 * Takes the place of the active wxLog target from construction to destruction, with level and
 * verbosity raised, and keeps what is logged with its level in two parallel vectors that the
 * queries search. The earlier target, level and verbosity are put back at the end, so captures
 * that nest must end in reverse order.
 */
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

namespace cdz::test {

// Collects the log lines written while it lives (status, verbose and debug included).
class LogCapture : public wxLog {
public:
    LogCapture() : _previous(wxLog::SetActiveTarget(this)), _previousLevel(wxLog::GetLogLevel()) {
        _previousVerbose = wxLog::GetVerbose();
        wxLog::SetLogLevel(wxLOG_Max);
        wxLog::SetVerbose(true);
    }
    ~LogCapture() override {
        wxLog::SetActiveTarget(_previous);
        wxLog::SetLogLevel(_previousLevel);
        wxLog::SetVerbose(_previousVerbose);
    }

    bool Contains(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    int Count(wxLogLevel level) const {
        int n = 0;
        for (wxLogLevel each : _levels) n += each == level ? 1 : 0;
        return n;
    }
    // The lines logged at a level, one a line, for a failure's message.
    std::string Lines(wxLogLevel level) const {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            if (_levels[i] == level)
                text += "[" + lines[i] + "]\n";
        return text;
    }
    std::vector<std::string> lines;

protected:
    // Both vectors must grow together, since Lines pairs lines[i] with _levels[i]; a test that
    // edits the public lines would break that.
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override {
        lines.push_back(msg.utf8_string());
        _levels.push_back(level);
    }

private:
    wxLog* _previous;
    wxLogLevel _previousLevel;
    bool _previousVerbose = false;
    std::vector<wxLogLevel> _levels;
};

}  // namespace cdz::test
