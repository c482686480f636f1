/*
 * Writes a pod of forms to an archive file and reads one back by way of a temporary pod.
 */
#include "forms/FormsFile.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "forms/Form.h"
#include "forms/FormPod.h"

bool FormsFile::Write(const FormPod& forms, const wxString& path, wxString& error) {
    return cdz::files::WriteArchiveFile(path, forms, error);
}

bool FormsFile::Read(FormPod& forms, const wxString& path, wxString& error) {
    FormPod read;
    long code = 0;
    if (!cdz::files::ReadArchiveFile(
            path, [&read](cdz::files::CheckedTextIArchive& archive) { archive >> read; }, error, code)) {
        return false;
    }
    // Reached only after a complete read; the forms are shared, so they outlive the temporary pod.
    forms.RemoveAllForms();
    for (int i = 0; i < read.GetFormCount(); ++i) {
        forms.AddForm(read.GetFormAt(i));
    }
    return true;
}
