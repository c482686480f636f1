/*
 * Holds the work that drum sets and flags have in common: taking in a banner, reading and writing
 * the name and creator, and replacing an archive on disk. The derived class supplies the members
 * through a callback, and prv_WriteArchive commits the new file only when each step has succeeded.
 */
#include "models/EquipmentItem.h"

#include "archive/SafeFileWriter.h"
#include "models/DrumFlagArchive.h"

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

bool EquipmentItem::LoadBanner(const wxFileName& fileName) {
    wxImage banner;
    if (!cdz::misc::LoadEquipmentImageFile(fileName, banner)) {
        return false;
    }
    // The proportions are not kept: a 1024 by 1024 picture is squeezed to 512 by 256.
    _banner = banner.Scale(512, 256, wxIMAGE_QUALITY_HIGH);
    return true;
}

void EquipmentItem::prv_ResetState() {
    _profileRead = false;
    _loaded = false;
    _editable = true;
}

bool EquipmentItem::prv_ReadNameAttribute(const wxXmlAttribute& attribute) {
    if (attribute.GetName() == "NAME") {
        _name = attribute.GetValue();
    } else if (attribute.GetName() == "CREATOR") {
        _creator = attribute.GetValue();
    } else {
        return false;
    }
    return true;
}

wxXmlDocument EquipmentItem::prv_NewProfileDocument(const wxString& rootName) const {
    wxXmlDocument document;
    document.SetVersion("1");
    document.SetFileEncoding("UTF-8");
    // The document takes ownership of the root in SetRoot, so nothing here deletes it.
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
    root->AddAttribute("NAME", _name);
    root->AddAttribute("CREATOR", _creator);
    document.SetRoot(root);
    return document;
}

bool EquipmentItem::prv_WriteArchive(const wxFileName& fileName, const char* caller,
                                     const std::function<bool(wxZipOutputStream&)>& members) {
    // What an earlier save that died left beside the target (the file a link names) goes first.
    wxString error;
    const std::unique_ptr<cdz::files::TemporaryFile> temporary = cdz::files::BeginReplacing(fileName.GetFullPath(), error);
    if (temporary == nullptr) {
        wxLogError("%s cannot write '%s': %s", caller, fileName.GetFullPath(), error);
        return false;
    }
    bool result = true;
    {
        wxFFileOutputStream file(wxString::FromUTF8(temporary->GetPath()), "wb");
        wxZipOutputStream zip(file, -1);
        result = file.IsOk();
        if (!members(zip)) {
            result = false;
        }
        // Closing the zip writes its central directory into the file, so it comes before closing
        // the file. Both are closed before the commit, or the renamed archive could lack its end.
        if (!zip.Close() || !file.Close()) {
            result = false;
        }
    }
    if (result && !temporary->Commit(error)) {
        wxLogError("%s cannot write '%s': %s", caller, fileName.GetFullPath(), error);
        result = false;
    }
    // The item moves to the new file only after a successful commit; after a failure a later load
    // still reads the old one.
    if (result) {
        _fileName = fileName;
    }
    return result;
}
