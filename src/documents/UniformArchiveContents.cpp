#include "documents/UniformArchiveContents.h"

#include "archive/ArchiveLimits.h"
#include "documents/ExchangeArchive.h"
#include "documents/UniformFileLine.h"
#include "foundation/Misc.h"
#include "foundation/ZipListing.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>

wxString UniformArchiveContents::EntryName(wxString name) {
    name.Replace("\\", "/");
    while (name.Replace("//", "/") > 0) {
    }
    return name;
}

bool UniformArchiveContents::IsPlainRelative(const wxString& name) {
    const wxString entry = EntryName(name);
    if (entry.empty() || entry.StartsWith("/") || entry.Contains(":")) {
        return false;
    }
    for (const wxString& part : wxSplit(entry, '/')) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool UniformArchiveContents::Read(wxInputStream& archive, wxString& reason) {
    _names.clear();
    _uniformEntry.clear();
    _missingMaterials.clear();
    auto fail = [&reason](const wxString& why) {
        reason = why;
        return false;
    };
    std::string uniText;
    wxZipInputStream zip(archive, wxConvLocal);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString name = EntryName(entry->GetName(wxPATH_UNIX));
        if (cdz::misc::IsOverlongZipEntryName(name)) {
            return fail(ExchangeArchive::OverlongEntryMessage(name));
        }
        const wxArrayString parts = wxSplit(name, '/');
        if (!cdz::misc::IsSafeZipEntry(*entry) || parts.size() < 3 || parts[0] != "Uniforms" || parts[1].empty()) {
            return fail(wxString::Format(_("The archive holds the entry '%s', which would be written outside "
                                           "the uniforms folder. Nothing was imported."),
                                         name));
        }
        if (cdz::misc::IsReservedZipEntryName(name)) {
            return fail(ExchangeArchive::ReservedEntryMessage(name));
        }
        if (ExchangeArchive::IsUniformArchiveName(name)) {
            return fail(ExchangeArchive::NestedArchiveMessage(name));
        }
        if (entry->IsDir()) {
            continue;
        }
        _names.push_back(name);
        if (_uniformEntry.empty() && wxFileName(name).GetExt().Lower() == "uni" && parts.size() == 3) {
            _uniformEntry = name;
            if (!zip.OpenEntry(*entry) || !zip.CanRead()) {
                return fail(wxString::Format(_("Cannot read archive entry '%s'."), name));
            }
            const cdz::misc::ZipEntryCopy read =
                cdz::misc::ReadZipEntry(zip, uniText, cdz::files::FileLimits::kMostUniformFileBytes);
            if (read == cdz::misc::ZipEntryCopy::TooLarge) {
                return fail(wxString::Format(_("The uniform file '%s' in the archive is larger than any uniform "
                                               "file. Nothing was imported."),
                                             name));
            }
            if (read != cdz::misc::ZipEntryCopy::Written) {
                return fail(wxString::Format(_("Cannot read archive entry '%s'."), name));
            }
        }
    }
    if (zip.GetLastError() == wxSTREAM_READ_ERROR || _names.empty()) {
        return fail(_("The archive is damaged or cut short. Nothing was imported."));
    }
    return _uniformEntry.empty() || prv_CheckUniformFile(uniText, reason);
}

bool UniformArchiveContents::prv_CheckUniformFile(const std::string& text, wxString& reason) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    wxString folder;
    std::vector<wxString> materials;
    while (std::getline(lines, line)) {
        ++number;
        std::string key;
        std::string value;
        bool invalid = false;
        if (!UniformFileLine::Parse(line, key, value, invalid)) {
            if (invalid && !lines.eof()) {
                reason = wxString::Format(_("The uniform file '%s' in the archive is damaged: line %d has no "
                                            "\"=\". Nothing was imported."),
                                          _uniformEntry, number);
                return false;
            }
            continue;
        }
        const wxString val = wxString::FromUTF8(value);
        if (key == "Directory") {
            if (!IsPlainRelative(val)) {
                reason = wxString::Format(_("The uniform file '%s' in the archive names the folder '%s', "
                                            "which lies outside its own folder. Nothing was imported."),
                                          _uniformEntry, val);
                return false;
            }
            folder = EntryName(val + "/");
        } else if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
            materials.push_back(val);
        }
    }
    if (folder.empty()) {
        reason = wxString::Format(_("The uniform file '%s' in the archive is damaged: it names no folder. "
                                    "Nothing was imported."),
                                  _uniformEntry);
        return false;
    }
    const wxString prefix = _uniformEntry.BeforeLast('/') + "/" + folder;
    for (const wxString& material : materials) {
        if (std::find(_names.begin(), _names.end(), EntryName(prefix + material)) == _names.end()) {
            _missingMaterials.push_back(material);
        }
    }
    return true;
}
