/*
 * Walks a zip stream entry by entry and stops at the first one that breaks a rule, giving the
 * reason. Names are checked first; the text of each uniform file is then read into memory and
 * parsed through UniformFileLine for its folder and material names. Materials are matched against
 * the entry names only after the walk, since they may come later in the archive than the file
 * naming them. A missing material is listed but does not refuse the archive.
 */
#include "documents/UniformArchiveContents.h"

#include "archive/ArchiveLimits.h"
#include "documents/ExchangeArchive.h"
#include "documents/UniformFileLine.h"
#include "foundation/Misc.h"
#include "foundation/ZipListing.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/zipstrm.h>

#include <cctype>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

wxString UniformArchiveContents::EntryName(wxString name) {
    name.Replace("\\", "/");
    // One pass does not look again at what it has replaced: "a////b" becomes "a//b" and needs a
    // second pass to reach "a/b".
    while (name.Replace("//", "/") > 0) {
    }
    return name;
}

bool UniformArchiveContents::IsPlainRelative(const wxString& name) {
    const wxString entry = EntryName(name);
    // The colon rule turns away drive letters such as "C:".
    if (entry.empty() || entry.StartsWith("/") || entry.Contains(":")) {
        return false;
    }
    // Whole parts are compared, so "a..b" passes and "a/../b" does not. EntryName has already
    // removed the backslashes, which wxSplit would take as escapes.
    for (const wxString& part : wxSplit(entry, '/')) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool UniformArchiveContents::Read(wxInputStream& archive, wxString& reason, Layout layout) {
    // Results of an earlier call are dropped. After a refusal the getters hold only what was
    // gathered up to that entry, so they are of use only when Read returns true.
    _names.clear();
    _uniformEntry.clear();
    _missingMaterials.clear();
    auto fail = [&reason](const wxString& why) {
        reason = why;
        return false;
    };
    // Each uniform file's material files, found among the names once all are known.
    std::vector<std::pair<wxString, wxString>> materials;
    // The uniform files together are held to what one may hold: an archive of many
    // small compressed ones would otherwise fill the memory.
    long long uniformBytesLeft = cdz::files::FileLimits::kMostUniformFileBytes;
    wxZipInputStream zip(archive, wxConvLocal);
    std::unique_ptr<wxZipEntry> entry;
    // reset returns nothing, so the comma operator tests the new entry. A null entry ends the loop
    // both at the archive's end and on a read error, which is told apart after the loop.
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString name = EntryName(entry->GetName(wxPATH_UNIX));
        const cdz::misc::ZipListing checked = cdz::misc::CheckZipEntryName(*entry);
        if (checked == cdz::misc::ZipListing::Overlong) {
            return fail(ExchangeArchive::OverlongEntryMessage(name));
        }
        const wxArrayString parts = wxSplit(name, '/');
        // "Uniforms/Band/band.uni" splits into three parts and is inside a model's folder;
        // "Uniforms/band.uni" has two and counts as outside.
        const bool outsideModels = parts.size() < 3 || parts[0] != "Uniforms" || parts[1].empty();
        // An unsafe name is refused in either layout, the place outside a model's folder only in a
        // uniform archive.
        if (checked == cdz::misc::ZipListing::Unsafe || (layout == Layout::UniformArchive && outsideModels)) {
            return fail(wxString::Format(_("The archive holds the entry '%s', which would be written outside "
                                           "the uniforms folder. Nothing was imported."),
                                         name));
        }
        if (checked == cdz::misc::ZipListing::Reserved) {
            return fail(ExchangeArchive::ReservedEntryMessage(name));
        }
        if (layout == Layout::UniformArchive && ExchangeArchive::IsUniformArchiveName(name)) {
            return fail(ExchangeArchive::NestedArchiveMessage(name));
        }
        // Folder entries have passed the name checks by now but are not listed among the names.
        if (entry->IsDir()) {
            continue;
        }
        _names.push_back(name);
        // Every uniform file, wherever it lies: each is installed, and read as a uniform once it is.
        if (wxFileName(name).GetExt().Lower() != "uni") {
            continue;
        }
        // Only a file directly in a model's folder qualifies, and the first one wins; deeper
        // uniform files are still checked below.
        if (_uniformEntry.empty() && !outsideModels && parts.size() == 3) {
            _uniformEntry = name;
        }
        if (!zip.OpenEntry(*entry) || !zip.CanRead()) {
            return fail(wxString::Format(_("Cannot read archive entry '%s'."), name));
        }
        std::string text;
        const cdz::misc::ZipEntryCopy read = cdz::misc::ReadZipEntry(zip, text, uniformBytesLeft);
        // A budget already lowered means earlier uniform files used part of it, so the message
        // speaks of them together; with the full budget this file alone is too large.
        if (read == cdz::misc::ZipEntryCopy::TooLarge &&
            uniformBytesLeft < cdz::files::FileLimits::kMostUniformFileBytes) {
            return fail(wxString::Format(_("The uniform files in the archive, up to '%s', hold more than %lld bytes "
                                           "together, more than any uniforms hold. Nothing was imported."),
                                         name, cdz::files::FileLimits::kMostUniformFileBytes));
        }
        if (read == cdz::misc::ZipEntryCopy::TooLarge) {
            return fail(wxString::Format(_("The uniform file '%s' in the archive is larger than any uniform "
                                           "file. Nothing was imported."),
                                         name));
        }
        if (read != cdz::misc::ZipEntryCopy::Written) {
            return fail(wxString::Format(_("Cannot read archive entry '%s'."), name));
        }
        uniformBytesLeft -= static_cast<long long>(text.size());
        wxString folder;
        std::vector<wxString> named;
        // The check fills in reason itself, so fail is not used here.
        if (!prv_CheckUniformFile(name, text, folder, named, reason)) {
            return false;
        }
        // For "Uniforms/Band/band.uni" with the folder "assets/", the material "red.png" is looked
        // for as "Uniforms/Band/assets/red.png". A uniform file at the archive's root uses its
        // folder alone.
        const wxString prefix = name.Contains("/") ? name.BeforeLast('/') + "/" + folder : folder;
        for (const wxString& material : named) {
            materials.emplace_back(material, EntryName(prefix + material));
        }
    }
    // A uniform archive with no file entries is refused as well, while an archive of any layout
    // may be without them.
    if (zip.GetLastError() == wxSTREAM_READ_ERROR || (layout == Layout::UniformArchive && _names.empty())) {
        return fail(_("The archive is damaged or cut short. Nothing was imported."));
    }
    const std::set<wxString> names(_names.begin(), _names.end());
    for (const auto& [material, entryName] : materials) {
        // The match is exact, letter case included, and a missing material named twice is listed
        // twice.
        if (names.count(entryName) == 0) {
            _missingMaterials.push_back(material);
        }
    }
    return true;
}

