/*
 * Moves one segment's data between the object and two stored forms: a JSON object with title,
 * writer and starting numbering, and a text archive that also carries the paths. Either reader
 * puts defaults in place of numbering that the stored form lacks. The drill path lives as folder
 * plus file name and is joined only on request.
 */
#include "sets/ProductionSegment.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

ProductionSegment::ProductionSegment() : _title(_("Best Drill Ever")) {}

wxString ProductionSegment::GetFullPath() const { return _directory + wxFileName::GetPathSeparator() + _filename; }

void ProductionSegment::SetFullPath(const wxString& path) {
    const wxFileName name(path);
    // The volume flag keeps the drive, so C:\shows\opener.dat gives the folder C:\shows;
    // GetFullPath puts the separator back.
    _directory = name.GetPath(wxPATH_GET_VOLUME);
    _filename = name.GetFullName();
}

void ProductionSegment::EmitJson(JsonValue& object) const {
    object["productionName"] = cdz::archive::ToArchiveText(_title);
    object["writer"] = cdz::archive::ToArchiveText(_writer);
    object["startingSet"] = _startingSet;
    // Written as a string of one character, because ConvertJson reads the member as text and takes
    // its first character.
    object["startingRehearsalMarkLetter"] = std::string(1, _startingLetter);
}

void ProductionSegment::ConvertJson(const JsonValue& object) {
    // Anything but an object leaves the segment as it was.
    if (!object.is_object()) {
        return;
    }
    // A text member that is missing reads as the text of a JSON null, as drill files of
    // other writers expect.
    auto text = [&object](const char* key) -> wxString {
        if (!object.contains(key)) {
            return "null";
        }
        // A member that is present but not a string reads as empty text, unlike a missing one.
        return object[key].is_string() ? wxString::FromUTF8(object[key].get<std::string>()) : wxString();
    };
    _title = text("productionName");
    _writer = text("writer");
    _startingSet =
        object.contains("startingSet") ? static_cast<int>(cdz::misc::GetJsonNumber(object["startingSet"])) : 1;
    const wxString letter = text("startingRehearsalMarkLetter");
    // The key is tested again because a missing member reads as "null", whose 'n' would otherwise
    // become the letter.
    _startingLetter = object.contains("startingRehearsalMarkLetter") && !letter.empty()
                          ? static_cast<char>(letter[0].GetValue())
                          : 'A';
}

void ProductionSegment::save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    ar << _title << _writer << _productionPath << _directory << _filename << _musicPath;
    ar << _startingSet;
    ar << _startingLetter;
}

void ProductionSegment::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    // Same order as in save; the archive is read in sequence, so the two must change together.
    ar >> _title >> _writer >> _productionPath >> _directory >> _filename >> _musicPath;
    wxLogStatus("ProductionSegment::Load _title='%s'", _title);
    wxLogStatus("ProductionSegment::Load _writer='%s'", _writer);
    wxLogStatus("ProductionSegment::Load _productionPath='%s'", _productionPath);
    wxLogStatus("ProductionSegment::Load _directory='%s'", _directory);
    wxLogStatus("ProductionSegment::Load _filename='%s'", _filename);
    wxLogStatus("ProductionSegment::Load _musicPath='%s'", _musicPath);
    // Version 0 holds neither number nor letter, version 1 adds the number and version 2 the
    // letter. Setting the default first keeps a reused object from holding on to its old value.
    _startingSet = 1;
    if (version >= 1) {
        ar >> _startingSet;
    }
    _startingLetter = 'A';
    if (version >= 2) {
        ar >> _startingLetter;
    }
}
