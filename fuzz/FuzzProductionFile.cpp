// The show file as the program opens it.
#include "FuzzSupport.h"

#include "documents/ProductionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    static const std::string path = FuzzScratchFile("in.Cdz");
    FuzzWrite(path, data, size);
    ProductionInfo production;
    wxString error;
    ProductionFile::Read(production, path, error);
    return 0;
}
