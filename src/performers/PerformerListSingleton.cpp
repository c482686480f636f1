#include "performers/PerformerListSingleton.h"

#include "motion/ThreadCountEvent.h"
#include "performers/Performer.h"

#include <wx/log.h>

#include <algorithm>

namespace {
PerformerListSingleton* gPerformerList = nullptr;
}

PerformerListSingleton* PerformerListSingleton::GetInstance() {
    if (!gPerformerList) {
        gPerformerList = new PerformerListSingleton;
    }
    return gPerformerList;
}

void PerformerListSingleton::DeleteInstance() {
    if (!gPerformerList) {
        return;
    }
    // The dying performers' groups look names up in the list: let them find it empty.
    std::vector<std::shared_ptr<Performer>> dying;
    dying.swap(gPerformerList->_performers);
    dying.clear();
    delete gPerformerList;
    gPerformerList = nullptr;
}

std::shared_ptr<Performer> PerformerListSingleton::AddPerformer(const std::string& name) {
    auto performer = std::make_shared<Performer>(name);
    _performers.push_back(performer);
    return performer;
}

void PerformerListSingleton::RemovePerformer(const std::string& name) {
    auto it = std::find_if(_performers.begin(), _performers.end(), [&](const auto& p) { return p->GetName() == name; });
    if (it != _performers.end()) {
        // Moved out first: the dying performer's groups look the list up again.
        std::shared_ptr<Performer> dying = std::move(*it);
        _performers.erase(it);
    }
}

std::shared_ptr<Performer> PerformerListSingleton::GetPerformerByName(const std::string& name) const {
    for (const auto& performer : _performers) {
        if (performer->GetName() == name) {
            return performer;
        }
    }
    return {};
}

void PerformerListSingleton::SetCurrentSetAndCountForAll(int set, int count) {
    _lastSet = set;
    _lastCount = count;
}

void PerformerListSingleton::StopPlayback() {
    wxLogStatus("PLS::StopPlayback()");
    _playing = false;
    cdz::misc::DropDelayedCountEvents();
}
