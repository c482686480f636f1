#include "EquipmentFuzzStubs.h"
#include "FuzzSupport.h"

#include "models/DrumSet.h"

// A .drum file as the library and the drum editor read it, then written back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzEquipmentFile<DrumSet>(data, size, ".drum", &DrumSet::LoadDrumSet, &DrumSet::WriteDrumSetFile);
}
