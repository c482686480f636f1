// The drill file as the program opens it: read first in a child process cut
// off from everything, then here only when the child read it whole. Whatever
// the input, this process must not fail; a child that fails is a refused file.
#include "FuzzSupport.h"

#include "files/DrillDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    FuzzQuietProbes();
    static const std::string path = FuzzScratchFile("in.drl");
    FuzzWrite(path, data, size);
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    wxString error;
    long code = 0;
    document.ReadFile(path, error, code, true);
    return 0;
}
