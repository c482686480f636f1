#include "documents/ExchangeArchive.h"

#include "archive/ArchiveLimits.h"
#include "archive/FileSetTransaction.h"
#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "foundation/Misc.h"
#include "foundation/ZipListing.h"
#include "props/Prop.h"
#include "props/PropMulti.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Stages every file of the archive (and of the uniform archives inside it) in
// the set; nothing replaces a target until the caller commits the set.
bool prv_StageArchive(const wxString& archive, const wxString& base, bool ask,
                      const ExchangeArchive::OverwriteQuestion& question, cdz::files::FileSetTransaction& set,
                      bool nested, wxString& drill, wxString& error) {
    wxFFileInputStream file(cdz::files::RegularFile(std::string(archive.fn_str())).ReleaseStream());
    if (!file.IsOk() || !cdz::misc::IsZipFile(archive)) {
        error = _("The file is not a Cadenzia archive.");
        wxLogError("Cannot open file '%s'.", wxFileName(archive).GetFullName());
        return false;
    }
    // First every name: an archive that would write anywhere outside the
    // documents folder is refused whole, before anything is written.
    std::vector<std::unique_ptr<wxZipEntry>> entries;
    wxString unsafe;
    const cdz::misc::ZipListing listing = cdz::misc::ListZipEntries(archive, entries, unsafe);
    if (listing == cdz::misc::ZipListing::Unsafe) {
        error = wxString::Format(_("The archive holds the entry '%s', which would be written outside the "
                                   "documents folder. Nothing was imported."),
                                 unsafe);
        wxLogError("ExchangeArchive::Import refusing '%s': entry '%s' lies outside the documents folder.", archive,
                   unsafe);
        return false;
    }
    if (listing == cdz::misc::ZipListing::Reserved) {
        error = ExchangeArchive::ReservedEntryMessage(unsafe);
        wxLogError("ExchangeArchive::Import refusing '%s': entry '%s' bears the name of one of the program's own "
                   "files.",
                   archive, unsafe);
        return false;
    }
    if (listing == cdz::misc::ZipListing::Damaged) {
        error = _("The archive is damaged or cut short. Nothing was imported.");
        wxLogError("ExchangeArchive::Import cannot read the entries of '%s'.", archive);
        return false;
    }
    wxFFileInputStream data(cdz::files::RegularFile(std::string(archive.fn_str())).ReleaseStream());
    wxZipInputStream zip(data, wxConvLocal);
    auto fail = [&](const wxString& why) {
        error = why;
        wxLogError("ExchangeArchive::Import '%s': %s", archive, why);
        return false;
    };
    long long expanded = 0;
    // Each entry, and all of them together, within what the program's files reach: a small
    // archive that expands without end is refused before it fills the disk.
    auto copyEntry = [&](const wxString& name, const wxString& path) {
        const long long most =
            std::min(cdz::misc::MostZipEntryBytes(name), cdz::files::FileLimits::kMostZipBytes - expanded);
        long long copied = 0;
        const cdz::misc::ZipEntryCopy copy = cdz::misc::CopyZipEntryTo(zip, path, most, &copied);
        if (copy == cdz::misc::ZipEntryCopy::TooLarge) {
            return fail(wxString::Format(_("The entry '%s' expands to more than %lld bytes, more than any file of "
                                           "its kind. Nothing was imported."),
                                         name, most));
        }
        if (copy != cdz::misc::ZipEntryCopy::Written) {
            return fail(wxString::Format(_("The entry '%s' could not be read whole: the archive is damaged or cut "
                                           "short. Nothing was imported."),
                                         name));
        }
        expanded += copied;
        return true;
    };
    for (const auto& entry : entries) {
        const wxString name = entry->GetName(wxPATH_NATIVE);
        const wxString targetPath = base + name;
        wxString why;
        if (entry->IsDir()) {
            if (!set.MakeFolder(targetPath, why)) {
                return fail(wxString::Format(_("The folder '%s' could not be made. Nothing was imported."), name));
            }
            continue;
        }
        const wxFileName target(targetPath);
        wxLogDebug("DrillFrame::ImportProduction: Filename: %s", target.GetFullPath());
        if (target.FileExists()) {
            const ExchangeArchive::Overwrite answer =
                ask && question ? question(target.GetFullPath()) : ExchangeArchive::Overwrite::Yes;
            if (answer == ExchangeArchive::Overwrite::No) {
                continue;
            }
            if (answer == ExchangeArchive::Overwrite::YesToAll) {
                ask = false;
            }
        }
        const wxString cannot = wxString::Format(
            _("The entry '%s' could not be read whole: the archive is damaged or cut short. Nothing was imported."),
            name);
        if (!zip.OpenEntry(*entry) || !zip.CanRead()) {
            return fail(cannot);
        }
        if (!set.MakeFolder(target.GetPath(wxPATH_GET_VOLUME), why)) {
            return fail(wxString::Format(_("The entry '%s' has no folder to go to. Nothing was imported."), name));
        }
        if (target.GetExt() == "uniform") {
            // A uniform archive is unpacked in its turn, from a copy beside its
            // place; the archive itself does not stay.
            cdz::files::TemporaryFile copy(targetPath);
            if (!copy.IsOk(why)) {
                return fail(wxString::Format(_("The entry '%s' could not be written: %s. Nothing was imported."),
                                             name, why));
            }
            const wxString copyPath(copy.GetPath().c_str(), wxConvFile);
            if (!copyEntry(name, copyPath)) {
                return false;
            }
            const size_t before = set.GetStagedCount();
            wxString nestedDrill;
            wxString nestedError;
            if (!prv_StageArchive(copyPath, base, false, question, set, true, nestedDrill, nestedError)) {
                set.Unstage(before);
                wxLogError("ExchangeArchive::Import the uniform archive '%s' was not unpacked: %s", name,
                           nestedError);
            }
            continue;
        }
        const std::string staged = set.Stage(targetPath, why);
        if (staged.empty()) {
            return fail(wxString::Format(_("The entry '%s' could not be written: %s. Nothing was imported."), name,
                                         why));
        }
        if (!copyEntry(name, wxString(staged.c_str(), wxConvFile))) {
            return false;
        }
        if (!set.Seal(staged, why)) {
            return fail(cannot);
        }
        if (!nested && target.GetExt() == "drl" && drill.empty()) {
            drill = target.GetFullPath();
        }
    }
    return true;
}

}  // namespace

