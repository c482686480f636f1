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

// Copies every file under each source (hidden ones too, through linked folders) to the
// same place under its target, with the folders it needs, where nothing of that name is
// yet. Each file is written whole beside its name and renamed into place; a record in
// journalFolder names the files being made until one sync at the end has put them all on
// the disk, so that the next start removes what a killed copy left and copies it again.
// Whatever stands at a name stays: a file the copy finished is the user's, however they
// change it. A file or folder that cannot be copied is left out. Safe on a worker: it
// touches no window, and logs only what failed (the toolkit holds a worker's log lines
// for the main thread).
void CopyContent(const std::vector<ContentCopy>& copies, const wxString& journalFolder);

}  // namespace cdz::misc
