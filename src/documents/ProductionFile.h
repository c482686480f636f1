#pragma once

#include "sets/ProductionInfo.h"

#include <wx/string.h>

// The production (show) file: a text archive whose root is the production.
class ProductionFile {
public:
    // The old file survives a failed write.
    static bool Write(const ProductionInfo& production, const wxString& path, wxString& error);
    // The production changes only when the whole file was read.
    static bool Read(ProductionInfo& production, const wxString& path, wxString& error);
};
