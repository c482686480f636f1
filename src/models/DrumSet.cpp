/*
 * Reads, changes and writes a set of four drums kept as one zip archive. LoadProfile takes in just
 * the profile, enough to list the set; LoadDrumSet reads the archive into locals, checks it, then
 * hands the contents to the drums and marks the set loaded. Texture calls find their drum through
 * GetDrum, by type name or by equipment id. Saving gives prv_WriteArchive a callback that writes
 * the members. Unload puts the state flags back but keeps the name and the file name, so that
 * LoadDrumSet() can read the set again.
 */
#include "models/DrumSet.h"

#include "archive/RegularFile.h"
#include "foundation/Misc.h"
#include "models/DrumFlagArchive.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <string>
#include <utility>
#include <vector>

DrumSet::DrumSet() = default;

// The pointer is to a member of this set: it lives as long as the set does and must not be
// deleted. An unknown type gives null after a warning.
Drum* DrumSet::GetDrum(const wxString& type) {
    for (Drum* drum : {&_snare, &_tenor, &_bass, &_cymbals}) {
        if (drum->IsType(type)) {
            return drum;
        }
    }
    wxLogWarning("DrumSet::GetDrum(string) Illegal Drum Type: %s", type);
    return nullptr;
}

Drum* DrumSet::GetDrum(int equipmentId) {
    if (equipmentId == kSnareId) {
        return &_snare;
    }
    if (equipmentId == kTenorId) {
        return &_tenor;
    }
    // Eight ids share the one bass, so a texture loaded for 1813 shows on 1810 to 1817 alike. An
    // id in a gap, such as 1803, ends at the warning below.
    if (equipmentId >= kFirstBassId && equipmentId <= kLastBassId) {
        return &_bass;
    }
    if (equipmentId == kCymbalsId) {
        return &_cymbals;
    }
    wxLogWarning("DrumSet::GetDrum(int) Illegal Drum Type: %i", equipmentId);
    return nullptr;
}

bool DrumSet::LoadProfile(const wxFileName& fileName) {
    wxXmlDocument document;
    const cdz::misc::EquipmentProfile read = cdz::misc::ReadEquipmentProfile(fileName, "DrumSet.drm", document);
    if (read == cdz::misc::EquipmentProfile::NotOpened) {
        return false;
    }
    if (read == cdz::misc::EquipmentProfile::Parsed) {
        ParseXmlDocumentDrumSet(document);
    } else if (read == cdz::misc::EquipmentProfile::NotXml) {
        wxLogError("Drumset XML format is bad.");
    }
    // A missing or malformed profile still counts as success here and keeps the file name. What
    // tells such a set apart is IsProfileRead(), so callers have to test both.
    const bool result = read != cdz::misc::EquipmentProfile::Unreadable;
    if (result) {
        _fileName = fileName;
    } else {
        wxLogError("DrumSet::LoadProfile profile was not loaded successfully");
    }
    return result;
}

bool DrumSet::ParseXmlDocumentDrumSet(const wxXmlDocument& document) {
    wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != "DRUMSET") {
        wxLogError("Drumset XML format is bad.");
        return false;
    }
    for (wxXmlAttribute* attribute = root->GetAttributes(); attribute != nullptr; attribute = attribute->GetNext()) {
        if (!prv_ReadNameAttribute(*attribute)) {
            wxLogWarning("DrumSet::ParseXmlDocumentDrumSet Unknown attribute \"%s\" with value \"%s\"",
                         attribute->GetName(), attribute->GetValue());
        }
    }
    // The walk starts at the root itself, which is not EDITABLE, and so goes down into its
    // children.
    ReadEditable(root);
    _profileRead = true;
    return true;
}

void DrumSet::ReadEditable(wxXmlNode* node) {
    for (; node != nullptr; node = node->GetNext()) {
        if (node->GetName() == "EDITABLE") {
            const wxString text = cdz::misc::EquipmentNodeText(node);
            // Anything but "0" and "false" leaves the set editable, an empty element and "FALSE"
            // included.
            _editable = !(text == "0" || text == "false");
        } else if (node->GetChildren() != nullptr && node->GetChildren()->GetChildren() != nullptr) {
            ReadEditable(node->GetChildren());
        }
    }
}

