#pragma once

#include <wx/string.h>

#include <vector>

class wxInputStream;

// What a uniform archive (.uniform) holds, checked before anything of it is
// written: every entry below "Uniforms/<model>/", none named like the program's
// own files, longer or deeper than the program's files or holding another
// uniform archive, and every uniform file (.uni) readable, every line
// "key = value", naming its asset folder inside its own folder. The import of
// a uniform archive, of one inside an exchange archive and of an exchange
// archive's own uniform files all check through here.
class UniformArchiveContents {
public:
    // UniformArchive: the archive is a uniform archive, laid out as above.
    // AnyArchive: an archive of any layout (an exchange archive), of which
    // only the uniform files are checked.
    enum class Layout { UniformArchive, AnyArchive };

    // Reads the archive's names and its uniform files from the stream; false, with
    // reason in words for the user, when the archive is refused.
    bool Read(wxInputStream& archive, wxString& reason, Layout layout = Layout::UniformArchive);

    // Every file entry, named with "/".
    const std::vector<wxString>& GetNames() const { return _names; }
    // The first uniform file's entry ("Uniforms/<model>/<stem>.uni"), empty when it holds none.
    const wxString& GetUniformEntry() const { return _uniformEntry; }
    // The material files the uniform files name that the archive lacks.
    const std::vector<wxString>& GetMissingMaterials() const { return _missingMaterials; }

    // An entry name with "/" only, a doubled separator counting once.
    static wxString EntryName(wxString name);
    // Whether a name from a uniform's files stays inside the folder it is read from.
    static bool IsPlainRelative(const wxString& name);

private:
    // Checks the uniform file of the entry; folder and materials get what it names.
    bool prv_CheckUniformFile(const wxString& entry, const std::string& text, wxString& folder,
                              std::vector<wxString>& materials, wxString& reason);

    std::vector<wxString> _names;
    wxString _uniformEntry;
    std::vector<wxString> _missingMaterials;
};
