#include "app/ContentFolders.h"

#include "archive/NewFilesRecord.h"
#include "archive/RegularFile.h"
#include "archive/SafeFileWriter.h"
#include "archive/WriteTarget.h"
#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace cdz::misc {

std::vector<ContentCopy> MakeContentFolders(const wxString& programFolder) {
    std::vector<ContentCopy> sources;
    for (const char* name : {"Canvases", "Drills", "Drums", "Flags", "Forms", "Music", "Props", "Uniforms"}) {
        const wxString folder(name);
        const wxString target = GetDocumentsSubDir(folder, true);
        wxLogDebug("cdz::misc::MakeContentFolders: checking dir=%s", target);
        if (wxDirExists(target)) {
            wxLogDebug("cdz::misc::MakeContentFolders: Directory already exists.");
            if (folder != "Uniforms" && folder != "Flags" && folder != "Drums") {
                continue;
            }
        } else {
            wxLogDebug("cdz::misc::MakeContentFolders: Making the directory...");
            if (!wxFileName::Mkdir(target, 0777, wxPATH_MKDIR_FULL)) {
                wxLogError("cdz::misc::MakeContentFolders: Directory could not be created!");
                continue;
            }
        }
        // Content of an older installation lies in the program's folder.
        const wxString source = programFolder + wxFILE_SEP_PATH + folder;
        if (!wxDirExists(source)) {
            wxLogDebug("cdz::misc::MakeContentFolders: Old directory doesn't exist! %s", source);
            continue;
        }
        sources.emplace_back(std::filesystem::path(source.fn_str().data()),
                             std::filesystem::path(target.fn_str().data()));
    }
    const wxString markers = GetPerformerMarkersDir(false);
    if (!wxDirExists(markers)) {
        wxFileName::Mkdir(markers, 0777, wxPATH_MKDIR_FULL);
    }
    return sources;
}

namespace {

// One file the copy makes: from the program's folder, to a name in the documents that
// nothing holds (a real path: its folders are no links).
struct NewCopy {
    std::string source;
    std::string destination;
};

// Writes source whole beside destination and renames it there, unsynced (the caller's
// record names it until the sync at the end). False, with the reason, when it could not.
bool CopyIntoNewFile(const NewCopy& copy, char* buffer, size_t bufferBytes, wxString& error) {
    cdz::files::RegularFile in(copy.source);
    if (!in.IsOpen()) {
        error = wxString(in.Error().c_str(), wxConvFile);
        return false;
    }
    cdz::files::TemporaryFile out(copy.destination);
    if (!out.IsOk(error)) {
        return false;
    }
    // The kernel copies within itself where it can; elsewhere through the one buffer. Both
    // files keep their offsets, so the buffer goes on where the kernel stopped.
    for (bool byKernel = true;;) {
        if (byKernel) {
            const ssize_t copied =
                ::copy_file_range(in.Descriptor(), nullptr, out.Descriptor(), nullptr, size_t(1) << 30, 0);
            if (copied > 0 || (copied < 0 && errno == EINTR)) {
                continue;
            }
            if (copied == 0) {
                break;
            }
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                error = wxString::FromUTF8(std::strerror(errno));
                return false;
            }
            byKernel = false;
            continue;
        }
        const ssize_t got = ::read(in.Descriptor(), buffer, bufferBytes);
        if (got == 0) {
            break;
        }
        if ((got < 0 && errno != EINTR) ||
            (got > 0 && !cdz::files::WriteWhole(out.Descriptor(), buffer, static_cast<size_t>(got)))) {
            error = wxString::FromUTF8(std::strerror(errno));
            return false;
        }
    }
    return out.PlaceNew(error);
}

}  // namespace

void CopyContent(const std::vector<ContentCopy>& copies, const wxString& journalFolder) {
    namespace fs = std::filesystem;
    // First what is missing, with the folders it needs: the record names every file before any is made.
    std::vector<NewCopy> missing;
    for (const auto& [source, target] : copies) {
        std::unordered_map<std::string, std::string> realFolders;
        std::error_code error;
        fs::recursive_directory_iterator it(
            source, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied,
            error);
        for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
            std::error_code ignored;
            if (!it->is_regular_file(ignored)) {
                continue;
            }
            // The walk's paths all begin with source as given: the part below it is read off the path.
            const std::string& path = it->path().native();
            const size_t below = source.native().size() + (source.native().back() == '/' ? 0 : 1);
            const size_t slash = path.rfind('/');
            if (path.size() <= below || slash == std::string::npos || slash + 1 < below) {
                continue;
            }
            const std::string folder = slash < below ? std::string() : path.substr(below, slash - below);
            auto real = realFolders.find(folder);
            if (real == realFolders.end()) {
                const fs::path made = folder.empty() ? target : target / folder;
                fs::create_directories(made, ignored);
                char* resolved = ::realpath(made.c_str(), nullptr);
                real = realFolders.emplace(folder, resolved != nullptr ? std::string(resolved) + "/" : std::string())
                           .first;
                std::free(resolved);
            }
            if (real->second.empty()) {
                continue;
            }
            std::string destination = real->second + path.substr(slash + 1);
            // What stands there stays, whatever it is.
            struct stat existing {};
            if (::lstat(destination.c_str(), &existing) != 0 && errno == ENOENT) {
                missing.push_back({path, std::move(destination)});
            }
        }
    }
    if (missing.empty()) {
        return;
    }
    std::vector<std::string> names;
    names.reserve(missing.size());
    for (const NewCopy& copy : missing) {
        names.push_back(copy.destination);
    }
    cdz::files::NewFilesRecord record(journalFolder);
    wxString why;
    if (!record.Begin(names, why)) {
        // Without a record each file is made lasting on its own, as any save is.
        wxLogWarning("cdz::misc::CopyContent keeps no record (%s): each file is synced on its own", why);
        for (const NewCopy& copy : missing) {
            CopyFile(wxString(copy.source.c_str(), wxConvFile), wxString(copy.destination.c_str(), wxConvFile));
        }
        return;
    }
    constexpr size_t kBufferBytes = size_t(1) << 16;
    const std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    for (const NewCopy& copy : missing) {
        if (!CopyIntoNewFile(copy, buffer.get(), kBufferBytes, why)) {
            wxLogError("cdz::misc::CopyContent could not copy '%s': %s", wxString(copy.destination.c_str(), wxConvFile),
                       why);
        }
    }
    if (!record.Finish(why)) {
        wxLogError("cdz::misc::CopyContent could not sync the copied files: %s", why);
    }
}

}  // namespace cdz::misc
