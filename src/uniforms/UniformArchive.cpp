/*
 * Moves a uniform in and out of a zip whose entry names mirror the folders below the documents
 * folder. Export adds the .uni file, the logo and preview, then the regions' materials and the
 * images their XML names. Import goes over the archive twice: the first pass reads and checks the
 * contents and looks for files already there, the second unpacks. The overwrite question sits
 * between them, so a refusal leaves the disc untouched.
 */
#include "uniforms/UniformArchive.h"

#include "widgets/DialogOverwrite.h"
#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "documents/ExchangeArchive.h"
#include "documents/ExchangeExport.h"
#include "documents/UniformArchiveContents.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "uniforms/Uniform.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <memory>

bool Uniform::ExportUniform(const wxFileName& archive, const wxString& modelName, wxString& error) const {
    wxFileName uniFile = GetFileName();
    // Relative paths are resolved against the documents folder for the .uni file and the uniforms
    // folder for the archive, not against the working directory.
    uniFile.MakeAbsolute(cdz::misc::GetCdzDocumentsDir(true));
    // No separator is added after _directory, so the material paths below rely on it ending in
    // one, as in "Blue/"; the logo and preview paths add their own.
    const wxString assets = uniFile.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + _directory;
    wxFileName target = archive;
    target.MakeAbsolute(cdz::misc::GetUniformsDir(true));
    const wxString entryPrefix = "Uniforms/" + modelName + "/";
    const wxString folderPrefix = UniformArchiveContents::EntryName(entryPrefix + _directory + "/");
    const bool written = ExchangeExport::Write(
        target.GetFullPath(),
        [&](ExchangeExport& zip) {
            zip.AddFile(uniFile.GetFullPath(), UniformArchiveContents::EntryName(entryPrefix + _fileName));
            const std::pair<const wxString*, const char*> images[] = {{&_logo, "Logo"}, {&_preview, "Preview"}};
            for (const auto& [name, label] : images) {
                const wxString path = assets + wxFILE_SEP_PATH + *name;
                if (name->empty() || !wxFileExists(path)) {
                    wxLogError(wxString("Uniform::ExportUniform: ") + (wxString(label) == "Logo"
                                                                           ? "logo banner file '%s' doesn't exist"
                                                                           : "Preview file '%s' doesn't exist"),
                               path);
                    continue;
                }
                zip.AddFile(path, folderPrefix + UniformArchiveContents::EntryName(*name));
            }
            for (const auto& [id, region] : _regions) {
                const wxString material = assets + region.GetMaterialName();
                // The name is checked before the disc is asked, so one that is empty or not plain
                // relative never becomes an entry.
                if (region.GetMaterialName().empty() ||
                    !UniformArchiveContents::IsPlainRelative(region.GetMaterialName()) || !wxFileExists(material)) {
                    wxLogError("Uniform::ExportUniform: material file '%s' doesn't exist", material);
                    continue;
                }
                const wxFileName materialFile(material);
                // Added before its XML is read: a material that does not parse still goes in, just
                // without its images.
                zip.AddFile(material, folderPrefix + UniformArchiveContents::EntryName(region.GetMaterialName()));
                wxLogNull quiet;
                wxXmlDocument document;
                wxFFileInputStream in(cdz::files::RegularFile(std::string(material.fn_str())).ReleaseStream());
                if (!in.IsOk() || !document.Load(in, "UTF-8") || document.GetRoot() == nullptr) {
                    continue;
                }
                const wxString materialFolder = materialFile.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
                // Just the root's direct children are searched, and NUMMAPS is not consulted: each
                // MAP element there is tried.
                for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr;
                     node = node->GetNext()) {
                    const wxString map = node->GetNodeContent();
                    if (node->GetName() != "MAP" || !UniformArchiveContents::IsPlainRelative(map)) {
                        continue;
                    }
                    if (!wxFileExists(materialFolder + map)) {
                        wxLogError("Uniform::ExportUniform: image file '%s' doesn't exist", materialFolder + map);
                        continue;
                    }
                    zip.AddFile(materialFolder + map, folderPrefix + UniformArchiveContents::EntryName(map));
                }
            }
        },
        error);
    if (!written) {
        wxLogError("Uniform::ExportUniform: Couldn't write %s: %s", target.GetFullPath(), error);
    }
    return written;
}

