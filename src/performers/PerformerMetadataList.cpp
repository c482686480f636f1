/*
 * Sorts performer records into two maps, musicians and guard, keyed by instrument text; the lookup
 * and the log both go through musicians first.
 */
#include "performers/PerformerMetadataList.h"

#include "foundation/PromptService.h"

#include <wx/intl.h>
#include <wx/log.h>

void PerformerMetadataList::Parse(const JsonValue& root) {
    // Each check relies on the one before it; on failure the maps keep what they held.
    if (!root.is_object() || !root.contains("performers") || !root["performers"].is_array()) {
        wxLogError("PerformerMetadataList::Parse: performers object must be an array");
        PromptService::Get().ShowMessage(_("Unable to parse file; 'performers' field must be an array."), _("Message"),
                                         wxOK | wxCENTRE);
        return;
    }
    for (const JsonValue& element : root["performers"]) {
        PerformerMetadata metadata(element);
        // A record of any other type is dropped; one without an instrument is filed under the
        // empty string.
        if (metadata.type == "guard") {
            _guard[metadata.instrument].push_back(metadata);
        } else if (metadata.type == "musician") {
            _musicians[metadata.instrument].push_back(metadata);
        }
    }
}

std::vector<PerformerMetadata>* PerformerMetadataList::GetForInstrument(const wxString& instrument) {
    for (GroupMap* map : {&_musicians, &_guard}) {
        auto it = map->find(instrument);
        if (it != map->end()) {
            // Points into the map's own vector, so a later Parse can add records to what the
            // caller sees.
            return &it->second;
        }
    }
    return nullptr;
}

void PerformerMetadataList::Log() const {
    // Runs on across both maps: after three musicians (0 to 2), the first guard record is 3.
    int number = 0;
    for (const GroupMap* map : {&_musicians, &_guard}) {
        for (const auto& [instrument, records] : *map) {
            for (const PerformerMetadata& record : records) {
                wxLogDebug("Performer Metadata: %d", number++);
                record.Log();
            }
        }
    }
}
