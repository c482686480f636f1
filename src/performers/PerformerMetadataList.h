#pragma once

#include "foundation/JsonValue.h"
#include "performers/PerformerMetadata.h"

#include <wx/string.h>

#include <map>
#include <vector>

// The performers of an ensemble file by instrument, musicians and guard apart,
// each instrument's performers in file order.
class PerformerMetadataList {
public:
    using GroupMap = std::map<wxString, std::vector<PerformerMetadata>>;

    // Adds the musicians and guard members of the file's root object to what the list holds.
    void Parse(const JsonValue& root);
    GroupMap& GetGroupMap(bool musicians) { return musicians ? _musicians : _guard; }
    // The musicians of that instrument, else its guard members; null when neither has it.
    std::vector<PerformerMetadata>* GetForInstrument(const wxString& instrument);
    void Log() const;

private:
    GroupMap _musicians;
    GroupMap _guard;
};
