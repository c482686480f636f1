#include "foundation/AdministrationSettings.h"

#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>

wxString AdministrationSettings::GetRecentDrill(unsigned int index) const {
    if (index >= _recentDrills.size()) {
        return wxString();
    }
    return _recentDrills[_recentDrills.size() - 1 - index];
}

wxString AdministrationSettings::GetLatestExistingDrill() const {
    for (unsigned int i = 0; i < _recentDrills.size(); ++i) {
        const wxString path = GetRecentDrill(i);
        if (wxFileExists(path)) {
            return path;
        }
    }
    return wxString();
}

void AdministrationSettings::SetLastOpenedDrill(wxString path) {
    if (path == cdz::misc::GetAutoSavePath()) {
        wxLogStatus("AdministrationSettings::SetLastOpenedDrill: Attempting to set autoSave");
        return;
    }
    auto found = std::find(_recentDrills.begin(), _recentDrills.end(), path);
    if (found != _recentDrills.end()) {
        _recentDrills.erase(found);
    }
    _recentDrills.push_back(path);
    if (_recentDrills.size() > kMaxRecentDrills) {
        _recentDrills.erase(_recentDrills.begin());
    }
}

wxString AdministrationSettings::BuildLogFileName(int number) { return wxString::Format("CadenziaLog_%d.log", number); }

namespace {
// The log numbers run 1 to 4, then 1 again.
uint16_t NextLogNumber(uint16_t number) { return number >= 4 ? 1 : static_cast<uint16_t>(number + 1); }
}  // namespace

wxString AdministrationSettings::GetLogFileName(bool advance) {
    if (advance) {
        _logNumber = NextLogNumber(_logNumber);
    }
    return BuildLogFileName(_logNumber);
}

wxString AdministrationSettings::PeekNextOlderLogFilePath() const {
    return cdz::misc::GetCdzDocumentsDir(true) + BuildLogFileName(NextLogNumber(_logNumber));
}

wxString AdministrationSettings::GetLogFilePath(bool rotate) {
    const wxString dir = cdz::misc::GetCdzDocumentsDir(true);
    if (rotate) {
        wxString target = dir + BuildLogFileName(4);
        for (int n = 3; n >= 1; --n) {
            const wxString source = dir + BuildLogFileName(n);
            if (wxFileExists(source)) {
                wxRenameFile(source, target, true);
            }
            target = source;
        }
    }
    return dir + BuildLogFileName(1);
}

wxString AdministrationSettings::GetNextOlderLogFilePath() {
    return cdz::misc::GetCdzDocumentsDir(true) + GetLogFileName(true);
}
