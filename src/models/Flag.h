#pragma once

#include <wx/string.h>

// One flag of the library (stand-in: its name and its .flag file, which is
// taken as loaded once found; the materials and textures are not read yet).
class Flag {
public:
    Flag(const wxString& name, const wxString& fileName) : _name(name), _fileName(fileName) {}

    const wxString& GetName() const { return _name; }
    // The full path of its .flag file.
    const wxString& GetFileName() const { return _fileName; }
    bool IsLoaded() const { return !_fileName.empty(); }

private:
    wxString _name;
    wxString _fileName;
};