UniformArchive::Overwrite UniformArchive::AskOverwrite(wxWindow* parent, const wxString& existingPath) {
    const wxString message = wxString(_("The Uniform")) + " '" + existingPath + "' " + _("Already Exists!") + "\n" +
                             _("Do you want to overwrite it?");
    DialogOverwrite dialog(parent, message, wxID_ANY, _("Overwrite?"), wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP | wxCENTRE,
                           wxDefaultPosition, wxSize(423, 146));
    // Closing the dialog, or any answer but the two yes buttons, counts as No, so files are kept
    // unless the user agrees.
    switch (cdz::RunDialog(dialog)) {
        case wxID_YES:
            return Overwrite::Yes;
        case wxID_YESTOALL:
            return Overwrite::YesToAll;
        default:
            return Overwrite::No;
    }
}

bool UniformArchive::Import(const wxString& archive, const wxString& documentsDir, bool ask,
                            const OverwriteQuestion& question, wxString& uniFile, wxString* reason,
                            std::vector<wxString>* warnings) {
    wxString ignored;
    // Gives the code below one string to write to, whether or not the caller wants the reason.
    wxString& error = reason != nullptr ? *reason : ignored;
    uniFile.clear();
    wxLogDebug("UniformArchive::Import: filename=%s", archive);
    auto fail = [&](const wxString& why) {
        error = why;
        wxLogError("UniformArchive::Import '%s': %s", archive, why);
        return false;
    };
    wxFFileInputStream file(cdz::files::RegularFile(std::string(archive.fn_str())).ReleaseStream());
    if (!file.IsOk() || !cdz::misc::IsZipFile(archive)) {
        wxLogError("Cannot open file '%s'.", wxFileName(archive).GetFullName());
        error = _("The file is not a uniform archive.");
        return false;
    }
    // Ends in a separator, since entry names are appended as they are: "/docs" and
    // "Uniforms/M/Blue.uni" give "/docs/Uniforms/M/Blue.uni".
    const wxString base = wxFileName::DirName(documentsDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    // Every name first, and the uniform file read whole: nothing is written
    // unless the archive holds a uniform and nothing else.
    UniformArchiveContents contents;
    wxString why;
    if (!contents.Read(file, why)) {
        return fail(why);
    }
    const std::vector<wxString>& names = contents.GetNames();
    const wxString& uniEntry = contents.GetUniformEntry();
    // A missing material does not stop the import; it is logged and, if the caller passed a list,
    // added to it.
    for (const wxString& material : contents.GetMissingMaterials()) {
        const wxString text = wxString::Format(_("The archive lacks the material file '%s' of its uniform."), material);
        wxLogWarning("UniformArchive::Import '%s': %s", archive, text);
        if (warnings != nullptr) {
            warnings->push_back(text);
        }
    }
    for (const wxString& name : names) {
        const wxString target = base + name;
        // The first existing file settles it. An image already there leads to a question about the
        // .uni file, or about the image itself when the archive has no .uni entry. YesToAll acts
        // as Yes here; remembering it is up to the question. Without ask, or with an empty
        // question, existing files raise no question.
        if (wxFileExists(target) && ask && question) {
            // Asked once, about the uniform as a whole.
            const wxString about = uniEntry.empty() ? target : base + uniEntry;
            if (question(about) == Overwrite::No) {
                error = _("The uniform was not imported: it would have replaced files you kept.");
                wxLogMessage("UniformArchive::Import '%s': not overwriting '%s'", archive, about);
                return false;
            }
            break;
        }
    }
    wxString drill;
    // Opens the archive again by its path and unpacks it below base. On failure error is handed on
    // for the reason, and uniFile stays empty.
    if (!ExchangeArchive::Import(archive, base, false, {}, drill, &error, ExchangeArchive::Holds::FilesOnly)) {
        return false;
    }
    if (!uniEntry.empty()) {
        uniFile = wxFileName(base + uniEntry).GetFullPath();
    }
    return true;
}
