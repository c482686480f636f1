#pragma once

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <map>
#include <string>

// Files of the uniform tests, read and written as bytes.
namespace cdz::test {

inline std::string ReadBytes(const wxString& path) {
    wxFFile file(path, "rb");
    std::string bytes;
    if (file.IsOpened()) {
        bytes.resize(file.Length());
        file.Read(bytes.data(), bytes.size());
    }
    return bytes;
}

// Makes the file's folder when it is missing.
inline void WriteBytes(const wxString& path, const std::string& bytes) {
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
}

// Every file below folder (by its path below it) with its bytes.
inline std::map<wxString, std::string> Snapshot(const wxString& folder) {
    std::map<wxString, std::string> files;
    wxArrayString names;
    if (wxDirExists(folder)) {
        wxDir::GetAllFiles(folder, &names);
    }
    for (const wxString& name : names) {
        files[name.Mid(folder.length())] = ReadBytes(name);
    }
    return files;
}

}  // namespace cdz::test
