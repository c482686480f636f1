#include "models/FlagSingleton.h"

namespace {
FlagSingleton* gFlagSingletonInstance = nullptr;
}

FlagSingleton* FlagSingleton::Instance() {
    if (gFlagSingletonInstance == nullptr) {
        gFlagSingletonInstance = new FlagSingleton;
    }
    return gFlagSingletonInstance;
}

void FlagSingleton::DeleteInstance() {
    delete gFlagSingletonInstance;
    gFlagSingletonInstance = nullptr;
}
