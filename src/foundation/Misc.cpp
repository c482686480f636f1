/*
 * Finds the folders the program reads and writes, and holds shared helpers for paths, file copies,
 * zip archives, drawn text and readable names. The document folders hang off GetCdzDocumentsDir,
 * which keeps its result in one static value until ForgetCdzDocumentsDir clears it. Zip work goes
 * in two stages: an entry's name is measured and checked first, then its bytes pass block by block
 * through ReadZipEntryBlocks into a file or a string, counted against a limit. CopyZipEntryTo and
 * ReadZipEntry read from the entry the zip stream has open, so the caller must have moved it
 * there. The drawing helpers share one baseline shift for PDF contexts.
 */
#include "foundation/Misc.h"

#include "archive/ArchiveLimits.h"
#include "archive/FileSetTransaction.h"
#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "foundation/DebugTextStream.h"
#include "foundation/FieldView.h"
#include "foundation/PromptService.h"
#include "foundation/ZipListing.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace cdz::misc {
namespace {
// The static lives inside the function, so it is built on the first call, whichever caller comes
// first. The reference lets GetCdzDocumentsDir fill it and ForgetCdzDocumentsDir empty it; an
// empty optional means the folder is still to be found or made.
std::optional<wxString>& RememberedCdzDocumentsDir() {
    static std::optional<wxString> dir;
    return dir;
}

// Adds a separator but takes none away: a path that already ends in one keeps it even when
// withSeparator is false. Callers that want a bare path must pass a bare path in.
wxString WithSeparator(const wxString& path, bool withSeparator) {
    if (!withSeparator || path.EndsWith(wxFILE_SEP_PATH)) {
        return path;
    }
    return path + wxFILE_SEP_PATH;
}

// The program's folder in an XDG base folder: variable's value, else fallback below the home
// folder. Named for the program, not for the running executable (tests run under other names).
wxString ProgramXdgDir(const char* variable, const char* fallback, bool withSeparator) {
    wxString base;
    // A variable that is set but empty counts as unset; otherwise the folder would land at
    // "/Cadenzia" in the root.
    if (!wxGetEnv(variable, &base) || base.empty()) {
        base = wxFileName::GetHomeDir() + fallback;
    }
    return WithSeparator(base + "/Cadenzia", withSeparator);
}
}  // namespace

wxString GetDocumentsDir(bool withSeparator) {
    // The toolkit gives the XDG Documents folder, or the bare home when none is
    // configured; documents then go to ~/Documents as on every desktop.
    wxFileName dir = wxFileName::DirName(wxStandardPaths::Get().GetDocumentsDir());
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    // With the home folder /home/u, a toolkit answer of /home/u becomes /home/u/Documents, while
    // /home/u/Papers stays as it is. The path is normalised first, so that dots or a tilde do not
    // hide a match.
    if (dir.SameAs(wxFileName::DirName(wxFileName::GetHomeDir()))) {
        dir.AppendDir("Documents");
    }
    return WithSeparator(dir.GetPath(wxPATH_GET_VOLUME), withSeparator);
}

wxString GetUserDocumentsDir(bool withSeparator) { return GetDocumentsDir(withSeparator); }

// Only a success is remembered. When the folder cannot be made, the caller gets the plain
// Documents folder for now, and the next call tries again. The remembered path has no trailing
// separator, so each call can add one or not as asked.
wxString GetCdzDocumentsDir(bool withSeparator) {
    auto& remembered = RememberedCdzDocumentsDir();
    if (remembered) {
        return WithSeparator(*remembered, withSeparator);
    }
    wxFileName dir = wxFileName::DirName(GetDocumentsDir(true));
    dir.AppendDir("Cadenzia");
    if (!dir.DirExists() && !dir.Mkdir(0777, wxPATH_MKDIR_FULL)) {
        wxLogWarning("cdz::misc::GetCdzDocumentsDir: Making directory %s failed.", dir.GetFullPath());
        return GetDocumentsDir(withSeparator);
    }
    remembered = dir.GetPath(wxPATH_GET_VOLUME);
    return WithSeparator(*remembered, withSeparator);
}

