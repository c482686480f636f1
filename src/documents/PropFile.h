#pragma once

#include <wx/string.h>

#include <memory>

class PropBase;

// The prop file (.prp): a text archive whose root is one pointer to a prop.
class PropFile {
public:
    // The old file survives a failed write.
    static bool Write(const PropBase& prop, const wxString& path, wxString& error);
    // Null, with error saying why, unless the whole file was read.
    static std::unique_ptr<PropBase> Read(const wxString& path, wxString& error);
};
