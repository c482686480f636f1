#pragma once

#include <wx/string.h>

#include <string>

// One entry of an ensemble file (stand-in: the fields a performer takes from it).
class PerformerMetadata {
public:
    wxString name;
    std::string tag;
    wxString instrument;
    wxString chair;
    wxString marker;
};
