#include "documents/ExchangeArchive.h"

#include "archive/ArchiveLimits.h"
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

// One file entry unpacked beside its target, waiting to replace it.
struct UnpackedEntry {
    wxString name;
    wxString target;
    std::unique_ptr<cdz::files::TemporaryFile> file;
};

// The folders of path, from documentsDir down, that do not exist yet: made here,
// and listed so that a failed import can take them away again.
bool prv_MakeFolders(const wxString& folder, std::vector<wxString>& made) {
    if (folder.empty() || wxDirExists(folder)) {
        return true;
    }
    if (!prv_MakeFolders(wxFileName(folder).GetPath(wxPATH_GET_VOLUME), made)) {
        return false;
    }
    if (!wxFileName::Mkdir(folder, 0777)) {
        return false;
    }
    made.push_back(folder);
    return true;
}

}  // namespace

bool ExchangeArchive::Import(const wxString& archive, const wxString& documentsDir, bool ask,
                             const OverwriteQuestion& question, wxString& drill, wxString* reason) {
    wxString ignored;
    wxString& error = reason != nullptr ? *reason : ignored;
    wxFFileInputStream file(archive);
    if (!file.IsOk() || !cdz::misc::IsZipFile(archive)) {
        error = _("The file is not a Cadenzia archive.");
        wxLogError("Cannot open file '%s'.", wxFileName(archive).GetFullName());
        return false;
    }
    const wxString base = wxFileName::DirName(documentsDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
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
    if (listing == cdz::misc::ZipListing::Damaged) {
        error = _("The archive is damaged or cut short. Nothing was imported.");
        wxLogError("ExchangeArchive::Import cannot read the entries of '%s'.", archive);
        return false;
    }
    // Then every file beside its target; the targets are replaced only once all
    // of them were read whole, so a failure leaves every file as it was.
    wxFFileInputStream data(archive);
    wxZipInputStream zip(data, wxConvLocal);
    std::vector<UnpackedEntry> unpacked;
    std::vector<wxString> madeFolders;
    long long expanded = 0;
    auto fail = [&](const wxString& why) {
        unpacked.clear();
        for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder) {
            wxFileName::Rmdir(*folder);
        }
        error = why;
        wxLogError("ExchangeArchive::Import '%s': %s", archive, why);
        return false;
    };
    for (const auto& entry : entries) {
        const wxString name = entry->GetName(wxPATH_NATIVE);
        const wxString targetPath = base + name;
        if (entry->IsDir()) {
            if (!prv_MakeFolders(wxFileName::DirName(targetPath).GetPath(wxPATH_GET_VOLUME), madeFolders)) {
                return fail(wxString::Format(_("The folder '%s' could not be made. Nothing was imported."), name));
            }
            continue;
        }
        const wxFileName target(targetPath);
        wxLogDebug("DrillFrame::ImportProduction: Filename: %s", target.GetFullPath());
        if (target.FileExists()) {
            const Overwrite answer = ask && question ? question(target.GetFullPath()) : Overwrite::Yes;
            if (answer == Overwrite::No) {
                continue;
            }
            if (answer == Overwrite::YesToAll) {
                ask = false;
            }
        }
        const wxString cannot = wxString::Format(
            _("The entry '%s' could not be read whole: the archive is damaged or cut short. Nothing was imported."),
            name);
        if (!zip.OpenEntry(*entry) || !zip.CanRead()) {
            return fail(cannot);
        }
        if (!prv_MakeFolders(target.GetPath(wxPATH_GET_VOLUME), madeFolders)) {
            return fail(wxString::Format(_("The entry '%s' has no folder to go to. Nothing was imported."), name));
        }
        UnpackedEntry item{name, target.GetFullPath(), std::make_unique<cdz::files::TemporaryFile>(targetPath)};
        wxString why;
        if (!item.file->IsOk(why)) {
            return fail(wxString::Format(_("The entry '%s' could not be written: %s. Nothing was imported."), name,
                                         why));
        }
        // Each entry, and all of them together, within what the program's files reach: a small
        // archive that expands without end is refused before it fills the disk.
        const long long most =
            std::min(cdz::misc::MostZipEntryBytes(name), cdz::files::FileLimits::kMostZipBytes - expanded);
        long long copied = 0;
        const cdz::misc::ZipEntryCopy copy =
            cdz::misc::CopyZipEntryTo(zip, wxString(item.file->GetPath().c_str(), wxConvFile), most, &copied);
        if (copy == cdz::misc::ZipEntryCopy::TooLarge) {
            return fail(wxString::Format(_("The entry '%s' expands to more than %lld bytes, more than any file of "
                                           "its kind. Nothing was imported."),
                                         name, most));
        }
        if (copy != cdz::misc::ZipEntryCopy::Written) {
            return fail(cannot);
        }
        expanded += copied;
        unpacked.push_back(std::move(item));
    }
    bool result = true;
    for (UnpackedEntry& item : unpacked) {
        wxString why;
        if (!item.file->Commit(why)) {
            wxLogError("Overwriting file %s failed, continuing on to next file..", item.target);
            error = wxString::Format(_("The file '%s' could not be replaced: %s"), item.target, why);
            result = false;
            continue;
        }
        const wxFileName target(item.target);
        if (target.GetExt() == "drl") {
            if (drill.empty()) {
                drill = item.target;
            }
        } else if (target.GetExt() == "uniform") {
            wxString nestedDrill;
            wxString nestedError;
            if (!Import(item.target, documentsDir, false, question, nestedDrill, &nestedError)) {
                wxLogError("ExchangeArchive::Import the uniform archive '%s' was not unpacked: %s", item.name,
                           nestedError);
            }
            wxRemoveFile(item.target);
        }
    }
    return result;
}

bool ExchangeArchive::AddUniqueFile(wxZipOutputStream& zip, const wxString& source, const wxString& entryName,
                                    std::set<wxString>& added) {
    if (!added.insert(entryName).second) {
        return false;
    }
    wxFFileInputStream in(source, "rb");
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
    wxFFileOutputStream file(archive, "wb");
    if (!file.IsOk()) {
        return false;
    }
    wxZipOutputStream zip(file);
    std::set<wxString> added;
    bool result = true;
    files.Sort();
    for (const wxString& path : files) {
        wxString relative = path.Mid(base.length());
        relative.Replace("\\", "/");
        result = AddUniqueFile(zip, path, entryPrefix + relative, added) && result;
    }
    return zip.Close() && result;
}

wxString ExchangeArchive::MakeTemporaryFolder(const wxString& parent) {
    wxString folder = wxFileName::DirName(parent).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + "TEMPSS";
    while (wxDirExists(folder)) {
        folder += "S";
    }
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    return folder;
}