void ForgetCdzDocumentsDir() { RememberedCdzDocumentsDir().reset(); }

// Joins the name as plain text, which is why the program's folder is asked for with its separator.
// That folder is made on the way if needed, the subfolder is not: whoever writes there must see
// that it exists.
wxString GetDocumentsSubDir(const wxString& name, bool withSeparator) {
    return WithSeparator(GetCdzDocumentsDir(true) + name, withSeparator);
}

wxString GetCanvasesDir(bool withSeparator) { return GetDocumentsSubDir("Canvases", withSeparator); }
wxString GetDrillsDir(bool withSeparator) { return GetDocumentsSubDir("Drills", withSeparator); }
wxString GetFlagsDir(bool withSeparator) { return GetDocumentsSubDir("Flags", withSeparator); }
wxString GetFormsDir(bool withSeparator) { return GetDocumentsSubDir("Forms", withSeparator); }
wxString GetDrumsDir(bool withSeparator) { return GetDocumentsSubDir("Drums", withSeparator); }
wxString GetMusicDir(bool withSeparator) { return GetDocumentsSubDir("Music", withSeparator); }
wxString GetPerformerMarkersDir(bool withSeparator) { return GetDocumentsSubDir("PerformerMarkers", withSeparator); }
wxString GetPropsDir(bool withSeparator) { return GetDocumentsSubDir("Props", withSeparator); }
wxString GetUniformsDir(bool withSeparator) { return GetDocumentsSubDir("Uniforms", withSeparator); }

wxString GetAutoSavePath() { return GetDrillsDir(true) + "__autoSave.tmp"; }

wxString GetUserDataDir(bool withSeparator) { return ProgramXdgDir("XDG_DATA_HOME", "/.local/share", withSeparator); }

// The mode 0700 applies when the folder is made here; one that already exists keeps the mode it
// has. The path is returned even when making it failed, so a caller learns of that only from the
// log or from its own first use of the folder.
wxString GetJournalsDir(bool withSeparator) {
    const wxString dir = GetUserDataDir(true) + "Journals";
    if (!wxFileName::DirExists(dir) && !wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL)) {
        wxLogWarning("cdz::misc::GetJournalsDir: Making directory %s failed.", dir);
    }
    return WithSeparator(dir, withSeparator);
}

wxString GetUserCacheDir(bool withSeparator) { return ProgramXdgDir("XDG_CACHE_HOME", "/.cache", withSeparator); }

wxString GetResourcesDir(bool withSeparator) {
    return WithSeparator(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_VOLUME),
                         withSeparator);
}

wxString GetMessageCaption() { return "Cadenzia: " + wxString(_("Drill Design for Marching Bands")); }

// Works on text, after both paths are made absolute and free of dots and tilde; a relative path is
// therefore taken from the current working folder. With the parent /home/u/Shows, the path
// /home/u/Shows/Drills/a.cdz gives Drills/a.cdz. Apart from the volume, letters must match in
// case.
wxString RemoveParentDir(wxString path, wxString parentDir) {
    wxFileName file(path);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    wxFileName parent = wxFileName::DirName(parentDir);
    parent.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    // Drive letters compare without regard to case (there are none on Unix).
    if (parent.HasVolume()) {
        parent.SetVolume(parent.GetVolume().Upper());
        wxLogDebug("volume1=%s", parent.GetVolume());
    }
    if (file.HasVolume()) {
        file.SetVolume(file.GetVolume().Upper());
        wxLogDebug("volume2=%s", file.GetVolume());
    }
    path = file.GetFullPath();
    wxLogDebug("cdz::misc::RemoveHomeDir: path=%s", path);
    // The trailing separator makes the match end at a whole folder name: without it /home/u/Show
    // would count as the parent of /home/u/Shows/a.cdz. It also keeps the rest from starting with
    // a separator.
    const wxString docDir = parent.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    wxLogDebug("cdz::misc::RemoveDocDir: docDir=%s", docDir);
    wxString rest;
    if (path.StartsWith(docDir, &rest)) {
        wxLogDebug("cdz::misc::RemoveHomeDir: newPath=%s", rest);
        return rest;
    }
    wxLogStatus("Misc::RemoveHomeDir(%s) path is not under homeDir", path);
    return path;
}

