#pragma once

#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <string>

// Every target: wx base once, no log output, an empty drill before each input.
inline void FuzzPrepare() {
    static wxInitializer* initializer = [] {
        auto* init = new wxInitializer();
        wxLog::EnableLogging(false);
        return init;
    }();
    (void)initializer;
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
}

inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
