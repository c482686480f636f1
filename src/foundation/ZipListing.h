#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class wxZipEntry;

namespace cdz::misc {

// Reads the entries of the zip archive at path, in order, without their data.
// Unsafe: an entry would leave the folder it is expanded into (its name in
// unsafeName, the entries before it listed); Damaged: the listing could not be
// read to its end, or the archive holds no entry.
enum class ZipListing { Listed, Unsafe, Damaged };
ZipListing ListZipEntries(const wxString& path, std::vector<std::unique_ptr<wxZipEntry>>& entries,
                          wxString& unsafeName);

}  // namespace cdz::misc
