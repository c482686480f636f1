#include "documents/ProductionFile.h"

#include "archive/ArchiveReader.h"
#include "archive/SafeFileWriter.h"

bool ProductionFile::Write(const ProductionInfo& production, const wxString& path, wxString& error) {
    return cdz::files::WriteFileSafely(
        path,
        [&production](std::ostream& out) {
            cdz::files::TextOArchive archive(out);
            archive << production;
        },
        error);
}

bool ProductionFile::Read(ProductionInfo& production, const wxString& path, wxString& error) {
    ProductionInfo read;
    long code = 0;
    if (!cdz::files::ReadArchiveFile(
            path, [&read](cdz::files::CheckedTextIArchive& archive) { archive >> read; }, error, code)) {
        return false;
    }
    read.SetProductionPath(path);
    production = read;
    return true;
}
