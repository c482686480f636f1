/*
 * Saves and loads one prop through a PropBase pointer, with the archive helpers doing the file
 * work.
 */
#include "documents/PropFile.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "props/Prop.h"
#include "props/PropMulti.h"

bool PropFile::Write(const PropBase& prop, const wxString& path, wxString& error) {
    const PropBase* root = &prop;
    return cdz::files::WriteArchiveFile(path, root, error);
}

std::unique_ptr<PropBase> PropFile::Read(const wxString& path, wxString& error) {
    std::unique_ptr<PropBase> read;
    long code = 0;
    const bool ok = cdz::files::ReadArchiveFile(
        path,
        [&read](cdz::files::CheckedTextIArchive& archive) {
            PropBase* root = nullptr;
            archive >> root;
            // The raw pointer gets its owner at once, so a failure after this point still frees
            // the prop.
            read.reset(root);
        },
        error, code);
    if (!ok) {
        return nullptr;
    }
    // A null root can be read without an error, so it gets its own message.
    if (!read) {
        error = "The file holds no prop.";
    }
    return read;
}