bool UniformArchiveContents::prv_CheckUniformFile(const wxString& entry, const std::string& text, wxString& folder,
                                                  std::vector<wxString>& materials, wxString& reason) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    folder.clear();
    while (std::getline(lines, line)) {
        ++number;
        std::string key;
        std::string value;
        bool invalid = false;
        if (!UniformFileLine::Parse(line, key, value, invalid)) {
            // eof is set when the last line has no newline; such a line is passed over even
            // without "=", while the same line followed by a newline refuses the file.
            if (invalid && !lines.eof()) {
                reason = wxString::Format(_("The uniform file '%s' in the archive is damaged: line %d has no "
                                            "\"=\". Nothing was imported."),
                                          entry, number);
                return false;
            }
            continue;
        }
        const wxString val = wxString::FromUTF8(value);
        if (key == "Directory") {
            if (!IsPlainRelative(val)) {
                reason = wxString::Format(_("The uniform file '%s' in the archive names the folder '%s', "
                                            "which lies outside its own folder. Nothing was imported."),
                                          entry, val);
                return false;
            }
            // The added slash is merged with one already there, so "assets" and "assets/" both
            // give "assets/". If the key is repeated the last folder wins, and it applies to
            // materials named before it too.
            folder = EntryName(val + "/");
        } else if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
            // Any key that starts with a digit names a material, as in "12 = red.png".
            materials.push_back(val);
        }
    }
    // An empty Directory value was refused above, so an empty folder here means that the file has
    // no such line.
    if (folder.empty()) {
        reason = wxString::Format(_("The uniform file '%s' in the archive is damaged: it names no folder. "
                                    "Nothing was imported."),
                                  entry);
        return false;
    }
    return true;
}