// Asking for the program's folder may create it, so even this seemingly pure path function can
// touch the disk.
wxString RemoveDocDir(wxString path) { return RemoveParentDir(path, GetCdzDocumentsDir(true)); }

wxString RemoveHomeDir(wxString path) { return RemoveParentDir(path, wxFileName::GetHomeDir()); }

// The extension is passed without its dot, and a different one is kept rather than replaced:
// "show.txt" with "Cadenzia" becomes "show.txt.Cadenzia".
wxString WithExtension(const wxString& path, const wxString& extension) {
    return wxFileName(path).GetExt().IsSameAs(extension, false) ? path : path + "." + extension;
}

void FixPathSeparators(wxString& path) {
    if (wxFILE_SEP_PATH == '/') {
        path.Replace("\\", "/");
    } else {
        path.Replace("/", "\\");
    }
}

bool LocateMissingFile(wxString& path) {
    wxString message;
    // This name stands for a drill with no show file at all. It changes the wording of the
    // question only; the search that follows is the same.
    if (path == "DoesNotExist.Cdz") {
        message = wxString(_("No show file (.Cdz) can be found for this drill,")) + "\n";
    } else {
        message =
            wxString(_("The file")) + " \"" + path.AfterLast(wxFILE_SEP_PATH) + "\" " + _("cannot be found") + ",\n";
    }
    message += _("would you like to find it or an alternative now?");

    if (PromptService::Get().ShowMessage(message, GetMessageCaption(), wxYES_NO | wxICON_WARNING | wxCENTRE) != wxYES) {
        return false;
    }
    // BeforeLast gives nothing for a bare file name: the dialog then opens where the system places it.
    const wxString chosen = PromptService::Get().ChooseFile(
        _("Choose a File to Open"), path.BeforeLast(wxFILE_SEP_PATH), wxEmptyString, _("All Files (*.*)|*.*"),
        PromptService::kOpenFile | PromptService::kFileMustExist);
    // A cancelled dialog gives an empty string. The caller's path is overwritten only after this
    // test, so it keeps its old value whenever the answer is false.
    if (chosen.empty()) {
        return false;
    }
    path = chosen;
    return true;
}

// Each check comes before the destination is touched: same text, same file on disk, then a source
// that opens. Only after them does the writer start.
bool CopyFile(wxString source, wxString destination) {
    if (source == destination) {
        return false;
    }
    // Two spellings of one file: creating the destination would empty the source.
    std::error_code error;
    if (std::filesystem::equivalent(source.fn_str().data(), destination.fn_str().data(), error)) {
        return false;
    }
    // An unreadable source must not empty an existing destination.
    wxFile in(cdz::files::RegularFile(std::string(source.fn_str())).Release());
    if (!in.IsOpened()) {
        wxLogError("Cannot open file '%s'.", source);
        return false;
    }
    // Through the one safe writer: a copy cut short keeps the destination as it was.
    wxString why;
    // The callback returns nothing, so a failed read can leave it only as an exception; simply
    // ending the loop would pass a shortened copy off as complete.
    return cdz::files::WriteFileSafely(
        destination,
        [&in](std::ostream& out) {
            // Left unfilled: every byte read is written over first.
            constexpr size_t kBufferBytes = size_t(1) << 16;
            const std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
            while (true) {
                const ssize_t count = in.Read(buffer.get(), kBufferBytes);
                // Read gives wxInvalidOffset on an error, 0 at the end of the file, and otherwise
                // the bytes it got, which may be fewer than asked. A short read is thus no sign of
                // the end, and only count bytes of the buffer are valid.
                if (count == wxInvalidOffset) {
                    throw std::runtime_error("the source could not be read whole");
                }
                if (count == 0) {
                    break;
                }
                out.write(buffer.get(), count);
            }
        },
        why);
}

// Opens a stream of its own, so the test moves no read position that a caller holds on the same
// file.
bool IsZipFile(const wxString& path) {
    wxFFileInputStream file(cdz::files::RegularFile(std::string(path.fn_str())).ReleaseStream());
    return file.IsOk() && IsZipStream(file);
}

