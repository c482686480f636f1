#include "documents/ExchangeArchive.h"

#include "archive/ArchiveLimits.h"
#include "archive/FileSetTransaction.h"
#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "documents/ExchangeExport.h"
#include "documents/UniformArchiveContents.h"
#include "foundation/Misc.h"
#include "foundation/ZipListing.h"
#include "props/Prop.h"
#include "props/PropMulti.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// An archive's bytes: its file, or those of a uniform archive read whole from the
// exchange archive that holds it, so that no copy of it goes to the disk.
class prv_ArchiveBytes {
public:
    explicit prv_ArchiveBytes(const wxString& path) : _path(path) {}
    explicit prv_ArchiveBytes(std::string bytes) : _bytes(std::move(bytes)), _inMemory(true) {}

    // A stream over the bytes from their start; each call opens a new one.
    std::unique_ptr<wxInputStream> Open() const {
        if (_inMemory) {
            return std::make_unique<wxMemoryInputStream>(_bytes.data(), _bytes.size());
        }
        return std::make_unique<wxFFileInputStream>(
            cdz::files::RegularFile(std::string(_path.fn_str())).ReleaseStream());
    }

private:
    wxString _path;
    std::string _bytes;
    bool _inMemory = false;
};

// Whether the two files hold the same bytes (false when either cannot be read).
bool prv_SameBytes(const std::string& one, const std::string& other) {
    cdz::files::RegularFile a(one);
    cdz::files::RegularFile b(other);
    if (!a.IsOpen() || !b.IsOpen() || a.Size() != b.Size()) {
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> left(a.ReleaseStream(), std::fclose);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> right(b.ReleaseStream(), std::fclose);
    std::vector<char> leftBlock(1 << 16);
    std::vector<char> rightBlock(leftBlock.size());
    for (;;) {
        const size_t got = std::fread(leftBlock.data(), 1, leftBlock.size(), left.get());
        if (std::fread(rightBlock.data(), 1, rightBlock.size(), right.get()) != got ||
            !std::equal(leftBlock.begin(), leftBlock.begin() + static_cast<long>(got), rightBlock.begin())) {
            return false;
        }
        if (got < leftBlock.size()) {
            return std::ferror(left.get()) == 0 && std::ferror(right.get()) == 0;
        }
    }
}

// What one import shares across the archive and the uniform archives inside it.
struct prv_Import {
    const wxString& base;
    const ExchangeArchive::OverwriteQuestion& question;
    cdz::files::FileSetTransaction& set;
    // Bytes taken from every archive so far, staged or read into memory.
    long long expanded = 0;
    wxString drill;
    wxString error;
};

// Stages every file of the archive (and of the uniform archives inside it when
// holdsUniforms) in the set; nothing replaces a target until the caller commits the
// set. label names the archive in the log; a nested archive notes no drill.
bool prv_StageArchive(prv_Import& import, const prv_ArchiveBytes& archive, const wxString& label, bool ask,
                      bool holdsUniforms, bool nested) {
    auto fail = [&](const wxString& why) {
        import.error = why;
        wxLogError("ExchangeArchive::Import '%s': %s", label, why);
        return false;
    };
    {
        const std::unique_ptr<wxInputStream> head = archive.Open();
        if (!head->IsOk() || !cdz::misc::IsZipStream(*head)) {
            wxLogError("Cannot open file '%s'.", wxFileName(label).GetFullName());
            return fail(holdsUniforms ? _("The file is not a Cadenzia archive.")
                                      : _("The file is not a uniform archive."));
        }
    }
    // First every name: an archive that would write anywhere outside the
    // documents folder is refused whole, before anything is written.
    std::vector<std::unique_ptr<wxZipEntry>> entries;
    wxString unsafe;
    const std::unique_ptr<wxInputStream> listed = archive.Open();
    const cdz::misc::ZipListing listing = cdz::misc::ListZipEntries(*listed, entries, unsafe);
    if (listing == cdz::misc::ZipListing::Unsafe) {
        return fail(wxString::Format(_("The archive holds the entry '%s', which would be written outside the "
                                       "documents folder. Nothing was imported."),
                                     unsafe));
    }
    if (listing == cdz::misc::ZipListing::Reserved) {
        return fail(ExchangeArchive::ReservedEntryMessage(unsafe));
    }
    if (listing == cdz::misc::ZipListing::Overlong) {
        return fail(ExchangeArchive::OverlongEntryMessage(unsafe));
    }
    if (listing == cdz::misc::ZipListing::Damaged) {
        return fail(_("The archive is damaged or cut short. Nothing was imported."));
    }
    // Every uniform file is checked as the import of a uniform archive checks it, and a
    // uniform archive as a whole too: a uniform file loose in an exchange archive is
    // installed as surely as one in a uniform archive.
    {
        UniformArchiveContents contents;
        wxString why;
        const std::unique_ptr<wxInputStream> uniform = archive.Open();
        if (!contents.Read(*uniform, why,
                           holdsUniforms ? UniformArchiveContents::Layout::AnyArchive
                                         : UniformArchiveContents::Layout::UniformArchive)) {
            return fail(why);
        }
        for (const wxString& material : contents.GetMissingMaterials()) {
            wxLogWarning("ExchangeArchive::Import '%s': the uniform lacks its material file '%s'", label, material);
        }
    }
    // Then every size the archive declares, each and all together, within what the
    // program's files reach: a small archive that would fill the disk is refused before
    // its first byte is written. The copies below hold each entry to its declared size.
    auto mostBytes = [holdsUniforms](const wxString& name) {
        return holdsUniforms && ExchangeArchive::IsUniformArchiveName(name)
                   ? cdz::files::FileLimits::kMostUniformArchiveBytes
                   : cdz::misc::MostZipEntryBytes(name);
    };
    auto tooLarge = [&](const wxString& name, long long most) {
        return fail(wxString::Format(_("The entry '%s' expands to more than %lld bytes, more than any file of its "
                                       "kind. Nothing was imported."),
                                     name, most));
    };
    long long declared = 0;
    for (const auto& entry : entries) {
        const wxString name = entry->GetName(wxPATH_NATIVE);
        if (entry->IsDir()) {
            continue;
        }
        // A uniform archive is unpacked once, where an exchange archive holds it; one
        // inside it would be unpacked in its turn, without end.
        if (!holdsUniforms && ExchangeArchive::IsUniformArchiveName(name)) {
            return fail(ExchangeArchive::NestedArchiveMessage(name));
        }
        const long long size = std::max<long long>(entry->GetSize(), 0);
        if (size > mostBytes(name)) {
            return tooLarge(name, mostBytes(name));
        }
        declared += size;
    }
    if (declared > cdz::files::FileLimits::kMostZipBytes - import.expanded) {
        return fail(wxString::Format(_("The archive expands to more than %lld bytes in all, more than any production "
                                       "holds. Nothing was imported."),
                                     cdz::files::FileLimits::kMostZipBytes));
    }
    const std::unique_ptr<wxInputStream> data = archive.Open();
    wxZipInputStream zip(*data, wxConvLocal);
    // Each entry, and all of them together, counted as they expand: an entry is held to
    // the size the directory declares (checked above), refused at its first byte beyond.
    auto mostToRead = [&](const wxString& name) {
        return std::min(mostBytes(name), cdz::files::FileLimits::kMostZipBytes - import.expanded);
    };
    auto damaged = [&](const wxString& name) {
        return fail(wxString::Format(
            _("The entry '%s' could not be read whole: the archive is damaged or cut short. Nothing was imported."),
            name));
    };
    // What a read of the entry returned, as the import's answer.
    auto readEntry = [&](const wxZipEntry& entry, const std::function<cdz::misc::ZipEntryCopy(long long)>& read) {
        const wxString name = entry.GetName(wxPATH_NATIVE);
        const long long most = mostToRead(name);
        const long long declared = entry.GetSize() >= 0 ? static_cast<long long>(entry.GetSize()) : most;
        const cdz::misc::ZipEntryCopy copy = read(std::min(most, declared));
        if (copy == cdz::misc::ZipEntryCopy::TooLarge && declared >= most) {
            return tooLarge(name, most);
        }
        return copy == cdz::misc::ZipEntryCopy::Written || damaged(name);
    };
    for (const auto& entry : entries) {
        const wxString name = entry->GetName(wxPATH_NATIVE);
        const wxString targetPath = import.base + name;
        wxString why;
        if (entry->IsDir()) {
            if (!import.set.MakeFolder(targetPath, why)) {
                return fail(wxString::Format(_("The folder '%s' could not be made. Nothing was imported."), name));
            }
            continue;
        }
        const wxFileName target(targetPath);
        wxLogDebug("DrillFrame::ImportProduction: Filename: %s", target.GetFullPath());
        if (!zip.OpenEntry(*entry) || !zip.CanRead()) {
            return damaged(name);
        }
        // The entry's own header must declare what the directory declares: the sizes
        // checked above are the ones it is held to.
        if (zip.GetLength() != wxInvalidOffset && zip.GetLength() != entry->GetSize()) {
            return fail(wxString::Format(_("The entry '%s' declares %lld bytes in its header and %lld bytes in the "
                                           "archive's directory: the archive is damaged. Nothing was imported."),
                                         name, static_cast<long long>(zip.GetLength()),
                                         static_cast<long long>(entry->GetSize())));
        }
        if (!import.set.MakeFolder(target.GetPath(wxPATH_GET_VOLUME), why)) {
            return fail(wxString::Format(_("The entry '%s' has no folder to go to. Nothing was imported."), name));
        }
        if (holdsUniforms && ExchangeArchive::IsUniformArchiveName(name)) {
            // A uniform archive is unpacked in its turn, from memory; the archive
            // itself does not stay. A uniform that cannot be unpacked refuses the whole
            // import: a production without its uniforms is no success.
            std::string bytes;
            if (!readEntry(*entry, [&](long long most) { return cdz::misc::ReadZipEntry(zip, bytes, most); })) {
                return false;
            }
            import.expanded += static_cast<long long>(bytes.size());
            if (!prv_StageArchive(import, prv_ArchiveBytes(std::move(bytes)), name, false, false, true)) {
                return fail(wxString::Format(_("The uniform archive '%s' in the archive cannot be unpacked: %s"), name,
                                             import.error));
            }
            continue;
        }
        const std::string staged = import.set.Stage(targetPath, why);
        if (staged.empty()) {
            return fail(wxString::Format(_("The entry '%s' could not be written: %s. Nothing was imported."), name,
                                         why));
        }
        long long copied = 0;
        if (!readEntry(*entry, [&](long long most) {
                return cdz::misc::CopyZipEntryTo(zip, wxString(staged.c_str(), wxConvFile), most, &copied);
            })) {
            return false;
        }
        import.expanded += copied;
        if (!import.set.Seal(staged, why)) {
            return damaged(name);
        }
        // The question comes once the entry is read: a file that already holds the same
        // bytes needs none, and stays as it is.
        if (target.FileExists()) {
            const bool same = prv_SameBytes(staged, std::string(target.GetFullPath().fn_str()));
            const ExchangeArchive::Overwrite answer = !same && ask && import.question
                                                          ? import.question(target.GetFullPath())
                                                          : ExchangeArchive::Overwrite::Yes;
            if (answer == ExchangeArchive::Overwrite::YesToAll) {
                ask = false;
            }
            if (same || answer == ExchangeArchive::Overwrite::No) {
                import.set.Unstage(import.set.GetStagedCount() - 1);
            }
            if (answer == ExchangeArchive::Overwrite::No) {
                continue;
            }
        }
        if (!nested && target.GetExt() == "drl" && import.drill.empty()) {
            import.drill = target.GetFullPath();
        }
    }
    return true;
}

}  // namespace

