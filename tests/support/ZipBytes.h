#pragma once

#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <string>
#include <utility>
#include <vector>

namespace cdz::test {

// Members of a zip archive in order: name and content.
using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// The bytes of a zip archive of the members, compressed at the given level
// (0 stores them; -1 is the library's default).
inline std::string Zip(const ZipMembers& members, int level = -1) {
    wxMemoryOutputStream out;
    {
        wxZipOutputStream zip(out, level);
        for (const auto& [name, content] : members) {
            zip.PutNextEntry(name);
            zip.Write(content.data(), content.size());
        }
        zip.Close();
    }
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace cdz::test