// Uses up four bytes of the stream and does not put them back: a caller that wants to read the
// archive afterwards must rewind or open it again. Input shorter than four bytes is not a zip.
bool IsZipStream(wxInputStream& in) {
    char head[4] = {};
    if (in.Read(head, sizeof head).LastRead() != sizeof head) {
        return false;
    }
    // A local file header, or the end record of an archive with no entries.
    return std::string(head, 4) == std::string("PK\x03\x04", 4) || std::string(head, 4) == std::string("PK\x05\x06", 4);
}

namespace {
// An entry name that is absolute or climbs with ".." would write outside the target folder.
bool ZipEntryStaysInside(const wxString& name) {
    if (name.empty() || wxFileName(name).IsAbsolute() || name.StartsWith(wxFILE_SEP_PATH)) {
        return false;
    }
    // Compares whole parts, so "a..b/c" passes while "a/../b" is refused, even though it would end
    // up inside. Splitting at the platform's separator requires a name in native form, as
    // IsSafeZipEntry passes it.
    wxStringTokenizer parts(name, wxFILE_SEP_PATH);
    while (parts.HasMoreTokens()) {
        if (parts.GetNextToken() == "..") {
            return false;
        }
    }
    return true;
}
}  // namespace

// Counts a part at its first character after a separator or at the start, so doubled, leading and
// trailing separators add none. "a//b\c.txt" has 10 bytes and 3 parts: a, b and c.txt. Bytes are
// counted in UTF-8, where an accented letter takes more than one.
ZipEntryNameSize MeasureZipEntryName(const wxString& name) {
    ZipEntryNameSize size;
    size.bytes = static_cast<long long>(name.utf8_str().length());
    bool inPart = false;
    for (const wxUniChar c : name) {
        const bool separator = c == '/' || c == '\\';
        size.parts += !separator && !inPart ? 1 : 0;
        inPart = !separator;
    }
    return size;
}

bool IsOverlongZipEntryName(const wxString& name) {
    const ZipEntryNameSize size = MeasureZipEntryName(name);
    // Both limits are inclusive: a name exactly at the limit is still accepted.
    return size.bytes > cdz::files::FileLimits::kMostZipEntryNameBytes ||
           size.parts > cdz::files::FileLimits::kMostZipEntryNameParts;
}

bool IsSafeZipEntry(const wxZipEntry& entry) {
    // Links are no concern: the zip reader writes every entry, a link's too, as a plain file.
    const wxString name = entry.GetName(wxPATH_NATIVE);
    return !IsOverlongZipEntryName(name) && ZipEntryStaysInside(name);
}

