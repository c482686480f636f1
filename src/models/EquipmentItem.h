#pragma once

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>

class wxXmlAttribute;
class wxXmlDocument;
class wxZipOutputStream;

// What a drum set and a flag share: a name and a creator, the archive it is kept
// in, the banner its editor shows, and whether its profile was read, its look
// loaded and the user may change it.
class EquipmentItem {
public:
    const wxString& GetName() const { return _name; }
    void SetName(const wxString& name) { _name = name; }
    wxString GetCreator() const { return _creator; }
    void SetCreator(const wxString& creator) { _creator = creator; }
    wxFileName GetFileName() const { return _fileName; }
    void SetFileName(const wxFileName& fileName) { _fileName = fileName; }
    wxImage GetBanner() const { return _banner; }
    bool IsEditable() const { return _editable; }
    void SetEditable(bool editable) { _editable = editable; }
    bool IsLoaded() const { return _loaded; }
    bool IsProfileRead() const { return _profileRead; }

    // A picture file as the banner, scaled to the banner's 512 by 256.
    bool LoadBanner(const wxFileName& fileName);

protected:
    EquipmentItem() = default;
    ~EquipmentItem() = default;

    // The state of an item whose profile was never read.
    void prv_ResetState();
    // NAME or CREATOR of the profile's root element; false for any other attribute.
    bool prv_ReadNameAttribute(const wxXmlAttribute& attribute);
    // A profile document whose root element carries the name and the creator.
    wxXmlDocument prv_NewProfileDocument(const wxString& rootName) const;
    // The archive is written beside the target by `members` and renamed over it once
    // whole: a failed save leaves neither a partial archive nor a damaged older file.
    // `caller` starts the log lines ("Flag::WriteFlagFile").
    bool prv_WriteArchive(const wxFileName& fileName, const char* caller,
                          const std::function<bool(wxZipOutputStream&)>& members);

    wxString _name;
    wxString _creator;
    wxFileName _fileName;
    wxImage _banner;
    bool _profileRead = false;
    bool _loaded = false;
    bool _editable = true;
};