bool ExchangeArchive::Import(const wxString& archive, const wxString& documentsDir, bool ask,
                             const OverwriteQuestion& question, wxString& drill, wxString* reason) {
    wxString ignored;
    wxString& error = reason != nullptr ? *reason : ignored;
    const wxString base = wxFileName::DirName(documentsDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    if (!wxDirExists(base)) {
        wxFileName::Mkdir(base, 0777, wxPATH_MKDIR_FULL);
    }
    // Every file is read whole beside its target first, and all the targets
    // change together: a failure, or a kill, leaves every file as it was.
    cdz::files::FileSetTransaction set(base, cdz::misc::GetJournalsDir(true));
    wxString found;
    if (!prv_StageArchive(archive, base, ask, question, set, false, found, error)) {
        return false;
    }
    wxString why;
    if (!set.Commit(why)) {
        wxLogError("Overwriting file %s failed, continuing on to next file..", why);
        error = wxString::Format(_("A file could not be replaced: %s"), why);
        return false;
    }
    drill = found;
    return true;
}

wxString ExchangeArchive::ReservedEntryMessage(const wxString& entry) {
    return wxString::Format(_("The archive holds the entry '%s', named like the files the program keeps while it "
                              "writes. Nothing was imported."),
                            entry);
}

bool ExchangeArchive::AddUniqueFile(wxZipOutputStream& zip, const wxString& source, const wxString& entryName,
                                    std::set<wxString>& added) {
    if (!added.insert(entryName).second) {
        return false;
    }
    wxFFileInputStream in(cdz::files::RegularFile(std::string(source.fn_str())).ReleaseStream());
    if (!in.IsOk() || !zip.PutNextEntry(entryName, wxDateTime::Now())) {
        return false;
    }
    zip.Write(in);
    return in.GetLastError() == wxSTREAM_EOF || in.GetLastError() == wxSTREAM_NO_ERROR;
}

void ExchangeArchive::AddPropFilesToZip(Prop& prop, wxZipOutputStream& zip, std::set<wxString>& added) {
    // Faces sharing one picture add it once.
    std::vector<wxString> sources;
    for (int k = 0; k < Prop::kFaceCount; ++k) {
        const wxString path = prop.GetFace(k).path;
        if (path.empty()) {
            continue;
        }
        if (!wxFileExists(path)) {
            wxLogWarning("ExchangeArchive::AddPropFilesToZip: the face image '%s' does not exist; it is left out", path);
            continue;
        }
        prop.SetFacePath(k, "Props" + wxString(wxFileName::GetPathSeparator()) + wxFileName(path).GetFullName());
        if (std::find(sources.begin(), sources.end(), path) == sources.end()) {
            sources.push_back(path);
        }
    }
    for (const wxString& source : sources) {
        AddUniqueFile(zip, source, "Props/" + wxFileName(source).GetFullName(), added);
    }
}

void ExchangeArchive::AddPropMultiFilesToZip(PropMulti& props, wxZipOutputStream& zip, std::set<wxString>& added) {
    for (int i = 0; i < props.GetPropCount(); ++i) {
        AddPropFilesToZip(*props.GetProp(i), zip, added);
    }
}

bool ExchangeArchive::WriteFolderArchive(const wxString& folder, const wxString& entryPrefix, const wxString& archive) {
    wxArrayString files;
    if (!wxDirExists(folder) || wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS) == 0) {
        return false;
    }
    const wxString base = wxFileName::DirName(folder).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    // Written beside the archive (or the file it links to) and put in its place once whole.
    cdz::files::TemporaryFile written(archive);
    wxString error;
    if (!written.IsOk(error)) {
        return false;
    }
    bool result = true;
    bool closed = false;
    {
        wxFFileOutputStream file(wxString::FromUTF8(written.GetPath()), "wb");
        if (!file.IsOk()) {
            return false;
        }
        wxZipOutputStream zip(file);
        std::set<wxString> added;
        files.Sort();
        for (const wxString& path : files) {
            wxString relative = path.Mid(base.length());
            relative.Replace("\\", "/");
            result = AddUniqueFile(zip, path, entryPrefix + relative, added) && result;
        }
        closed = zip.Close() && file.Close();
    }
    return closed && written.Commit(error) && result;
}

wxString ExchangeArchive::MakeTemporaryFolder(const wxString& parent) {
    wxString folder = wxFileName::DirName(parent).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + "TEMPSS";
    while (wxDirExists(folder)) {
        folder += "S";
    }
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    return folder;
}