// A refused name costs only that entry and the loop goes on, while an entry that is damaged or too
// large ends the run. Files expanded before that point stay in the destination, so a false result
// can leave a partly filled folder.
bool ExpandZippedFile(const wxFileName& archive, const wxFileName& destinationDir) {
    wxFFileInputStream file(cdz::files::RegularFile(std::string(archive.GetFullPath().fn_str())).ReleaseStream());
    if (!file.IsOk()) {
        wxLogError("Cannot open file '%s'.", archive.GetFullName());
        return false;
    }
    // The zip reader finds no entry in a foreign file and would report an empty success.
    if (!IsZipFile(archive.GetFullPath())) {
        wxLogError("'%s' is not a zip archive.", archive.GetFullName());
        return false;
    }
    // The reader starts at the first byte, since IsZipFile looked at the archive through a
    // separate stream.
    wxZipInputStream zip(file, wxConvLocal);
    const wxString base = destinationDir.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    bool result = true;
    std::unique_ptr<wxZipEntry> entry;
    // GetNextEntry hands over a new entry that the caller owns, and reset frees the previous one.
    // The part after the comma is the loop's test: a null entry ends it.
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString name = entry->GetName(wxPATH_NATIVE);
        // IsSafeZipEntry checks the length too; testing it here first gives such a name its own
        // message and leaves the next test to mean the location alone. The log shows just 80
        // characters, as the name may be huge.
        if (IsOverlongZipEntryName(name)) {
            wxLogError("Refusing archive entry '%s': its name is longer or deeper than any file's.", name.Left(80));
            result = false;
            continue;
        }
        if (!IsSafeZipEntry(*entry)) {
            wxLogError("Refusing archive entry '%s': it lies outside the target folder.", name);
            result = false;
            continue;
        }
        const wxString targetPath = base + name;
        if (entry->IsDir()) {
            GetDebugTextStream() << "newDir.GetFullPath(): " << targetPath << "\n";
            wxFileName::Mkdir(targetPath, 0777, wxPATH_MKDIR_FULL);
            continue;
        }
        if (!zip.OpenEntry(*entry) || !zip.CanRead()) {
            wxLogError("Cannot read archive entry '%s'.", name);
            result = false;
            break;
        }
        const wxFileName target(targetPath);
        GetDebugTextStream() << "Creating File: " << target.GetFullPath() << "...\n";
        // An archive may hold a file without an entry for its folder, or list the folder later, so
        // the folder is made here when it is missing.
        if (!target.DirExists()) {
            wxFileName::Mkdir(target.GetPath(), 0777, wxPATH_MKDIR_FULL);
        }
        if (target.FileExists() && !wxRemoveFile(target.GetFullPath())) {
            wxLogWarning("Overwriting file %s failed, continuing on to next file..", target.GetFullName());
            continue;
        }
        const ZipEntryCopy copy = CopyZipEntryTo(zip, target.GetFullPath(), MostZipEntryBytes(name));
        if (copy == ZipEntryCopy::Damaged) {
            wxLogError("Cannot read archive entry '%s'.", name);
            result = false;
            break;
        }
        if (copy == ZipEntryCopy::TooLarge) {
            wxLogError("Refusing archive entry '%s': it expands beyond %lld bytes.", name, MostZipEntryBytes(name));
            result = false;
            break;
        }
        if (copy == ZipEntryCopy::NotCreated) {
            wxLogError("Cannot create file '%s'.", target.GetFullPath());
            result = false;
        }
    }
    return result;
}

// Judges by the last extension in any case, not by content: "Song.MP3" gets the music limit,
// "song.mp3.txt" the general one.
long long MostZipEntryBytes(const wxString& name) {
    const wxString extension = wxFileName(name).GetExt().Lower();
    const bool music = extension == "mp3" || extension == "wav" || extension == "ogg" || extension == "flac";
    return music ? cdz::files::FileLimits::kMostZipMusicBytes : cdz::files::FileLimits::kMostZipEntryBytes;
}

namespace {
// Reads the open entry in blocks, handing each to take, and stops past most bytes or
// past the size the entry declares: the bytes are counted as they come.
template <class Take>
ZipEntryCopy ReadZipEntryBlocks(wxZipInputStream& zip, long long most, Take take) {
    // The length is wxInvalidOffset when the entry does not state its size up front. A stated size
    // above the limit is refused before a single byte is expanded.
    const long long declared = zip.GetLength();
    if (declared != wxInvalidOffset && declared > most) {
        return ZipEntryCopy::TooLarge;
    }
    // The zip reader finds an entry that expands beyond its declared size only at its
    // end: it is stopped at the first byte too many, not after gigabytes.
    const bool known = declared != wxInvalidOffset;
    // A stated size is at most the limit here, so it is the tighter bound. Without one, and with
    // most at 100000, a first full block of 65536 is handed on; a second brings the total to
    // 131072 and ends in TooLarge before take sees it.
    const long long limit = known ? declared : most;
    char block[65536];
    long long total = 0;
    for (;;) {
        const size_t got = zip.Read(block, sizeof block).LastRead();
        // Nothing read means either the end or an error; the stream's last error, looked at after
        // the loop, tells them apart.
        if (got == 0) {
            break;
        }
        total += static_cast<long long>(got);
        if (total > limit) {
            return known ? ZipEntryCopy::Damaged : ZipEntryCopy::TooLarge;
        }
        // A false from take means the target could not accept the block, so reading on would be
        // pointless.
        if (!take(block, got)) {
            return ZipEntryCopy::NotCreated;
        }
    }
    // Damaged data shows only while it is read.
    if (zip.GetLastError() != wxSTREAM_EOF && zip.GetLastError() != wxSTREAM_NO_ERROR) {
        return ZipEntryCopy::Damaged;
    }
    return ZipEntryCopy::Written;
}
}  // namespace