bool DrumSet::LoadDrumSet(const wxFileName& fileName, bool forEditing) {
    wxLogStatus("DrumSet::LoadDrumSet(filename): %s", fileName.GetFullName());
    if (!cdz::misc::OpenEquipmentArchive(fileName)) {
        return false;
    }
    // Every member is read and checked before the set or any drum takes one: a damaged
    // file is refused whole and leaves the set, its drums and the model as they were.
    wxFFileInputStream file(cdz::files::RegularFile(std::string(fileName.GetFullPath().fn_str())).ReleaseStream());
    // The zip stream reads from the file stream by reference, so it is declared second and
    // destroyed first.
    wxZipInputStream zip(file);
    wxXmlDocument profile;
    bool profileFound = false;
    wxImage banner;
    std::vector<std::pair<Drum*, Drum::Contents>> drums;
    while (std::unique_ptr<wxZipEntry> entry = cdz::misc::NextEquipmentEntry(zip)) {
        const wxString name = entry->GetName();
        // Other members are passed over unread, so an unknown one cannot make the load fail.
        if (name != "DrumSet.drm" && name != "Banner.png" && name != "Snare.zip" && name != "Tenor.zip" &&
            name != "Bass.zip" && name != "Cymbals.zip") {
            continue;
        }
        std::string content;
        if (!cdz::misc::ReadEquipmentEntry(zip, *entry, content)) {
            wxLogError("Cannot read archive entry '%s'.", name);
            return false;
        }
        if (name == "DrumSet.drm") {
            // The root may be asked for its name only after the parse has succeeded; the order of
            // the two tests matters.
            if (!cdz::misc::ParseEquipmentXml(content, profile) || profile.GetRoot()->GetName() != "DRUMSET") {
                wxLogError("Drumset XML format is bad.");
                return false;
            }
            profileFound = true;
        } else if (name == "Banner.png") {
            banner = cdz::misc::DecodeEquipmentPng(content);
            if (!banner.IsOk()) {
                wxLogError("DrumSet::LoadDrumSet could not load %s", name);
                return false;
            }
        } else {
            // "Snare.zip" gives the type "Snare". The contents wait in the list with their drum,
            // because a later member may still turn out to be damaged.
            Drum* drum = GetDrum(name.BeforeLast('.'));
            Drum::Contents contents;
            if (drum == nullptr || !Drum::ReadContents(content, drum->GetType(), contents)) {
                wxLogError("DrumSet::LoadDrumSet could not load %s", name);
                return false;
            }
            drums.emplace_back(drum, std::move(contents));
        }
    }
    // One drum is enough. Drums that the archive does not hold keep the look they had.
    if (!profileFound || drums.empty()) {
        // Some other zip: it would show as a set of bare drums and be saved so.
        wxLogError("DrumSet::LoadDrumSet '%s' holds no drums.", fileName.GetFullName());
        return false;
    }
    // The root's name was checked in the loop, so the result needs no test here.
    ParseXmlDocumentDrumSet(profile);
    if (forEditing && banner.IsOk()) {
        _banner = banner;
    }
    for (const auto& [drum, contents] : drums) {
        drum->UseContents(contents, forEditing);
    }
    _fileName = fileName;
    _loaded = true;
    // The stock picture steps in only when neither the archive nor an earlier load gave a banner.
    // If it cannot be loaded either, the set still counts as loaded.
    if (forEditing && !_banner.IsOk()) {
        LoadBanner(wxFileName("bitmaps/Equipment/Banner.jpg"));
    }
    return true;
}

// The form that the catalog calls on first use. It relies on the file name stored by LoadProfile
// or by a save, and takes no banner from the archive.
bool DrumSet::LoadDrumSet() {
    wxLogStatus("DrumSet::LoadDrumSet");
    if (!_fileName.FileExists()) {
        return false;
    }
    return LoadDrumSet(_fileName, false);
}

bool DrumSet::LoadTexture(const wxFileName& fileName, const wxString& type) {
    Drum* drum = GetDrum(type);
    if (drum == nullptr) {
        wxLogError("DrumSet::LoadTexture Drum of type %s does not exist", type);
        return false;
    }
    return drum->LoadTexture(fileName);
}

bool DrumSet::LoadTexture(const wxFileName& fileName, int equipmentId) {
    Drum* drum = GetDrum(equipmentId);
    if (drum == nullptr) {
        wxLogError("DrumSet::LoadTexture %s failed because drum %i does not exist", fileName.GetFullPath(),
                   equipmentId);
        return false;
    }
    return drum->LoadTexture(fileName);
}

void DrumSet::SetTexture(const wxImage& image, const wxString& type) {
    if (Drum* drum = GetDrum(type)) {
        drum->SetTexture(image);
    }
}

// Only the name and the creator are written. Without an EDITABLE element, a new set that reads
// this profile stays editable.
wxXmlDocument DrumSet::GetXmlDocumentDrumSet() const { return prv_NewProfileDocument("DRUMSET"); }

// The set's name becomes the file's name: "Tarn Blue" is saved as "Tarn Blue.drum", replacing a
// file already there.
bool DrumSet::SaveDrumSet() {
    return WriteDrumSetFile(wxFileName(cdz::misc::GetDrumsDir(true), _name + ".drum"));
}

bool DrumSet::WriteDrumSetFile(const wxFileName& fileName) {
    return prv_WriteArchive(fileName, "DrumSet::WriteDrumSetFile", [this](wxZipOutputStream& zip) {
        bool result = cdz::misc::PutEquipmentEntry(zip, "DrumSet.drm") &&
                      cdz::misc::SaveEquipmentXml(GetXmlDocumentDrumSet(), zip);
        for (Drum* drum : {&_snare, &_tenor, &_bass, &_cymbals}) {
            drum->WriteToZip(zip);
        }
        // The banner is required: without a valid one the callback returns false and the older
        // file stays. A set loaded with forEditing false therefore needs a banner from SetBanner
        // or LoadBanner before it can be saved.
        if (!_banner.IsOk() || !cdz::misc::PutEquipmentEntry(zip, "Banner.png") ||
            !cdz::misc::SaveEquipmentPng(_banner, zip)) {
            result = false;
        }
        return result;
    });
}

bool DrumSet::Unload() {
    if (!_loaded) {
        return false;
    }
    for (Drum* drum : {&_snare, &_tenor, &_bass, &_cymbals}) {
        drum->Unload();
    }
    // This clears the profile flag too, so the catalog's GetAt and GetByName give null for this
    // set until it is loaded again.
    ResetFlags();
    return true;
}
