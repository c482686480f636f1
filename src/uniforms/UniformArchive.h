#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

class wxWindow;

// The .uniform archive: a zip of a uniform's .uni file and its asset folder
// under the paths they have below the program's documents folder
// ("Uniforms/<model>/<stem>.uni", "Uniforms/<model>/<stem>/..."), so that
// unpacking it there recreates the uniform.
class UniformArchive {
public:
    enum class Overwrite { Yes, YesToAll, No };
    // Asked once per import, with the full path of a file the import would replace.
    using OverwriteQuestion = std::function<Overwrite(const wxString& existingPath)>;

    // Unpacks the archive below documentsDir. Before anything is written the
    // whole archive is checked: it must be a zip whose entries all lie below
    // "Uniforms/<model>/" and whose uniform file reads; otherwise nothing is
    // written, false is returned and reason says why in words for the user.
    // When files would be replaced and ask is set, question decides once: No
    // writes nothing. uniFile gets the unpacked uniform file (empty when the
    // archive holds none); warnings name what the uniform lacks.
    static bool Import(const wxString& archive, const wxString& documentsDir, bool ask,
                       const OverwriteQuestion& question, wxString& uniFile, wxString* reason = nullptr,
                       std::vector<wxString>* warnings = nullptr);

    // The overwrite dialog of an import, through the prompt service.
    static Overwrite AskOverwrite(wxWindow* parent, const wxString& existingPath);
};
