#pragma once

#include <wx/mstream.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include <cstdint>
#include <map>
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

// The members of the zip archive in the bytes, in order; those that read whole
// before the first that does not (none for bytes that are no zip).
inline ZipMembers Unzip(const std::string& bytes) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxZipInputStream zip(in);
    ZipMembers members;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        std::string content;
        char buffer[1 << 14];
        while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0) {
            content.append(buffer, zip.LastRead());
        }
        const bool whole = zip.GetLastError() == wxSTREAM_EOF;
        members.emplace_back(entry->GetName(wxPATH_UNIX).utf8_string(), content);
        delete entry;
        if (!whole) {
            members.pop_back();
            break;
        }
    }
    return members;
}

namespace zipbytes {
inline void Put(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}
inline uLong Crc(const std::string& bytes) {
    return crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}
}  // namespace zipbytes

// A zip archive holding one stored member, name, that is a zip archive holding
// name, and so on: depth archives around the innermost bytes. Each archive's
// header goes before the one it holds and its directory after, so that the
// whole is made in one pass however deep it goes.
inline std::string NestedZip(const std::string& innermost, const std::string& name, int depth) {
    using zipbytes::Put;
    std::string heads;
    std::string tails;
    uLong crc = zipbytes::Crc(innermost);
    uint32_t size = static_cast<uint32_t>(innermost.size());
    std::vector<std::string> headers;
    for (int level = 0; level < depth; ++level) {
        std::string head;
        Put(head, 0x04034b50, 4);
        Put(head, 20, 2);
        Put(head, 0, 2);
        Put(head, 0, 2);  // stored
        Put(head, 0, 4);  // time and date
        Put(head, static_cast<uint32_t>(crc), 4);
        Put(head, size, 4);
        Put(head, size, 4);
        Put(head, static_cast<uint32_t>(name.size()), 2);
        Put(head, 0, 2);
        head += name;
        std::string tail;
        Put(tail, 0x02014b50, 4);
        Put(tail, 20, 2);
        Put(tail, 20, 2);
        Put(tail, 0, 2);
        Put(tail, 0, 2);
        Put(tail, 0, 4);
        Put(tail, static_cast<uint32_t>(crc), 4);
        Put(tail, size, 4);
        Put(tail, size, 4);
        Put(tail, static_cast<uint32_t>(name.size()), 2);
        Put(tail, 0, 2);
        Put(tail, 0, 2);
        Put(tail, 0, 2);
        Put(tail, 0, 2);
        Put(tail, 0, 4);
        Put(tail, 0, 4);  // the member starts the archive
        tail += name;
        const uint32_t directory = static_cast<uint32_t>(tail.size());
        Put(tail, 0x06054b50, 4);
        Put(tail, 0, 2);
        Put(tail, 0, 2);
        Put(tail, 1, 2);
        Put(tail, 1, 2);
        Put(tail, directory, 4);
        Put(tail, static_cast<uint32_t>(head.size()) + size, 4);
        Put(tail, 0, 2);
        crc = crc32_combine(crc32_combine(zipbytes::Crc(head), crc, size), zipbytes::Crc(tail),
                            static_cast<z_off_t>(tail.size()));
        size += static_cast<uint32_t>(head.size() + tail.size());
        headers.push_back(std::move(head));
        tails += tail;
    }
    for (auto head = headers.rbegin(); head != headers.rend(); ++head) {
        heads += *head;
    }
    return heads + innermost + tails;
}

// Which of a member's two records a patch changes.
enum class Records { Both, DirectoryOnly };

// The archive with the sizes its headers declare for the named members replaced.
inline std::string WithDeclaredSizes(std::string zip, const std::map<std::string, uint32_t>& sizes,
                                     Records which = Records::Both) {
    auto patch = [&zip](size_t at, uint32_t size) {
        for (int i = 0; i < 4; ++i) {
            zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
        }
    };
    auto number = [&zip](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(zip[at])) |
               static_cast<size_t>(static_cast<unsigned char>(zip[at + 1])) << 8;
    };
    // A member's local header and its directory record: where the name and the size stand.
    const struct {
        std::string signature;
        size_t nameLength, name, size;
        bool local;
    } records[] = {{std::string("PK\x03\x04", 4), 26, 30, 22, true}, {std::string("PK\x01\x02", 4), 28, 46, 24, false}};
    for (const auto& record : records) {
        if (which == Records::DirectoryOnly && record.local) {
            continue;
        }
        for (size_t at = zip.find(record.signature); at != std::string::npos;
             at = zip.find(record.signature, at + 1)) {
            const auto size = sizes.find(zip.substr(at + record.name, number(at + record.nameLength)));
            if (size != sizes.end()) {
                patch(at + record.size, size->second);
            }
        }
    }
    return zip;
}

}  // namespace cdz::test
