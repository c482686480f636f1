// The canvas file (.cnv): the field settings record as the canvas editor reads it.
#include "FuzzSupport.h"

#include "archive/CheckedTextIArchive.h"
#include "foundation/FieldSettings.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPrepare();
    FieldSettings settings;
    std::istringstream in(FuzzText(data, size));
    try {
        cdz::files::CheckedTextIArchive archive(in);
        archive >> settings;
    } catch (const std::exception&) {
    }
    // Whatever was read must describe a field that can be drawn.
    if (!settings.CheckDrawable().empty()) {
        __builtin_trap();
    }
    return 0;
}
