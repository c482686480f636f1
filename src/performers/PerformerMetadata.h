#pragma once

#include "foundation/JsonValue.h"

#include <wx/string.h>

// One performer of an ensemble file: who it is, what it plays, its chair and marker.
class PerformerMetadata {
public:
    PerformerMetadata() = default;
    // From one element of the file's "performers" array; missing or null members stay empty.
    explicit PerformerMetadata(const JsonValue& performer);

    // The seven fields, one line each, at debug level.
    void Log() const;

    wxString type;
    wxString id;
    wxString name;
    wxString tag;
    wxString instrument;
    wxString chair;
    // The marker image's name, without its ".png".
    wxString marker;
};
