/*
 * Reads and writes the zip archives that hold equipment, with limits on how much a member may
 * bring into memory. A file is checked as a whole, then its members come one at a time from
 * NextEquipmentEntry, are read into a string by ReadEquipmentEntry and go on to the XML or PNG
 * decoder. ReadEquipmentProfile runs that path for a single named member. The writers put members
 * into an output zip that the caller opens and closes.
 */
#include "models/DrumFlagArchive.h"

#include "archive/RegularFile.h"
#include "foundation/ImageFile.h"
#include "foundation/Misc.h"
#include "foundation/ZipListing.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace cdz::misc {

namespace {
// Far above any texture or document the program writes; a member beyond it is damaged or hostile.
constexpr size_t kMaxEntrySize = 64u * 1024u * 1024u;
// 4096 x 4096: the largest picture a member may decode to.
constexpr unsigned long long kMaxImagePixels = 4096ull * 4096ull;

// wxImage handles only formats with a registered handler and takes ownership of the one added; the
// test prevents a second registration.
void EnsurePngHandler() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
}

// The first byte weighs most: 0, 0, 2, 0 gives 2 * 256 = 512.
unsigned long BigEndian32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}
}  // namespace

// Only checks the file. Nothing stays open afterwards, so a caller opens it again to read, as
// ReadEquipmentProfile does.
bool OpenEquipmentArchive(const wxFileName& fileName) {
    wxFFileInputStream file(cdz::files::RegularFile(std::string(fileName.GetFullPath().fn_str())).ReleaseStream());
    if (!file.IsOk()) {
        wxLogError("Cannot open file '%s'.", fileName.GetFullName());
        return false;
    }
    if (!IsZipFile(fileName.GetFullPath())) {
        wxLogError("Cannot open file '%s'. It is not a zip archive.", fileName.GetFullName());
        return false;
    }
    // A file cut short still shows its first members: read as they come, they
    // would make a set or flag of whatever survived.
    std::vector<std::unique_ptr<wxZipEntry>> entries;
    wxString unsafe;
    // The list is thrown away; what counts is whether listing finds damage. Other outcomes pass,
    // and NextEquipmentEntry skips members with unsuitable names later.
    if (ListZipEntries(fileName.GetFullPath(), entries, unsafe) == ZipListing::Damaged) {
        wxLogError("Cannot open file '%s'. The archive is damaged or cut short.", fileName.GetFullName());
        return false;
    }
    return true;
}

std::unique_ptr<wxZipEntry> NextEquipmentEntry(wxZipInputStream& zip) {
    std::unique_ptr<wxZipEntry> entry;
    // The comma makes the pointer itself the loop's test, so the null at the archive's end stops
    // the loop and is what the caller receives.
    while (entry.reset(zip.GetNextEntry()), entry) {
        if (IsSafeZipEntry(*entry)) {
            return entry;
        }
        wxLogWarning("Skipping archive entry '%s': it lies outside the archive.", entry->GetName());
    }
    return entry;
}

bool ReadEquipmentStream(wxInputStream& stream, std::string& content) {
    content.clear();
    char buffer[16384];
    while (true) {
        stream.Read(buffer, sizeof buffer);
        const size_t read = stream.LastRead();
        // A read may bring fewer bytes than asked for, so the count it reports is used, not the
        // buffer's size.
        content.append(buffer, read);
        // Testing after each block keeps the content within one 16384-byte block of the limit,
        // whatever size the member claims.
        if (content.size() > kMaxEntrySize) {
            return false;
        }
        if (read == 0 || !stream.IsOk()) {
            break;
        }
    }
    // End of file is the normal finish; another error means the content is incomplete.
    return stream.GetLastError() == wxSTREAM_EOF || stream.GetLastError() == wxSTREAM_NO_ERROR;
}

bool ReadEquipmentEntry(wxZipInputStream& zip, wxZipEntry& entry, std::string& content) {
    if (!zip.OpenEntry(entry) || !zip.CanRead()) {
        return false;
    }
    return ReadEquipmentStream(zip, content);
}

bool ParseEquipmentXml(const std::string& content, wxXmlDocument& document) {
    wxMemoryInputStream in(content.data(), content.size());
    // Silences wxWidgets' own messages until the function returns; callers learn of a failure from
    // the result.
    wxLogNull quiet;
    return document.Load(in, "UTF-8") && document.GetRoot() != nullptr;
}

