#include "performers/PerformerListSingleton.h"

#include "motion/ThreadCountEvent.h"

#include <wx/log.h>

namespace {
PerformerListSingleton* gPerformerListInstance = nullptr;
}

PerformerListSingleton* PerformerListSingleton::GetInstance() {
    if (gPerformerListInstance == nullptr) {
        gPerformerListInstance = new PerformerListSingleton;
    }
    return gPerformerListInstance;
}

void PerformerListSingleton::DeleteInstance() {
    delete gPerformerListInstance;
    gPerformerListInstance = nullptr;
}

void PerformerListSingleton::StopPlayback() {
    wxLogStatus("PLS::StopPlayback()");
    _isPlaying = false;
    cdz::misc::DropDelayedCountEvents();
}
