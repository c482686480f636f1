#include "archive/FileSetTransaction.h"

#include "archive/ArchiveNumbers.h"
#include "archive/NewFilesRecord.h"
#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "archive/WriteRecord.h"
#include "archive/WriteTarget.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

namespace {

// The third version marks its temporary names as the program's own. The second
// named the folder the set writes in, and its temporaries ".<name>.<pid>.XXXXXX":
// one of those is still finished or rolled back. The first kept its journal in
// that folder, where imported files lie too, and is not acted on.
const char kHeader[] = "cadenzia file set 3";
const char kUnmarkedHeader[] = "cadenzia file set 2";
const char kJournalStart[] = ".fileset.";
const char kJournalEnd[] = ".journal";

std::string prv_Native(const wxString& path) { return std::string(path.fn_str()); }

wxString prv_Wide(const std::string& path) { return wxString(path.c_str(), wxConvFile); }

// Tabs, line ends and backslashes in a path are escaped: one record, one line.
std::string prv_Escape(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string prv_Unescape(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == 't' ? '\t' : text[i] == 'n' ? '\n' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::vector<std::string> prv_Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(prv_Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

bool prv_SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string prv_FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Whether the name in the open folder is a plain file (no link) of this user's, as our writers make them.
bool prv_IsOwnFile(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// Whether the name in the open folder is a file this program staged (or kept)
// to replace target there.
bool prv_IsStagedFor(int folder, const std::string& name, const std::string& target) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnTemporaryOf(info, folder, target);
}

// Gives a staged file in the open folder (AT_FDCWD: both are paths) the owner,
// group and permissions of the plain file it replaces, or the usual
// permissions. Neither name is followed when it is a link: a link lends nothing
// and is changed by nothing. False, errno set, when the staged file is no file
// this program staged or could not take them.
bool prv_TakeAttributesAt(int folder, const std::string& temporary, const std::string& target) {
    const int fd = ::openat(folder, temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat staged {};
    bool taken = ::fstat(fd, &staged) == 0;
    if (taken && !IsOwnTemporaryOf(staged, folder, target)) {
        errno = EPERM;
        taken = false;
    }
    taken = taken && TakeAttributesOfReplaced(fd, folder, target);
    const int code = errno;
    ::close(fd);
    errno = code;
    return taken;
}

// The path with every link of its folder resolved; empty when its folder does
// not exist or its last part is no name ("", ".", "..").
std::string prv_Resolved(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return std::string();
    }
    const std::string folder = RealFolder(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
    return folder.empty() ? folder : folder + name;
}

// Whether a resolved path lies below the folder (a real path with its separator).
bool prv_Inside(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// Whether path is a temporary file that the process pid made beside target, in
// the same folder; unmarked: named as the second version of the journal named
// them, ".<target's name>.<pid>.XXXXXX".
bool prv_IsTemporaryOf(const std::string& path, const std::string& target, const std::string& pid, bool unmarked) {
    const std::string folder = prv_FolderOf(target);
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 ||
        path.find('/', folder.size()) != std::string::npos) {
        return false;
    }
    const std::string name = path.substr(folder.size());
    const std::string prefix = "." + target.substr(folder.size()) + "." + pid + ".";
    return unmarked ? name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0
                    : IsTemporaryOf(name, target.substr(folder.size()), pid);
}

// A second name for the file at target, beside it under a temporary name of
// ours: a hard link, or a copy where the folder's file system has none.
bool prv_KeepOld(const std::string& target, std::string& kept, wxString& error) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string path;
        const int fd = CreateTemporaryBeside(target, path);
        if (fd < 0) {
            break;
        }
        ::close(fd);
        // The name is ours now: it is freed for the link only for that moment.
        std::remove(path.c_str());
        if (::link(target.c_str(), path.c_str()) == 0) {
            kept = path;
            return true;
        }
        if (errno == EEXIST) {
            continue;
        }
        const bool copied = WriteStreamTo(
                                path,
                                [&](std::ostream& out) {
                                    std::ifstream in(target, std::ios::binary);
                                    if (!in || !(out << in.rdbuf())) {
                                        throw std::runtime_error("cannot copy '" + target + "'");
                                    }
                                },
                                error) &&
                            prv_SyncPath(path, O_RDONLY);
        if (copied) {
            kept = path;
            return true;
        }
        std::remove(path.c_str());
        return false;
    }
    error = wxString::FromUTF8(std::strerror(errno));
    return false;
}

// Puts a kept old file back at its target, or removes a target that was new.
void prv_Restore(const std::string& target, const std::string& kept) {
    if (kept.empty()) {
        std::remove(target.c_str());
    } else {
        std::rename(kept.c_str(), target.c_str());
    }
}

// The same within an open folder, for files of ours only: a new target that is
// no longer a plain file of ours stays, and so does the target a link or a file
// this program did not keep would replace.
bool prv_RestoreAt(int folder, const std::string& target, const std::string& kept) {
    if (kept.empty()) {
        return prv_IsOwnFile(folder, target) && ::unlinkat(folder, target.c_str(), 0) == 0;
    }
    return prv_IsStagedFor(folder, kept, target) && ::renameat(folder, kept.c_str(), folder, target.c_str()) == 0;
}
}  // namespace

FileSetTransaction::FileSetTransaction(const wxString& folder, const wxString& journalFolder)
    : _journalFolder(prv_Native(wxFileName::DirName(journalFolder).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR))) {
    const wxString path = wxFileName::DirName(folder).GetPath(wxPATH_GET_VOLUME);
    if (!path.empty() && !wxFileName::DirExists(path)) {
        wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
    }
    _root = RealFolder(prv_Native(path));
}

FileSetTransaction::~FileSetTransaction() {
    if (!_committed) {
        Unstage(0);
        for (auto folder = _madeFolders.rbegin(); folder != _madeFolders.rend(); ++folder) {
            ::rmdir(folder->c_str());
        }
    }
    if (_journal >= 0) {
        std::remove(_journalPath.c_str());
        ::close(_journal);
    }
}

bool FileSetTransaction::prv_Journal(const std::string& record, wxString& error) {
    if (_journal < 0) {
        if (_root.empty() || _journalFolder.empty()) {
            error = "no folder to write in";
            return false;
        }
        // Private to the user: nobody else may plant or read a journal there.
        if (!wxFileName::DirExists(prv_Wide(_journalFolder))) {
            wxFileName::Mkdir(prv_Wide(_journalFolder), 0700, wxPATH_MKDIR_FULL);
        }
        std::string pattern =
            _journalFolder + kJournalStart + std::to_string(static_cast<long>(::getpid())) + ".XXXXXX" + kJournalEnd;
        _journal = ::mkstemps(pattern.data(), static_cast<int>(std::strlen(kJournalEnd)));
        if (_journal < 0) {
            error = wxString::FromUTF8(std::strerror(errno));
            return false;
        }
        // Held while this program writes the set: the start of another copy leaves it alone.
        ::flock(_journal, LOCK_EX | LOCK_NB);
        _journalPath = pattern;
        if (!WriteWhole(_journal, std::string(kHeader) + "\nroot\t" + prv_Escape(_root) + "\n")) {
            error = wxString::FromUTF8(std::strerror(errno));
            return false;
        }
    }
    if (!WriteWhole(_journal, record + "\n")) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    return true;
}

bool FileSetTransaction::MakeFolder(const wxString& folder, wxString& error) {
    const std::string path = prv_Native(folder);
    struct stat info {};
    if (path.empty() || (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
        return true;
    }
    // Each folder is opened from the one above: the path is walked once, not again
    // for every level, however deep it goes.
    std::vector<std::string> parts;
    for (size_t start = 0; start < path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start && path.compare(start, slash - start, ".") != 0) {
            parts.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    const auto failed = [&](int code) {
        error = wxString::Format("'%s': %s", folder, wxString::FromUTF8(std::strerror(code)));
        return false;
    };
    int fd = ::open(path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string existing = path[0] == '/' ? "/" : "";
    size_t first = 0;
    for (; fd >= 0 && first < parts.size(); ++first) {
        const int next = ::openat(fd, parts[first].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            break;
        }
        ::close(fd);
        fd = next;
        existing += parts[first] + "/";
    }
    const int stopped = errno;
    if (fd >= 0 && first == parts.size()) {
        ::close(fd);
        return true;
    }
    if (fd < 0 || stopped != ENOENT) {
        if (fd >= 0) {
            ::close(fd);
        }
        return failed(stopped);
    }
    // The folders to make lie inside the set's folder, links resolved, and every path
    // the journal names stays one the system can reach: all is checked before the first.
    std::string native = RealFolder(existing.empty() ? std::string(".") : existing);
    struct stat opened {};
    struct stat resolved {};
    if (native.empty() || ::fstat(fd, &opened) != 0 || ::stat(native.c_str(), &resolved) != 0 ||
        opened.st_dev != resolved.st_dev || opened.st_ino != resolved.st_ino) {
        ::close(fd);
        return failed(ENOENT);
    }
    size_t length = native.size();
    for (size_t i = first; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            ::close(fd);
            error = wxString::Format("'%s' climbs out of a folder it makes", folder);
            return false;
        }
        length += parts[i].size() + 1;
    }
    if (!prv_Inside(native + parts[first], _root)) {
        ::close(fd);
        error = wxString::Format("'%s' lies outside '%s'", folder, prv_Wide(_root));
        return false;
    }
    if (length >= PATH_MAX) {
        ::close(fd);
        return failed(ENAMETOOLONG);
    }
    for (size_t i = first; i < parts.size(); ++i) {
        native += parts[i];
        // Noted before it is made: a kill between the two leaves nothing unlisted.
        if (!prv_Journal("folder\t" + prv_Escape(native), error)) {
            ::close(fd);
            return false;
        }
        const bool made = ::mkdirat(fd, parts[i].c_str(), 0777) == 0;
        if (!made && errno != EEXIST) {
            const int code = errno;
            ::close(fd);
            return failed(code);
        }
        if (made) {
            _madeFolders.push_back(native);
        }
        // What stands there now is entered only when it is a folder, never through a link.
        const int next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int code = errno;
        ::close(fd);
        if (next < 0) {
            return failed(code);
        }
        fd = next;
        native += "/";
    }
    ::close(fd);
    return true;
}

std::string FileSetTransaction::Stage(const wxString& target, wxString& error) {
    const std::string given = prv_Native(target);
    if (given.empty()) {
        error = "no file name";
        return std::string();
    }
    // The target as the journal names it: its links resolved, inside the set's folder.
    std::string linked;
    std::string why;
    if (!ResolveWriteTarget(given, linked, why)) {
        error = wxString(why.c_str(), wxConvFile);
        return std::string();
    }
    const std::string native = prv_Resolved(linked);
    if (native.empty()) {
        error = wxString::Format("the folder of '%s' does not exist", target);
        return std::string();
    }
    if (!prv_Inside(native, _root)) {
        // The target itself may lie inside: it is where its link leads that does not.
        error = linked != given ? wxString::Format("'%s' is a link to '%s', which lies outside '%s'", target,
                                                   prv_Wide(native), prv_Wide(_root))
                                : wxString::Format("'%s' lies outside '%s'", target, prv_Wide(_root));
        return std::string();
    }
    // What an earlier writer of this target that died left beside it goes first.
    RemoveStaleTemporaryFiles(prv_Wide(native));
    std::string path;
    const int fd = CreateTemporaryBeside(native, path);
    if (fd < 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        return std::string();
    }
    ::close(fd);
    if (!prv_Journal("file\t" + prv_Escape(path) + "\t" + prv_Escape(native), error)) {
        std::remove(path.c_str());
        return std::string();
    }
    _staged.push_back({path, native, std::string()});
    return path;
}

bool FileSetTransaction::Seal(const std::string& path, wxString& error) {
    // Only what reached the disk may replace an old file.
    if (!prv_SyncPath(path, O_RDONLY)) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    return true;
}

bool FileSetTransaction::StageWrite(const wxString& target, const std::function<void(std::ostream&)>& write,
                                    wxString& error) {
    const std::string path = Stage(target, error);
    if (path.empty()) {
        return false;
    }
    if (!WriteStreamTo(path, write, error) || !Seal(path, error)) {
        Unstage(_staged.size() - 1);
        return false;
    }
    return true;
}

bool FileSetTransaction::StageCopy(const wxString& source, const wxString& target, wxString& error) {
    // The source may come from anywhere: a device or a pipe is refused, not copied without end.
    RegularFile file(prv_Native(source));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(file.ReleaseStream(), &std::fclose);
    if (!in) {
        error = wxString::Format("cannot read '%s'", source);
        return false;
    }
    return StageWrite(
        target,
        [&](std::ostream& out) {
            std::vector<char> buffer(1 << 16);
            size_t count = 0;
            while ((count = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0) {
                out.write(buffer.data(), static_cast<std::streamsize>(count));
            }
            if (std::ferror(in.get()) != 0) {
                throw std::runtime_error("cannot copy '" + std::string(source.utf8_str()) + "'");
            }
        },
        error);
}

void FileSetTransaction::Unstage(size_t keep) {
    while (_staged.size() > keep) {
        std::remove(_staged.back().temporary.c_str());
        if (!_staged.back().backup.empty()) {
            std::remove(_staged.back().backup.c_str());
        }
        _staged.pop_back();
    }
}

bool FileSetTransaction::IsStaged(const wxString& target) const {
    std::string linked;
    std::string why;
    if (!ResolveWriteTarget(prv_Native(target), linked, why)) {
        return false;
    }
    const std::string native = prv_Resolved(linked);
    for (const Staged& staged : _staged) {
        if (staged.target == native) {
            return true;
        }
    }
    return false;
}

bool FileSetTransaction::prv_CheckTarget(const Staged& staged, wxString& error) const {
    const auto fail = [&](int code) {
        error = wxString::Format("'%s': %s", prv_Wide(staged.target), wxString::FromUTF8(std::strerror(code)));
        return false;
    };
    struct stat info {};
    if (::lstat(staged.temporary.c_str(), &info) != 0) {
        return fail(errno);
    }
    if (::lstat(staged.target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return fail(EISDIR);
    }
    const std::string folder = prv_FolderOf(staged.target);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) {
        return fail(errno);
    }
    if (!S_ISDIR(folderInfo.st_mode)) {
        return fail(ENOTDIR);
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return fail(errno);
    }
    return true;
}

void FileSetTransaction::prv_PutBack(size_t placed) {
    wxString ignored;
    // Noted first: a kill while the old files go back lets the next start finish that, not the set.
    if (prv_Journal("abort", ignored)) {
        ::fsync(_journal);
    }
    for (size_t i = placed; i-- > 0;) {
        prv_Restore(_staged[i].target, _staged[i].backup);
        _staged[i].backup.clear();
    }
    _committed = false;
}

bool FileSetTransaction::Commit(wxString& error) {
    if (_committed) {
        return true;
    }
    // Every target is looked at before the first is replaced: one that cannot be
    // replaced leaves them all as they were.
    for (const Staged& staged : _staged) {
        if (!prv_CheckTarget(staged, error)) {
            return false;
        }
    }
    // Each old file keeps a second name until the whole set is in place, so that
    // a rename that still fails can put back those replaced before it.
    for (Staged& staged : _staged) {
        struct stat info {};
        if (::lstat(staged.target.c_str(), &info) != 0) {
            continue;
        }
        wxString why;
        if (!prv_KeepOld(staged.target, staged.backup, why) ||
            !prv_Journal("backup\t" + prv_Escape(staged.temporary) + "\t" + prv_Escape(staged.backup), why)) {
            error = wxString::Format("'%s': %s", prv_Wide(staged.target), why);
            return false;
        }
    }
    // Files dropped by Unstage are no part of the set: the journal says which are.
    if (_journal >= 0 && !_staged.empty()) {
        std::string kept;
        for (const Staged& staged : _staged) {
            kept += "keep\t" + prv_Escape(staged.temporary) + "\n";
        }
        if (!prv_Journal(kept + "commit", error) || ::fsync(_journal) != 0) {
            if (error.empty()) {
                error = wxString::FromUTF8(std::strerror(errno));
            }
            return false;
        }
    }
    _committed = true;
    for (size_t i = 0; i < _staged.size(); ++i) {
        const Staged& staged = _staged[i];
        if (!prv_TakeAttributesAt(AT_FDCWD, staged.temporary, staged.target) ||
            std::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
            error = wxString::Format("'%s': %s", prv_Wide(staged.target), wxString::FromUTF8(std::strerror(errno)));
            prv_PutBack(i);
            return false;
        }
    }
    // The renames reach the disk before the journal that would redo them goes.
    std::vector<std::string> folders;
    for (const Staged& staged : _staged) {
        const std::string folder = prv_FolderOf(staged.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
            prv_SyncPath(folder, O_RDONLY | O_DIRECTORY);
        }
    }
    for (const Staged& staged : _staged) {
        if (!staged.backup.empty()) {
            std::remove(staged.backup.c_str());
        }
    }
    _staged.clear();
    return true;
}

bool FileSetTransaction::IsJournalName(const std::string& name) {
    return IsMarkedName(name, kJournalStart, kJournalEnd);
}

bool IsReservedFileName(const std::string& name) {
    return FileSetTransaction::IsJournalName(name) || NewFilesRecord::IsRecordName(name) || IsWriteRecordName(name) ||
           IsTemporaryName(name);
}

namespace {

// A journal's records, checked against what this program writes. False, with
// the path that gives it away, for any journal that is not one of ours.
struct JournalRecords {
    bool committed = false;
    bool aborted = false;
    std::vector<std::string> folders;
    // Staged file, target, kept old file (empty: the target was new), whether kept in the set.
    struct File {
        std::string temporary;
        std::string target;
        std::string backup;
        bool kept = false;
    };
    std::vector<File> files;
};

bool prv_ReadJournal(const std::vector<std::vector<std::string>>& records, const std::string& pid,
                     const std::vector<std::string>& roots, JournalRecords& journal, std::string& refused) {
    if (records.size() < 2 || records[1].size() != 2 || records[1][0] != "root") {
        refused = "(no folder)";
        return false;
    }
    const bool unmarked = records[0].size() == 1 && records[0][0] == kUnmarkedHeader;
    const std::string& root = records[1][1];
    const bool rootAllowed = std::any_of(roots.begin(), roots.end(), [&](const std::string& allowed) {
        return root == allowed || prv_Inside(root, allowed);
    });
    // The folder as this program wrote it: its real path, within the program's folders.
    if (!rootAllowed || RealFolder(root) != root) {
        refused = root;
        return false;
    }
    // A real path within the folder as it stands now: a link put in since, a "." or "..", a path elsewhere
    // all give it away. One whose folder is gone names nothing to act on.
    const auto within = [&](const std::string& path) {
        const std::string resolved = prv_Resolved(path);
        const std::string ending = path.substr(path.rfind('/'));
        return prv_Inside(path, root) && path.find("//") == std::string::npos &&
               path.find("/./") == std::string::npos && path.find("/../") == std::string::npos && ending != "/." &&
               ending != "/.." && (resolved.empty() || resolved == path);
    };
    const auto fileOf = [&](const std::string& temporary) -> JournalRecords::File* {
        for (JournalRecords::File& file : journal.files) {
            if (file.temporary == temporary) {
                return &file;
            }
        }
        return nullptr;
    };
    for (size_t i = 2; i < records.size(); ++i) {
        const std::vector<std::string>& record = records[i];
        const std::string kind = record.empty() ? std::string() : record[0];
        JournalRecords::File* file = record.size() >= 2 ? fileOf(record[1]) : nullptr;
        if (kind == "folder" && record.size() == 2 && within(record[1])) {
            journal.folders.push_back(record[1]);
        } else if (kind == "file" && record.size() == 3 && within(record[2]) &&
                   prv_IsTemporaryOf(record[1], record[2], pid, unmarked)) {
            journal.files.push_back({record[1], record[2], std::string(), false});
        } else if (kind == "backup" && record.size() == 3 && file != nullptr &&
                   prv_IsTemporaryOf(record[2], file->target, pid, unmarked)) {
            file->backup = record[2];
        } else if (kind == "keep" && record.size() == 2 && file != nullptr) {
            file->kept = true;
        } else if (kind == "commit" && record.size() == 1) {
            journal.committed = true;
        } else if (kind == "abort" && record.size() == 1 && journal.committed) {
            journal.aborted = true;
        } else {
            refused = record.size() >= 2 ? record.back() : kind;
            return false;
        }
    }
    return true;
}

}  // namespace

void FileSetTransaction::Recover(const std::string& journalPath, const std::vector<std::string>& roots) {
    const int fd = ::open(journalPath.c_str(), O_RDWR | O_NOFOLLOW);
    if (fd < 0) {
        return;
    }
    const std::string name = journalPath.substr(journalPath.rfind('/') + 1);
    const std::string pidText = name.substr(std::strlen(kJournalStart), name.find('.', std::strlen(kJournalStart)) -
                                                                             std::strlen(kJournalStart));
    const long pid = std::strtol(pidText.c_str(), nullptr, 10);
    struct stat info {};
    // Ours: a plain file of this user that nobody else may read (as mkstemps makes it).
    const bool own = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                     (info.st_mode & 077) == 0 && !pidText.empty() &&
                     pidText.find_first_not_of("0123456789") == std::string::npos;
    if (!own) {
        wxLogStatus("FileSetTransaction::Recover leaves '%s' alone: this program did not write it",
                    prv_Wide(journalPath));
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || pid == static_cast<long>(::getpid()) || IsOurProcessRunning(pid)) {
        ::close(fd);
        return;
    }
    std::string text;
    char buffer[8192];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    // Only whole lines count: a kill may have cut the last one.
    std::vector<std::vector<std::string>> records;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        records.push_back(prv_Fields(text.substr(start, end - start)));
    }
    if (records.size() < 2 || records.front().size() != 1 ||
        (records.front()[0] != kHeader && records.front()[0] != kUnmarkedHeader)) {
        // Not begun: there is nothing it could have changed.
        const auto begins = [&](const char* header) {
            const std::string begun = std::string(header) + "\nroot\t";
            const size_t length = std::min(text.size(), begun.size());
            return begun.compare(0, length, text, 0, length) == 0;
        };
        if (records.size() < 2 && (begins(kHeader) || begins(kUnmarkedHeader))) {
            std::remove(journalPath.c_str());
        } else {
            wxLogStatus("FileSetTransaction::Recover leaves '%s' alone: it is no journal of this program",
                        prv_Wide(journalPath));
        }
        ::close(fd);
        return;
    }
    JournalRecords journal;
    std::string refused;
    if (!prv_ReadJournal(records, pidText, roots, journal, refused)) {
        wxLogWarning("FileSetTransaction::Recover leaves '%s' alone: it names '%s', which no file set of this "
                     "program writes",
                     prv_Wide(journalPath), prv_Wide(refused));
        ::close(fd);
        return;
    }
    // Each file is acted on within its folder opened without links, by names checked there as they stand.
    for (const JournalRecords::File& file : journal.files) {
        const std::string folderPath = prv_FolderOf(file.target);
        const int folder = OpenFolderWithoutLinks(folderPath);
        if (folder < 0) {
            wxLogWarning("FileSetTransaction::Recover leaves '%s' alone: its folder is gone or no longer a folder",
                         prv_Wide(file.target));
            continue;
        }
        const std::string temporary = file.temporary.substr(folderPath.size());
        const std::string target = file.target.substr(folderPath.size());
        const std::string backup = file.backup.empty() ? std::string() : file.backup.substr(folderPath.size());
        struct stat info {};
        const bool staged = ::fstatat(folder, temporary.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (journal.committed && !journal.aborted && file.kept && staged) {
            if (!prv_TakeAttributesAt(folder, temporary, target)) {
                wxLogWarning("FileSetTransaction::Recover leaves '%s' alone: '%s' is no file this program staged",
                             prv_Wide(file.target), prv_Wide(file.temporary));
            } else if (::renameat(folder, temporary.c_str(), folder, target.c_str()) == 0) {
                wxLogStatus("FileSetTransaction::Recover put '%s' in place", prv_Wide(file.target));
            }
        } else if (journal.aborted && file.kept && !staged && prv_RestoreAt(folder, target, backup)) {
            // Put in place before the commit was given up: the old file went back.
            wxLogStatus("FileSetTransaction::Recover put back '%s'", prv_Wide(file.target));
        }
        // A staged file that is gone was put in place already.
        for (const std::string& name : {temporary, backup}) {
            if (!name.empty() && prv_IsStagedFor(folder, name, target)) {
                ::unlinkat(folder, name.c_str(), 0);
            }
        }
        ::close(folder);
    }
    if (!journal.committed || journal.aborted) {
        for (auto made = journal.folders.rbegin(); made != journal.folders.rend(); ++made) {
            const std::string parentPath = prv_FolderOf(*made);
            const int parent = OpenFolderWithoutLinks(parentPath);
            if (parent >= 0) {
                ::unlinkat(parent, made->substr(parentPath.size()).c_str(), AT_REMOVEDIR);
                ::close(parent);
            }
        }
    }
    wxLogStatus("FileSetTransaction::Recover %s '%s'",
                journal.aborted ? "put back" : journal.committed ? "finished" : "rolled back", prv_Wide(journalPath));
    std::remove(journalPath.c_str());
    ::close(fd);
}

namespace {

// Hands every hidden plain file of the open folder to found, then walks its
// subfolders down to depth levels, skipping hidden ones and the one like skipped.
// Each subfolder is opened from the folder above without following a link, and
// found acts through the open folder: a folder swapped for a link meanwhile leads nowhere.
void prv_Walk(int folder, const std::string& path, int depth, const struct stat& skipped,
              const std::function<void(int folder, const std::string& path, const std::string& name)>& found) {
    DIR* dir = ::fdopendir(::dup(folder));
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> subfolders;
    std::vector<std::string> hidden;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name == "." || name == ".." || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (depth > 0 && name[0] != '.' && (info.st_dev != skipped.st_dev || info.st_ino != skipped.st_ino)) {
                subfolders.push_back(name);
            }
        } else if (S_ISREG(info.st_mode) && name[0] == '.') {
            hidden.push_back(name);
        }
    }
    ::closedir(dir);
    for (const std::string& name : hidden) {
        found(folder, path, name);
    }
    for (const std::string& name : subfolders) {
        const int subfolder = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (subfolder >= 0) {
            prv_Walk(subfolder, path + name + "/", depth - 1, skipped, found);
            ::close(subfolder);
        }
    }
}

}  // namespace

void TidyUnfinishedWrites(const wxString& journalFolder, const std::vector<wxString>& folders, int depth) {
    std::vector<std::string> roots;
    for (const wxString& folder : folders) {
        const std::string real = RealFolder(prv_Native(folder));
        if (!real.empty()) {
            roots.push_back(real);
        }
    }
    // The sets first: a committed set still needs the files it staged.
    const std::string journals = RealFolder(prv_Native(journalFolder));
    struct stat journalsInfo {};
    std::vector<std::string> ours;
    std::vector<std::string> newFiles;
    std::vector<std::string> records;
    if (const int folder = OpenFolderWithoutLinks(journals); folder >= 0) {
        ::fstat(folder, &journalsInfo);
        prv_Walk(folder, journals, 0, journalsInfo, [&](int, const std::string& path, const std::string& name) {
            if (FileSetTransaction::IsJournalName(name)) {
                ours.push_back(path + name);
            } else if (NewFilesRecord::IsRecordName(name)) {
                newFiles.push_back(path + name);
            } else if (IsWriteRecordName(name)) {
                records.push_back(path + name);
            }
        });
        ::close(folder);
    }
    for (const std::string& journal : ours) {
        FileSetTransaction::Recover(journal, roots);
    }
    for (const std::string& record : newFiles) {
        NewFilesRecord::Recover(record, roots);
    }
    // Single files written outside these folders, by a program killed meanwhile.
    for (const std::string& record : records) {
        RemoveRecordedTemporaries(record);
    }
    for (const std::string& root : roots) {
        const int folder = OpenFolderWithoutLinks(root);
        if (folder < 0) {
            continue;
        }
        prv_Walk(folder, root, depth, journalsInfo, [](int at, const std::string& path, const std::string& name) {
            // Named like a journal, among the user's files: an older version's or one brought in from
            // outside. What it names is not ours to change, nor is the file ours to remove.
            if (FileSetTransaction::IsJournalName(name) || NewFilesRecord::IsRecordName(name) ||
                IsWriteRecordName(name)) {
                wxLogStatus("cdz::files::TidyUnfinishedWrites leaves '%s' alone: no journal of this program lies there",
                            prv_Wide(path + name));
            } else if (RemoveIfAbandoned(at, name)) {
                wxLogStatus("cdz::files::TidyUnfinishedWrites removed '%s'", prv_Wide(path + name));
            }
        });
        ::close(folder);
    }
}

}  // namespace cdz::files
