#pragma once

#include <wx/string.h>

class wxFileName;

// Where the program's files live, and the file helpers several parts share.
namespace cdz::misc {

wxString GetDocumentsDir(bool withSeparator);
// The program's own folder inside Documents; made on first use and remembered.
wxString GetCdzDocumentsDir(bool withSeparator);
wxString GetDocumentsSubDir(const wxString& name, bool withSeparator);
wxString GetCanvasesDir(bool withSeparator);
wxString GetDrillsDir(bool withSeparator);
wxString GetFlagsDir(bool withSeparator);
wxString GetFormsDir(bool withSeparator);
wxString GetDrumsDir(bool withSeparator);
wxString GetMusicDir(bool withSeparator);
wxString GetPerformerMarkersDir(bool withSeparator);
wxString GetPropsDir(bool withSeparator);
wxString GetUniformsDir(bool withSeparator);
wxString GetAutoSavePath();
// Per-user application data (the settings file lives here).
wxString GetUserDataDir(bool withSeparator);
// The program's own folder: bitmaps, data, Fonts, Translations and Uniforms lie below it.
wxString GetResourcesDir(bool withSeparator);

// Forgets the remembered documents folder (tests that change the home folder).
void ForgetCdzDocumentsDir();

}  // namespace cdz::misc
