#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

namespace cdz::test {

// Collects the log lines written while it lives.
class LogCapture : public wxLog {
public:
    LogCapture() { _previous = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(_previous); }

    bool Contains(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { lines.push_back(msg.utf8_string()); }

private:
    wxLog* _previous;
};

}  // namespace cdz::test
