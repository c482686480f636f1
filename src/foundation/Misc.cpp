#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <optional>

namespace cdz::misc {
namespace {
std::optional<wxString>& RememberedCdzDocumentsDir() {
    static std::optional<wxString> dir;
    return dir;
}

wxString WithSeparator(const wxString& path, bool withSeparator) {
    if (!withSeparator || path.EndsWith(wxFILE_SEP_PATH)) {
        return path;
    }
    return path + wxFILE_SEP_PATH;
}
}  // namespace

wxString GetDocumentsDir(bool withSeparator) {
    // The toolkit gives the XDG Documents folder, or the bare home when none is
    // configured; documents then go to ~/Documents as on every desktop.
    wxFileName dir = wxFileName::DirName(wxStandardPaths::Get().GetDocumentsDir());
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    if (dir.SameAs(wxFileName::DirName(wxFileName::GetHomeDir()))) {
        dir.AppendDir("Documents");
    }
    return WithSeparator(dir.GetPath(wxPATH_GET_VOLUME), withSeparator);
}

wxString GetCdzDocumentsDir(bool withSeparator) {
    auto& remembered = RememberedCdzDocumentsDir();
    if (remembered) {
        return WithSeparator(*remembered, withSeparator);
    }
    wxFileName dir = wxFileName::DirName(GetDocumentsDir(true));
    dir.AppendDir("Cadenzia");
    if (!dir.DirExists() && !dir.Mkdir(0777, wxPATH_MKDIR_FULL)) {
        wxLogWarning("cdz::misc::GetCdzDocumentsDir: Making directory %s failed.", dir.GetFullPath());
        return GetDocumentsDir(withSeparator);
    }
    remembered = dir.GetPath(wxPATH_GET_VOLUME);
    return WithSeparator(*remembered, withSeparator);
}

void ForgetCdzDocumentsDir() { RememberedCdzDocumentsDir().reset(); }

wxString GetDocumentsSubDir(const wxString& name, bool withSeparator) {
    return WithSeparator(GetCdzDocumentsDir(true) + name, withSeparator);
}

wxString GetCanvasesDir(bool withSeparator) { return GetDocumentsSubDir("Canvases", withSeparator); }
wxString GetDrillsDir(bool withSeparator) { return GetDocumentsSubDir("Drills", withSeparator); }
wxString GetFlagsDir(bool withSeparator) { return GetDocumentsSubDir("Flags", withSeparator); }
wxString GetFormsDir(bool withSeparator) { return GetDocumentsSubDir("Forms", withSeparator); }
wxString GetDrumsDir(bool withSeparator) { return GetDocumentsSubDir("Drums", withSeparator); }
wxString GetMusicDir(bool withSeparator) { return GetDocumentsSubDir("Music", withSeparator); }
wxString GetPerformerMarkersDir(bool withSeparator) { return GetDocumentsSubDir("PerformerMarkers", withSeparator); }
wxString GetPropsDir(bool withSeparator) { return GetDocumentsSubDir("Props", withSeparator); }
wxString GetUniformsDir(bool withSeparator) { return GetDocumentsSubDir("Uniforms", withSeparator); }

wxString GetAutoSavePath() { return GetDrillsDir(true) + "__autoSave.tmp"; }

wxString GetUserDataDir(bool withSeparator) {
    // XDG data home with the program's name, independent of the running
    // executable's name (tests run under other names).
    wxString dataHome;
    if (!wxGetEnv("XDG_DATA_HOME", &dataHome) || dataHome.empty()) {
        dataHome = wxFileName::GetHomeDir() + "/.local/share";
    }
    return WithSeparator(dataHome + "/Cadenzia", withSeparator);
}

wxString GetResourcesDir(bool withSeparator) {
    return WithSeparator(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_VOLUME),
                         withSeparator);
}

}  // namespace cdz::misc
