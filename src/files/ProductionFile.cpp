/*
 * Saves and loads a production as a boost text archive, leaving file handling and error texts to
 * the shared helpers.
 */
#include "files/ProductionFile.h"

#include "files/ArchiveReader.h"
#include "files/SafeFileWriter.h"

bool ProductionFile::Write(const ProductionInfo& production, const wxString& path, wxString& error) {
    return cdz::files::WriteFileSafely(
        path,
        [&production](std::ostream& out) {
            // Local to the callback, so the archive is finished before the stream is closed.
            boost::archive::text_oarchive archive(out);
            archive << production;
        },
        error);
}

bool ProductionFile::Read(ProductionInfo& production, const wxString& path, wxString& error) {
    ProductionInfo read;
    long code = 0;
    if (!cdz::files::ReadArchiveFile(
            path, [&read](boost::archive::text_iarchive& archive) { archive >> read; }, error, code, true)) {
        return false;
    }
    // The path just opened replaces any the archive held.
    read.SetProductionPath(path);
    production = read;
    return true;
}
