#include "archive/FileSetTransaction.h"

#include "archive/ArchiveNumbers.h"
#include "archive/SafeFileWriter.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

namespace {

const char kHeader[] = "cadenzia file set 1";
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

bool prv_WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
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

bool prv_Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The permissions a replaced file keeps, or the usual ones for a new file.
void prv_TakePermissions(const std::string& temporary, const std::string& target) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~mask);
    ::chmod(temporary.c_str(), mode);
}

}  // namespace

FileSetTransaction::FileSetTransaction(const wxString& journalFolder)
    : _journalFolder(prv_Native(wxFileName::DirName(journalFolder).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR))) {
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
        if (!prv_WriteAll(_journal, std::string(kHeader) + "\n")) {
            error = wxString::FromUTF8(std::strerror(errno));
            return false;
        }
    }
    if (!prv_WriteAll(_journal, record + "\n")) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    return true;
}

bool FileSetTransaction::MakeFolder(const wxString& folder, wxString& error) {
    const wxString path = wxFileName::DirName(folder).GetPath(wxPATH_GET_VOLUME);
    if (path.empty() || wxFileName::DirExists(path)) {
        return true;
    }
    if (!MakeFolder(wxFileName(path).GetPath(wxPATH_GET_VOLUME), error)) {
        return false;
    }
    const std::string native = prv_Native(path);
    // Noted before it is made: a kill between the two leaves nothing unlisted.
    if (!prv_Journal("folder\t" + prv_Escape(native), error)) {
        return false;
    }
    if (::mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    _madeFolders.push_back(native);
    return true;
}

std::string FileSetTransaction::Stage(const wxString& target, wxString& error) {
    const std::string native = prv_Native(target);
    if (native.empty()) {
        error = "no file name";
        return std::string();
    }
    // What an earlier writer of this target that died left beside it goes first.
    RemoveStaleTemporaryFiles(target);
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
    _staged.push_back({path, native});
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
    std::ifstream in(prv_Native(source), std::ios::binary);
    if (!in) {
        error = wxString::Format("cannot read '%s'", source);
        return false;
    }
    return StageWrite(
        target,
        [&](std::ostream& out) {
            std::vector<char> buffer(1 << 16);
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
                out.write(buffer.data(), in.gcount());
            }
            if (in.bad()) {
                throw std::runtime_error("cannot copy '" + std::string(source.utf8_str()) + "'");
            }
        },
        error);
}

void FileSetTransaction::Unstage(size_t keep) {
    while (_staged.size() > keep) {
        std::remove(_staged.back().temporary.c_str());
        _staged.pop_back();
    }
}

bool FileSetTransaction::IsStaged(const wxString& target) const {
    const std::string native = prv_Native(target);
    for (const Staged& staged : _staged) {
        if (staged.target == native) {
            return true;
        }
    }
    return false;
}

bool FileSetTransaction::Commit(wxString& error) {
    if (_committed) {
        return true;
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
    bool all = true;
    for (const Staged& staged : _staged) {
        prv_TakePermissions(staged.temporary, staged.target);
        if (std::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
            if (all) {
                error = wxString::Format("'%s': %s", prv_Wide(staged.target), wxString::FromUTF8(std::strerror(errno)));
            }
            all = false;
            std::remove(staged.temporary.c_str());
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
    _staged.clear();
    return all;
}

bool FileSetTransaction::IsJournalName(const std::string& name) {
    const size_t start = std::strlen(kJournalStart);
    const size_t end = std::strlen(kJournalEnd);
    return name.size() > start + end && name.compare(0, start, kJournalStart) == 0 &&
           name.compare(name.size() - end, end, kJournalEnd) == 0;
}

void FileSetTransaction::Recover(const std::string& journalPath) {
    const int fd = ::open(journalPath.c_str(), O_RDWR | O_NOFOLLOW);
    if (fd < 0) {
        return;
    }
    const std::string name = journalPath.substr(journalPath.rfind('/') + 1);
    const long pid = std::strtol(name.c_str() + std::strlen(kJournalStart), nullptr, 10);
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
    if (records.empty() || records.front().size() != 1 || records.front()[0] != kHeader) {
        // Not begun (or not ours): there is nothing it could have changed.
        if (text.empty() || std::string(kHeader).compare(0, text.size(), text) == 0) {
            std::remove(journalPath.c_str());
        }
        ::close(fd);
        return;
    }
    const bool committed = records.back().size() == 1 && records.back()[0] == "commit";
    std::vector<std::string> kept;
    for (const auto& record : records) {
        if (record.size() == 2 && record[0] == "keep") {
            kept.push_back(record[1]);
        }
    }
    std::vector<std::string> folders;
    for (const auto& record : records) {
        if (record.size() == 2 && record[0] == "folder") {
            folders.push_back(record[1]);
        } else if (record.size() == 3 && record[0] == "file" && prv_Exists(record[1])) {
            const bool keep = committed && std::find(kept.begin(), kept.end(), record[1]) != kept.end();
            // A staged file that is gone was put in place already.
            if (keep) {
                prv_TakePermissions(record[1], record[2]);
                if (std::rename(record[1].c_str(), record[2].c_str()) == 0) {
                    wxLogStatus("FileSetTransaction::Recover put '%s' in place", prv_Wide(record[2]));
                    continue;
                }
            }
            std::remove(record[1].c_str());
        }
    }
    if (!committed) {
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
            ::rmdir(folder->c_str());
        }
    }
    wxLogStatus("FileSetTransaction::Recover %s '%s'", committed ? "finished" : "rolled back", prv_Wide(journalPath));
    std::remove(journalPath.c_str());
    ::close(fd);
}

namespace {

void prv_Walk(const std::string& folder, int depth, std::vector<std::string>& journals,
              std::vector<std::string>& temporaries) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> subfolders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        if (::lstat((folder + name).c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (depth > 0 && name[0] != '.') {
                subfolders.push_back(folder + name + "/");
            }
        } else if (S_ISREG(info.st_mode) && name[0] == '.') {
            if (FileSetTransaction::IsJournalName(name)) {
                journals.push_back(folder + name);
            } else {
                temporaries.push_back(folder + name);
            }
        }
    }
    ::closedir(dir);
    for (const std::string& subfolder : subfolders) {
        prv_Walk(subfolder, depth - 1, journals, temporaries);
    }
}

}  // namespace

void TidyUnfinishedWrites(const std::vector<wxString>& folders, int depth) {
    std::vector<std::string> journals;
    std::vector<std::string> candidates;
    for (const wxString& folder : folders) {
        const wxString withSeparator = wxFileName::DirName(folder).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        if (!withSeparator.empty()) {
            prv_Walk(prv_Native(withSeparator), depth, journals, candidates);
        }
    }
    // The sets first: a committed set still needs the files it staged.
    for (const std::string& journal : journals) {
        FileSetTransaction::Recover(journal);
    }
    for (const std::string& path : candidates) {
        const size_t slash = path.rfind('/');
        if (prv_Exists(path) && IsAbandonedTemporary(path.substr(0, slash + 1), path.substr(slash + 1)) &&
            std::remove(path.c_str()) == 0) {
            wxLogStatus("cdz::files::TidyUnfinishedWrites removed '%s'", prv_Wide(path));
        }
    }
}

}  // namespace cdz::files
