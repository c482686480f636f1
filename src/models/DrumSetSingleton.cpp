#include "models/DrumSetSingleton.h"

namespace {
DrumSetSingleton* gDrumSetSingletonInstance = nullptr;
}

DrumSetSingleton* DrumSetSingleton::Instance() {
    if (gDrumSetSingletonInstance == nullptr) {
        gDrumSetSingletonInstance = new DrumSetSingleton;
    }
    return gDrumSetSingletonInstance;
}

void DrumSetSingleton::DeleteInstance() {
    delete gDrumSetSingletonInstance;
    gDrumSetSingletonInstance = nullptr;
}
