/*
 * Unpacks show archives into a documents folder, and builds zip archives from prop pictures or a
 * whole folder. Import walks the entries once and imports an unpacked .uniform file in turn as an
 * archive of its own. The writing methods pass files to AddUniqueFile, where a shared set of entry
 * names keeps duplicates out, so one set must serve a zip stream for its whole life.
 */
#include "files/ExchangeArchive.h"

#include "foundation/Misc.h"
#include "sets/Prop.h"
#include "sets/PropMulti.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <memory>
#include <vector>

// Returns false when the archive cannot be opened, or an entry is refused or cannot be read; files
// unpacked before that stay on disk. A refused entry is passed over, while an unreadable one ends
// the loop. drill is filled only if it comes in empty.
bool ExchangeArchive::Import(const wxString& archive, const wxString& documentsDir, bool ask,
                             const OverwriteQuestion& question, wxString& drill) {
    wxFFileInputStream file(archive);
    if (!file.IsOk() || !cdz::misc::IsZipFile(archive)) {
        wxLogError("Cannot open file '%s'.", wxFileName(archive).GetFullName());
        return false;
    }
    wxZipInputStream zip(file, wxConvLocal);
    // The trailing separator lets an entry name be appended as it is: /home/docs and Props/a.png
    // give /home/docs/Props/a.png.
    const wxString base = wxFileName::DirName(documentsDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    bool result = true;
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString name = entry->GetName(wxPATH_NATIVE);
        if (!cdz::misc::IsSafeZipEntry(*entry)) {
            wxLogError("ExchangeArchive::Import refusing entry '%s': it lies outside the documents folder.", name);
            result = false;
            continue;
        }
        const wxString targetPath = base + name;
        if (entry->IsDir()) {
            if (!wxDirExists(targetPath)) {
                wxFileName::Mkdir(targetPath, 0777, wxPATH_MKDIR_FULL);
            }
            continue;
        }
        if (!zip.OpenEntry(*entry) || !zip.CanRead()) {
            wxLogError("Cannot read archive entry '%s'.", name);
            result = false;
            break;
        }
        const wxFileName target(targetPath);
        wxLogDebug("DrillFrame::ImportProduction: Filename: %s", target.GetFullPath());
        // An archive may hold no entry for a folder, or hold it after its files, so the parent is
        // made here.
        if (!target.DirExists()) {
            wxFileName::Mkdir(target.GetPath(), 0777, wxPATH_MKDIR_FULL);
        }
        if (target.FileExists()) {
            // Without ask, or with an empty question, an existing file is replaced. YesToAll
            // clears the local ask, so the rest of this call asks no more.
            const Overwrite answer = ask && question ? question(target.GetFullPath()) : Overwrite::Yes;
            if (answer == Overwrite::No) {
                continue;
            }
            if (answer == Overwrite::YesToAll) {
                ask = false;
            }
            if (!wxRemoveFile(target.GetFullPath())) {
                wxLogError("Overwriting file %s failed, continuing on to next file..", target.GetFullName());
                continue;
            }
        }
        const cdz::misc::ZipEntryCopy copy = cdz::misc::CopyZipEntryTo(zip, target.GetFullPath());
        if (copy == cdz::misc::ZipEntryCopy::Damaged) {
            wxLogError("Cannot read archive entry '%s'.", name);
            result = false;
            break;
        }
        if (copy == cdz::misc::ZipEntryCopy::NotCreated) {
            continue;
        }
        if (target.GetExt() == "drl") {
            if (drill.empty()) {
                drill = target.GetFullPath();
            }
        } else if (target.GetExt() == "uniform") {
            // The nested archive unpacks without questions, and a drill found in it goes to
            // nestedDrill, not to the caller.
            wxString nestedDrill;
            Import(target.GetFullPath(), documentsDir, false, question, nestedDrill);
            wxRemoveFile(target.GetFullPath());
        }
    }
    return result;
}

bool ExchangeArchive::AddUniqueFile(wxZipOutputStream& zip, const wxString& source, const wxString& entryName,
                                    std::set<wxString>& added) {
    // The name is claimed before the source opens, so a later call with it returns false even if
    // this one fails.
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
        // The prop itself is changed to the relative path, while sources keeps the full one that
        // the copying below needs.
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
        // With base /a/show/, 8 characters long, /a/show/Props/x.png becomes Props/x.png.
        wxString relative = path.Mid(base.length());
        relative.Replace("\\", "/");
        // The call stands before && so that one failed file does not keep the rest out.
        result = AddUniqueFile(zip, path, entryPrefix + relative, added) && result;
    }
    // Close comes first so that the zip's directory is written even when a file failed.
    return zip.Close() && result;
}

wxString ExchangeArchive::MakeTemporaryFolder(const wxString& parent) {
    // TEMPSS gains an S until the name is free: if TEMPSS and TEMPSSS exist, the result is
    // TEMPSSSS.
    wxString folder = wxFileName::DirName(parent).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + "TEMPSS";
    while (wxDirExists(folder)) {
        folder += "S";
    }
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    return folder;
}
