#include "app/ContentFolders.h"

#include "archive/RegularFile.h"
#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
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
        sources.emplace_back(std::filesystem::path(source.fn_str().data()), std::filesystem::path(target.fn_str().data()));
    }
    const wxString markers = GetPerformerMarkersDir(false);
    if (!wxDirExists(markers)) {
        wxFileName::Mkdir(markers, 0777, wxPATH_MKDIR_FULL);
    }
    return sources;
}

namespace {

// Whether the plain file at destination, of size bytes, is what a copy of source cut short
// left: a strict beginning of it, nothing at all included. Only a shorter file is read.
bool IsCutShortCopyOf(const std::filesystem::path& source, const std::filesystem::path& destination, long long size) {
    struct stat shipped {};
    if (::stat(source.c_str(), &shipped) != 0 || size >= static_cast<long long>(shipped.st_size)) {
        return false;
    }
    cdz::files::RegularFile copied(destination.string());
    cdz::files::RegularFile original(source.string());
    if (!copied.IsOpen() || !original.IsOpen() || copied.Size() != size) {
        return false;
    }
    std::vector<char> ours(1 << 16);
    std::vector<char> theirs(ours.size());
    for (long long left = size; left > 0;) {
        const size_t want = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(ours.size())));
        if (::read(copied.Descriptor(), theirs.data(), want) != static_cast<ssize_t>(want) ||
            ::read(original.Descriptor(), ours.data(), want) != static_cast<ssize_t>(want) ||
            std::memcmp(ours.data(), theirs.data(), want) != 0) {
            return false;
        }
        left -= static_cast<long long>(want);
    }
    return true;
}

}  // namespace

void CopyMissingFiles(const std::filesystem::path& source, const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(
        source, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) {
            continue;
        }
        // The walk's paths all begin with source as given, so the part below it is read off the
        // path itself: resolving both to their real paths (fs::relative) asked the system about
        // every folder on the way, for each of some hundreds of files on every start.
        const fs::path destination = target / it->path().lexically_relative(source);
        // What stands there stays, unless it is a copy that a killed start cut short; sizes
        // tell a whole file or the user's longer one without reading it.
        struct stat existing {};
        if (::lstat(destination.c_str(), &existing) == 0
                ? !S_ISREG(existing.st_mode) || !IsCutShortCopyOf(it->path(), destination, existing.st_size)
                : errno != ENOENT) {
            continue;
        }
        fs::create_directories(destination.parent_path(), ignored);
        // Through the safe writer: a copy killed part way leaves the name free, never half a file.
        CopyFile(wxString(it->path().c_str(), wxConvFile), wxString(destination.c_str(), wxConvFile));
    }
}

}  // namespace cdz::misc