wxImage DecodeEquipmentPng(const std::string& content) {
    // The header names the size: a picture too large to hold is refused before it is decoded.
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    // 24 bytes are needed because the width is read at offset 16 and the height at 20, four bytes
    // each.
    if (content.size() < 24 || content.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) {
        return wxImage();
    }
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits, but here it is 4294967296
    // and exceeds the limit of 16777216.
    const unsigned long long pixels =
        static_cast<unsigned long long>(BigEndian32(bytes + 16)) * BigEndian32(bytes + 20);
    if (pixels == 0 || pixels > kMaxImagePixels) {
        return wxImage();
    }
    EnsurePngHandler();
    wxMemoryInputStream in(content.data(), content.size());
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) {
        return wxImage();
    }
    return image;
}

bool LoadEquipmentImageFile(const wxFileName& fileName, wxImage& image) {
    if (!fileName.FileExists()) {
        return false;
    }
    // Loads into a local image, so the caller's stays as it was on failure.
    const wxImage loaded = LoadEquipmentImage(fileName);
    if (!loaded.IsOk()) {
        return false;
    }
    image = loaded;
    return true;
}

wxImage LoadEquipmentImage(const wxFileName& fileName) {
    EnsurePngHandler();
    wxImage image;
    wxLogNull quiet;
    // A TGA has no signature at its start to be recognised by, so the extension selects the type.
    // The comparison heeds case.
    if (fileName.GetExt() == "tga") {
        if (wxImage::FindHandler(wxBITMAP_TYPE_TGA) == nullptr) {
            wxImage::AddHandler(new wxTGAHandler);
        }
        cdz::image::LoadImageFile(image, fileName.GetFullPath(), wxBITMAP_TYPE_TGA);
    } else {
        cdz::image::LoadImageFile(image, fileName.GetFullPath(), wxBITMAP_TYPE_ANY);
    }
    return image;
}

CalCoreMaterialPtr NewEquipmentMaterial() {
    CalCoreMaterialPtr material = new CalCoreMaterial;
    material->setShininess(kEquipmentShininess);
    return material;
}

bool PutEquipmentEntry(wxZipOutputStream& zip, const wxString& name) {
    // A fixed stamp: a member's bytes depend on its content alone.
    return zip.PutNextEntry(name, wxDateTime(1, wxDateTime::Jan, 2000, 0, 0, 0));
}

bool SaveEquipmentXml(const wxXmlDocument& document, wxZipOutputStream& zip) {
    return document.Save(zip, 2);
}

bool SaveEquipmentPng(const wxImage& image, wxZipOutputStream& zip) {
    EnsurePngHandler();
    return image.SaveFile(zip, wxBITMAP_TYPE_PNG);
}

// Reads the number at the front, so "12abc" gives 12. Text without one, or a number outside the
// range of int, gives 0, which lets callers store the result in an int.
long ParseLeadingLong(const wxString& text) {
    const std::string narrow = text.ToStdString();
    const char* start = narrow.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        return 0;
    }
    return value;
}

// Trailing characters make it fail: "1.5" is accepted, "1.5x" is not.
bool ParseWholeDouble(const wxString& text, double& value) {
    return !text.empty() && text.ToDouble(&value);
}

// Takes the first child's content, and an empty string for a null or childless node.
wxString EquipmentNodeText(const wxXmlNode* node) {
    return node != nullptr && node->GetChildren() != nullptr ? node->GetChildren()->GetContent() : wxString();
}

// The first member of that name decides the result, and later ones are not looked at. Each way to
// fail has a value of its own, so a caller can tell a missing member from a broken one.
EquipmentProfile ReadEquipmentProfile(const wxFileName& fileName, const wxString& member, wxXmlDocument& document) {
    if (!OpenEquipmentArchive(fileName)) {
        return EquipmentProfile::NotOpened;
    }
    wxFFileInputStream file(cdz::files::RegularFile(std::string(fileName.GetFullPath().fn_str())).ReleaseStream());
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry = NextEquipmentEntry(zip)) {
        if (entry->GetName() != member) {
            continue;
        }
        std::string content;
        if (!ReadEquipmentEntry(zip, *entry, content)) {
            wxLogError("Cannot read archive entry '%s'.", entry->GetName());
            return EquipmentProfile::Unreadable;
        }
        return ParseEquipmentXml(content, document) ? EquipmentProfile::Parsed : EquipmentProfile::NotXml;
    }
    return EquipmentProfile::Missing;
}

}  // namespace cdz::misc