bool ExchangeArchive::Import(const wxString& archive, const wxString& documentsDir, bool ask,
                             const OverwriteQuestion& question, wxString& drill, wxString* reason, Holds holds) {
    const wxString base = wxFileName::DirName(documentsDir).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    if (!wxDirExists(base)) {
        wxFileName::Mkdir(base, 0777, wxPATH_MKDIR_FULL);
    }
    // Every file is read whole beside its target first, and all the targets
    // change together: a failure, or a kill, leaves every file as it was.
    cdz::files::FileSetTransaction set(base, cdz::misc::GetJournalsDir(true));
    prv_Import import{base, question, set, 0, wxString(), wxString()};
    bool done =
        prv_StageArchive(import, prv_ArchiveBytes(archive), archive, ask, holds == Holds::UniformArchives, false);
    wxString why;
    if (done && !set.Commit(why)) {
        wxLogError("Overwriting file %s failed, continuing on to next file..", why);
        import.error = wxString::Format(_("A file could not be replaced: %s"), why);
        done = false;
    }
    if (reason != nullptr) {
        *reason = import.error;
    }
    if (done) {
        drill = import.drill;
    }
    return done;
}

bool ExchangeArchive::IsUniformArchiveName(const wxString& entry) { return wxFileName(entry).GetExt() == "uniform"; }

