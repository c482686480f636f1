/*
 * Turns one JSON performer record into seven text fields, whatever JSON type each value had.
 */
#include "performers/PerformerMetadata.h"

#include <wx/log.h>

namespace {

// A member as text, as the JSON library's text conversion gives it: a number 12 is "12".
wxString MemberText(const JsonValue& object, const char* key) {
    // The object is const, so indexing cannot add a missing key; its presence must be known first.
    if (!object.is_object() || !object.contains(key)) {
        return {};
    }
    const JsonValue& value = object[key];
    if (value.is_null()) {
        return {};
    }
    // dump() keeps the quotation marks around a string, which would make the type comparisons in
    // PerformerMetadataList::Parse fail.
    return wxString::FromUTF8(value.is_string() ? value.get<std::string>() : value.dump());
}

}  // namespace

PerformerMetadata::PerformerMetadata(const JsonValue& performer)
    : type(MemberText(performer, "type")),
      id(MemberText(performer, "id")),
      name(MemberText(performer, "name")),
      tag(MemberText(performer, "tag")),
      instrument(MemberText(performer, "instrument")),
      chair(MemberText(performer, "chair")),
      marker(MemberText(performer, "marker")) {}

void PerformerMetadata::Log() const {
    wxLogDebug("type: %s\nid: %s\nname: %s\ntag: %s\ninstrument: %s\nchair: %s\nmarker: %s\n", type, id, name, tag,
               instrument, chair, marker);
}
