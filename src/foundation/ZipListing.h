#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class wxInputStream;
class wxZipEntry;

namespace cdz::misc {

// Reads the entries of the zip archive at path, in order, without their data.
// Unsafe: an entry would leave the folder it is expanded into (its name in
// unsafeName, the entries before it listed); Damaged: the listing could not be
// read to its end, or the archive holds no entry; Reserved: an entry bears a
// name our writers give their journals and temporary files (its name in
// unsafeName), which nothing from outside may bring in; Overlong: an entry's
// name is longer or deeper than any file of the program's (its name in
// unsafeName). The entries are listed only: nothing is made.
enum class ZipListing { Listed, Unsafe, Damaged, Reserved, Overlong };
// What the listing says of one entry's name: Listed when it may be expanded.
ZipListing CheckZipEntryName(const wxZipEntry& entry);
ZipListing ListZipEntries(const wxString& path, std::vector<std::unique_ptr<wxZipEntry>>& entries,
                          wxString& unsafeName);
// The same for an archive read from a stream (one held in memory).
ZipListing ListZipEntries(wxInputStream& archive, std::vector<std::unique_ptr<wxZipEntry>>& entries,
                          wxString& unsafeName);

// Whether a part of the entry's name is one our writers give their journals and temporary files.
bool IsReservedZipEntryName(const wxString& name);

}  // namespace cdz::misc
