/*
 * Parses the input as ensemble JSON and, when the parser accepts it, feeds the document to a fresh
 * metadata list.
 */
#include "FuzzSupport.h"

#include "documents/DrillJson.h"
#include "performers/PerformerMetadataList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    JsonValue document;
    std::vector<wxString> errors;
    if (!DrillJson::Parse(FuzzText(data, size), document, errors, DrillJson::Content::Ensemble)) {
        return 0;
    }
    PerformerMetadataList list;
    list.Parse(document);
    return 0;
}
