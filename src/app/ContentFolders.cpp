#include "app/ContentFolders.h"

#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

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
        if (fs::exists(fs::symlink_status(destination, ignored))) {
            continue;
        }
        fs::create_directories(destination.parent_path(), ignored);
        fs::copy_file(it->path(), destination, fs::copy_options::skip_existing, ignored);
    }
}

}  // namespace cdz::misc
