#pragma once

#include "sets/ProductionInfo.h"

#include <wx/string.h>

// The production (show) file: a text archive whose root is the production.
class ProductionFile {
public:
    // Records the path on the production and its segments first, so that the
    // file holds its own path; the old file survives a failed write.
    static bool Write(ProductionInfo& production, const wxString& path, wxString& error);
    // The production changes only when the whole file was read.
    static bool Read(ProductionInfo& production, const wxString& path, wxString& error);
};
