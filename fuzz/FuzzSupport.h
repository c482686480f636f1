#pragma once

#include "documents/ModelServices.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Every target: wx base and the model's services once, no log output, an empty
// drill before each input.
inline void FuzzPrepare() {
    static wxInitializer* initializer = [] {
        auto* init = new wxInitializer();
        wxLog::EnableLogging(false);
        cdz::InstallModelServices();
        return init;
    }();
    (void)initializer;
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
}

// What the program does with a drill once it has read it: the current set and
// count, the tables of count events and positions, every performer placed, a
// walk through the counts of the first sets.
inline void FuzzUseDrill() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    sets->SetCurrentSetAndCount(1, 0);
    performers->UpdateAllPositions();
    const int setCount = std::min(sets->GetNumberOfSets(), 8);
    for (int set = 1; set <= setCount; ++set) {
        const int counts = sets->GetCountsForSet(set);
        for (int count = 0; count < counts && count < 48; ++count) {
            performers->GetPositionsAtCount(set, count);
            performers->SetCurrentSetAndCountForAll(set, count);
        }
        if (counts > 0) {
            performers->GetPositionsAtCount(set, counts - 1);
        }
        performers->PlaceAllAtPercent(set, 0.5);
    }
    sets->SetCurrentSetAndCount(setCount > 0 ? setCount : 1, 0);
}

inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The scratch folder of this process, in $TMPDIR (the fuzz script points it
// at a folder of its own and removes that at the end, after any crashed
// worker): removed when the process ends.
inline std::string FuzzScratchFolder() {
    // Never destroyed: the removal at exit runs after the statics are gone.
    static const std::string* folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/cdz-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr) {
            std::abort();
        }
        auto* kept = new std::string(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzScratchFolder(), ignored);
        });
        return kept;
    }();
    return *folder;
}

// A file in the scratch folder of this process.
inline std::string FuzzScratchFile(const std::string& name) { return FuzzScratchFolder() + "/" + name; }

inline void FuzzWrite(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}


// An equipment file (a drum set, a flag) as the library and its editor read it, then
// written back next to it: Item's profile read, its full read for editing, its writer.
template <class Item>
int FuzzEquipmentFile(const uint8_t* data, size_t size, const char* extension,
                      bool (Item::*load)(const wxFileName&, bool), bool (Item::*write)(const wxFileName&)) {
    FuzzPrepare();
    static const std::string path = FuzzScratchFile(std::string("input") + extension);
    FuzzWrite(path, data, size);
    Item profile;
    profile.LoadProfile(wxFileName(path));
    Item item;
    (item.*load)(wxFileName(path), true);
    const wxString copy = wxString(path) + ".copy" + extension;
    (item.*write)(wxFileName(copy));
    wxRemoveFile(copy);
    item.Unload();
    return 0;
}