// The count is set to 0 first and filled in only on success, so a caller never sees the size of a
// file that was removed. Opening the output empties a file already at the path, and a later
// failure deletes it: the path should be one whose old content is not needed.
ZipEntryCopy CopyZipEntryTo(wxZipInputStream& zip, const wxString& path, long long most, long long* copied) {
    if (copied != nullptr) {
        *copied = 0;
    }
    wxFFileOutputStream out(path);
    if (!out.IsOk()) {
        return ZipEntryCopy::NotCreated;
    }
    long long written = 0;
    ZipEntryCopy result = ReadZipEntryBlocks(zip, most, [&out, &written](const char* block, size_t size) {
        written += static_cast<long long>(size);
        return out.WriteAll(block, size);
    });
    // Closing flushes what is still buffered, so a full disk may show only here and must turn
    // success into failure. An earlier verdict such as Damaged is kept. The file is closed before
    // it is removed, as some platforms refuse to delete an open one.
    if (!out.Close() && result == ZipEntryCopy::Written) {
        result = ZipEntryCopy::NotCreated;
    }
    // No half-written file stays behind.
    if (result != ZipEntryCopy::Written) {
        wxRemoveFile(path);
        return result;
    }
    if (copied != nullptr) {
        *copied = written;
    }
    return result;
}

ZipEntryCopy ReadZipEntry(wxZipInputStream& zip, std::string& content, long long most) {
    content.clear();
    const ZipEntryCopy result = ReadZipEntryBlocks(zip, most, [&content](const char* block, size_t size) {
        content.append(block, size);
        return true;
    });
    if (result != ZipEntryCopy::Written) {
        // Clearing alone would keep the memory, which may have grown close to the limit by the
        // time the entry failed.
        content.clear();
        content.shrink_to_fit();
    }
    return result;
}

// Looks at every folder in the name as well as the file's own part, with either separator:
// "Props\a/b" is tested as Props, a and b. The '\0' turns off the escape character of wxSplit.
bool IsReservedZipEntryName(const wxString& name) {
    wxString parts = name;
    parts.Replace("\\", "/");
    for (const wxString& part : wxSplit(parts, '/', '\0')) {
        if (cdz::files::IsReservedFileName(std::string(part.fn_str()))) {
            return true;
        }
    }
    return false;
}

// The first failing check decides the answer. Since the length has passed by then, Unsafe means
// that the name is empty or leads outside the target folder.
ZipListing CheckZipEntryName(const wxZipEntry& entry) {
    // The length first: it is the one check that costs nothing for any name.
    if (IsOverlongZipEntryName(entry.GetName(wxPATH_NATIVE))) {
        return ZipListing::Overlong;
    }
    if (!IsSafeZipEntry(entry)) {
        return ZipListing::Unsafe;
    }
    return IsReservedZipEntryName(entry.GetName(wxPATH_UNIX)) ? ZipListing::Reserved : ZipListing::Listed;
}

ZipListing ListZipEntries(const wxString& path, std::vector<std::unique_ptr<wxZipEntry>>& entries,
                          wxString& unsafeName) {
    wxFFileInputStream file(cdz::files::RegularFile(std::string(path.fn_str())).ReleaseStream());
    return ListZipEntries(file, entries, unsafeName);
}

// Appends to entries without clearing it, so the caller should pass an empty vector; otherwise
// older entries would hide an archive that has none. The first refused name stops the listing,
// fills unsafeName and leaves the entries before it in the vector. An archive with no entries
// counts as Damaged here, although IsZipStream accepts it.
ZipListing ListZipEntries(wxInputStream& archive, std::vector<std::unique_ptr<wxZipEntry>>& entries,
                          wxString& unsafeName) {
    wxZipInputStream zip(archive, wxConvLocal);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        const ZipListing checked = CheckZipEntryName(*entry);
        if (checked != ZipListing::Listed) {
            unsafeName = entry->GetName(wxPATH_NATIVE);
            return checked;
        }
        entries.push_back(std::move(entry));
    }
    if (zip.GetLastError() == wxSTREAM_READ_ERROR || entries.empty()) {
        return ZipListing::Damaged;
    }
    return ZipListing::Listed;
}

