/*
 * Reads the input as a text archive into a fresh production; an exception ends the read and counts
 * as refusal.
 */
#include "FuzzSupport.h"

#include "archive/CheckedTextIArchive.h"

#include "sets/ProductionInfo.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    ProductionInfo production;
    std::istringstream in(FuzzText(data, size));
    try {
        cdz::files::CheckedTextIArchive archive(in);
        archive >> production;
    } catch (const std::exception&) {
    }
    return 0;
}
