// The drill file reader, in process as the program reads, and what the program
// does with the drill it read.
#include "FuzzSupport.h"

#include "archive/CheckedTextIArchive.h"
#include "documents/DrillDocument.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    std::istringstream in(FuzzText(data, size));
    try {
        cdz::files::CheckedTextIArchive archive(in);
        archive >> document;
    } catch (const std::exception&) {
        return 0;
    }
    FuzzUseDrill();
    return 0;
}