bool IsToolkitRunning() { return wxTheApp != nullptr && wxTheApp->IsGUI(); }

// The test makes repeated calls harmless: a database made by the toolkit or by an earlier call is
// kept.
void EnsureColourNames() {
    if (wxTheColourDatabase == nullptr) {
        wxTheColourDatabase = new wxColourDatabase;
    }
}

// Asks the loaded catalogue, not the system's locale. Without a translation wxGetTranslation
// returns "Set: " itself and the answer is false. The text must match the catalogue entry exactly,
// so changing one means changing the other.
bool IsChineseLocale() {
    return wxGetTranslation("Set: ") == wxString::FromUTF8("\xe5\x9c\xba\xe6\x99\xaf\xef\xbc\x9a");
}

namespace {

// How far a PDF context's baseline lies below the text's top.
int prv_BaselineShift(wxDC* dc, const wxString& text) {
    wxCoord width = 0, height = 0, descent = 0;
    dc->GetTextExtent(text, &width, &height, &descent);
    // A text 20 high with a descent of 4 has its baseline 16 below its top.
    return height - descent;
}

}  // namespace

void DrawTextAt(wxDC* dc, const wxString& text, const wxPoint& point, bool pdf) {
    wxPoint at = point;
    if (pdf) {
        at.y += prv_BaselineShift(dc, text);
    }
    dc->DrawText(text, at);
}

// Moves left by half the width in whole units: a text 41 wide at x 100 starts at 80. The shift for
// PDF is left to DrawTextAt, so it is applied once.
void DrawTextCentred(wxDC* dc, const wxString& text, const wxPoint& point, bool pdf) {
    DrawTextAt(dc, text, wxPoint(point.x - dc->GetTextExtent(text).GetWidth() / 2, point.y), pdf);
}

void DrawRotatedTextAt(wxDC* dc, const wxString& text, const wxPoint& point, double angle, bool pdf) {
    wxPoint at = point;
    if (pdf) {
        const int shift = prv_BaselineShift(dc, text);
        // With a shift of 16, text at y 100 is drawn at 116, but at 84 when turned by 180 degrees.
        // The bounds themselves are excluded, and the angle is compared as given, so a caller
        // should pass 180 rather than -180.
        at.y += angle > 175.0 && angle < 185.0 ? -shift : shift;
    }
    dc->DrawRotatedText(text, at, angle);
}

wxString ReadableName(const wxString& storedName) {
    const wxString translated = wxGetTranslation(storedName);
    // An unchanged text is taken as having no translation, and the name is then spelled out from
    // its own letters.
    if (translated != storedName) {
        return translated;
    }
    wxString readable;
    for (size_t i = 0; i < storedName.length(); ++i) {
        const wxUniChar c = storedName[i];
        if (i == 0) {
            readable += wxString(c).Upper();
            continue;
        }
        const wxUniChar before = storedName[i - 1];
        // A space goes before a capital that follows a small letter and before a digit that
        // follows a letter. In "bass18" the 1 follows an s and gets one, the 8 follows a digit and
        // does not, giving "Bass 18". Runs of capitals stay together.
        const bool wordStarts = (wxIsupper(c) && wxIslower(before)) || (wxIsdigit(c) && wxIsalpha(before));
        if (wordStarts) {
            readable += ' ';
        }
        readable += c;
    }
    return readable;
}

wxString ReadableGroupName(const wxString& storedName) {
    // An id of 0 means that no equipment has this name. Such a group keeps its exact spelling, so
    // a name like "leftSide" is not split or translated.
    return FieldView::Get().GetEquipmentId(storedName) != 0 ? ReadableName(storedName) : storedName;
}

}  // namespace cdz::misc
