/*
 * Stores a production as the root object of an archive file and loads it back through the archive
 * helpers.
 */
#include "documents/ProductionFile.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

bool ProductionFile::Write(const ProductionInfo& production, const wxString& path, wxString& error) {
    return cdz::files::WriteArchiveFile(path, production, error);
}

bool ProductionFile::Read(ProductionInfo& production, const wxString& path, wxString& error) {
    ProductionInfo read;
    long code = 0;
    if (!cdz::files::ReadArchiveFile(
            path, [&read](cdz::files::CheckedTextIArchive& archive) { archive >> read; }, error, code)) {
        return false;
    }
    // The path is set on the local after loading, so the copy below carries it.
    read.SetProductionPath(path);
    production = read;
    return true;
}
