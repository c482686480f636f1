#include "FuzzSupport.h"

#include "documents/DrillJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    JsonValue document;
    std::vector<wxString> errors;
    // As the program imports: the document checked before it is applied.
    if (!DrillJson::Parse(FuzzText(data, size), document, errors) || !DrillJson::Check(document, errors)) {
        return 0;
    }
    ProductionInfo production;
    try {
        DrillJson::Apply(document, production);
    } catch (const std::exception&) {
        return 0;
    }
    FuzzUseDrill();
    return 0;
}
