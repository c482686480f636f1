#pragma once

#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/init.h>
#include <wx/log.h>

#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <string>
#include <unistd.h>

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

// A file in a scratch folder of this process.
inline std::string FuzzScratchFile(const std::string& name) {
    char folder[] = "/tmp/cdz-fuzz-XXXXXX";
    return std::string(mkdtemp(folder)) + "/" + name;
}

inline void FuzzWrite(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A probe child that the sanitizers stop only leaves, as any crashed child
// does: the fuzzer's own report of it would name this process's input.
inline void FuzzQuietProbes() {
    static const bool installed = [] {
        pthread_atfork(nullptr, nullptr, [] { __sanitizer_set_death_callback([] { _exit(3); }); });
        return true;
    }();
    (void)installed;
}
