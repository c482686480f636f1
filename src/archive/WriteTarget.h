#pragma once

#include <wx/string.h>

#include <string>

namespace cdz::files {

// The file a write to path replaces. A path that is no symbolic link (or names
// nothing yet) is itself. A link names the file at the end of its chain (a
// relative link read from its own folder): that file is replaced beside it and
// every link stays a link. False, with the reason, for a chain that loops, leads
// nowhere or to no regular file, or ends in a folder this program may not write.
bool ResolveWriteTarget(const std::string& path, std::string& target, std::string& error);
bool ResolveWriteTarget(const wxString& path, wxString& target, wxString& error);

// The folder at an absolute path, opened one part at a time from "/" without
// following a link: what is then done in it happens where the path led when it
// was checked, whatever is renamed meanwhile. -1 when a part is no folder or a link.
int OpenFolderWithoutLinks(const std::string& path);

// Writes every byte to fd, going on after an interrupted or short write; false when
// the descriptor refuses (errno says why).
bool WriteWhole(int fd, const char* bytes, size_t size);
inline bool WriteWhole(int fd, const std::string& text) { return WriteWhole(fd, text.data(), text.size()); }

// The real path of a folder, with its separator; empty when it cannot be resolved.
std::string RealFolder(const std::string& folder);

// Whether a file name begins with start and ends with end, with something between
// (the names of the program's journals and records).
bool IsMarkedName(const std::string& name, const char* start, const char* end);

}  // namespace cdz::files
