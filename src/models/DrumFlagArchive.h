#pragma once

#include <cal3d/corematerial.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <string>

class wxInputStream;
class wxXmlDocument;
class wxXmlNode;
class wxZipEntry;
class wxZipInputStream;
class wxZipOutputStream;

// What the drum-set and flag archives (.drum, .flag and the drums' own zips)
// share: reading members whole with a size limit, decoding their pictures with
// a size check, and writing members with a fixed time stamp, so that saving the
// same equipment twice gives the same bytes.
namespace cdz::misc {

// Whether the path holds a zip archive; logs why not ("Cannot open file", "not a zip archive").
bool OpenEquipmentArchive(const wxFileName& fileName);
// The next entry of an archive whose name stays inside it; entries that climb
// out ("../", absolute names) are skipped with a warning.
std::unique_ptr<wxZipEntry> NextEquipmentEntry(wxZipInputStream& zip);
// The whole content of the open entry; false when it cannot be read (damaged
// data, a bad checksum, or more than the size limit).
bool ReadEquipmentEntry(wxZipInputStream& zip, wxZipEntry& entry, std::string& content);
// The whole remaining stream, within the size limit.
bool ReadEquipmentStream(wxInputStream& stream, std::string& content);
// Parses UTF-8 XML; false for text that is not well-formed.
bool ParseEquipmentXml(const std::string& content, wxXmlDocument& document);
// How reading an archive's profile member (DrumSet.drm, Flag.flg) went.
enum class EquipmentProfile {
    NotOpened,   // the path is no zip archive (logged)
    Unreadable,  // the member is there but cannot be read (logged)
    NotXml,      // the member is not well-formed XML
    Missing,     // no member of that name
    Parsed,      // the document holds the member
};
// Finds the member among the archive's entries and parses it into the document.
EquipmentProfile ReadEquipmentProfile(const wxFileName& fileName, const wxString& member, wxXmlDocument& document);
// Decodes a PNG member; an invalid image when it does not decode or is too large.
wxImage DecodeEquipmentPng(const std::string& content);
// Loads an image file: TGA when the extension is exactly "tga", else by detection.
wxImage LoadEquipmentImage(const wxFileName& fileName);
// The picture of a file that is there and decodes; false, and the image untouched, otherwise.
bool LoadEquipmentImageFile(const wxFileName& fileName, wxImage& image);
// Starts an entry with the stamp that every equipment member carries.
bool PutEquipmentEntry(wxZipOutputStream& zip, const wxString& name);
// Saves a document with the indentation step of the equipment files.
bool SaveEquipmentXml(const wxXmlDocument& document, wxZipOutputStream& zip);
bool SaveEquipmentPng(const wxImage& image, wxZipOutputStream& zip);
// A new material for a drum, a flag or a pole. Cal3D leaves a new material's shininess
// unset: a document without SHININESS gives this one, not whatever that memory held.
CalCoreMaterialPtr NewEquipmentMaterial();
constexpr float kEquipmentShininess = 0.0f;
// Base-10 integer from the leading sign and digits; 0 when there are none or it overflows.
long ParseLeadingLong(const wxString& text);
// Whether the whole text is a floating-point number (current locale).
bool ParseWholeDouble(const wxString& text, double& value);
// The text of an element: the content of its first child, empty without one.
wxString EquipmentNodeText(const wxXmlNode* node);

}  // namespace cdz::misc
