// The drill file as the program opens it, from a file, and what the program
// does with the drill it read.
#include "FuzzSupport.h"

#include "documents/DrillDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    static const std::string path = FuzzScratchFile("in.drl");
    FuzzWrite(path, data, size);
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    wxString error;
    long code = 0;
    if (document.ReadFile(path, error, code)) {
        FuzzUseDrill();
    }
    return 0;
}