wxString ExchangeArchive::NestedArchiveMessage(const wxString& entry) {
    return wxString::Format(_("The uniform archive holds another uniform archive, '%s'; a uniform archive holds "
                              "none. Nothing was imported."),
                            entry);
}

wxString ExchangeArchive::ReservedEntryMessage(const wxString& entry) {
    return wxString::Format(_("The archive holds the entry '%s', named like the files the program keeps while it "
                              "writes. Nothing was imported."),
                            entry);
}

wxString ExchangeArchive::OverlongEntryMessage(const wxString& entry) {
    const cdz::misc::ZipEntryNameSize size = cdz::misc::MeasureZipEntryName(entry);
    const size_t shown = 60;
    return wxString::Format(_("The archive holds the entry '%s', whose name is %lld bytes long and %lld levels deep; "
                              "no file of the program's has a name of more than %lld bytes or %lld levels. Nothing "
                              "was imported."),
                            entry.length() > shown ? entry.Left(shown) + "..." : entry, size.bytes, size.parts,
                            cdz::files::FileLimits::kMostZipEntryNameBytes,
                            cdz::files::FileLimits::kMostZipEntryNameParts);
}

void ExchangeArchive::AddPropFilesToZip(Prop& prop, ExchangeExport& archive) {
    // Faces sharing one picture add it once; pictures of one file name from different
    // folders each get a name of their own.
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
        const wxString member = archive.NameFor(path, "Props/" + wxFileName(path).GetFullName());
        prop.SetFacePath(k, "Props" + wxString(wxFileName::GetPathSeparator()) + member.AfterFirst('/'));
        if (std::find(sources.begin(), sources.end(), path) == sources.end()) {
            sources.push_back(path);
        }
    }
    for (const wxString& source : sources) {
        archive.AddCopy(source, "Props/" + wxFileName(source).GetFullName());
    }
}

void ExchangeArchive::AddPropMultiFilesToZip(PropMulti& props, ExchangeExport& archive) {
    for (int i = 0; i < props.GetPropCount(); ++i) {
        AddPropFilesToZip(*props.GetProp(i), archive);
    }
}
