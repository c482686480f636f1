#include "EquipmentFuzzStubs.h"
#include "FuzzSupport.h"

#include "models/Flag.h"

// A .flag file as the library and the flag editor read it, then written back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzEquipmentFile<Flag>(data, size, ".flag", &Flag::LoadFlag, &Flag::WriteFlagFile);
}
