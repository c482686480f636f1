#pragma once

#include <wx/string.h>

#include <vector>

class wxInputStream;

// What a uniform archive (.uniform) holds, checked before anything of it is
// written: every entry below "Uniforms/<model>/", none named like the program's
// own files, longer or deeper than the program's files or holding another
// uniform archive, and its uniform file readable,
// every line "key = value", naming its asset folder inside its own folder. The
// import of a uniform archive and of one inside an exchange archive both check
// through here.
class UniformArchiveContents {
public:
    // Reads the archive's names and its uniform file from the stream; false, with
    // reason in words for the user, when the archive is refused.
    bool Read(wxInputStream& archive, wxString& reason);

    // Every file entry, named with "/".
    const std::vector<wxString>& GetNames() const { return _names; }
    // The uniform file's entry ("Uniforms/<model>/<stem>.uni"), empty when it holds none.
    const wxString& GetUniformEntry() const { return _uniformEntry; }
    // The material files the uniform file names that the archive lacks.
    const std::vector<wxString>& GetMissingMaterials() const { return _missingMaterials; }

    // An entry name with "/" only, a doubled separator counting once.
    static wxString EntryName(wxString name);
    // Whether a name from a uniform's files stays inside the folder it is read from.
    static bool IsPlainRelative(const wxString& name);

private:
    bool prv_CheckUniformFile(const std::string& text, wxString& reason);

    std::vector<wxString> _names;
    wxString _uniformEntry;
    std::vector<wxString> _missingMaterials;
};
