#pragma once

#include <wx/string.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace cdz::misc {

// A folder of the program's content to copy into the user's documents: from, to.
using ContentCopy = std::pair<std::filesystem::path, std::filesystem::path>;

// Makes the content folders of the user's documents (drills, forms, uniforms, flags...)
// where they are missing, and lists those to be filled from the program folder.
// Runs on the GUI thread: it logs what it makes.
std::vector<ContentCopy> MakeContentFolders(const wxString& programFolder);

// Copies every file under source (hidden ones too, through linked folders) to the same
// place under target, with the folders it needs, where nothing of that name is yet, each
// file whole or not at all (through the safe writer). A file there that is a strict
// beginning of the one in source (empty included) is what a killed copy left, and is
// replaced; anything else there is the user's and stays. A file or folder that cannot be
// copied is left out. Safe on a worker: it touches no window, and logs only what failed
// (the toolkit holds a worker's log lines for the main thread).
void CopyMissingFiles(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace cdz::misc
