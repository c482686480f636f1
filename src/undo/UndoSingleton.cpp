#include "undo/UndoSingleton.h"

#include "undo/UAMultipleUndos.h"

#include <wx/log.h>

#include <algorithm>

namespace {
UndoSingleton* gUndoSingleton = nullptr;
}

UndoSingleton::UndoSingleton() {
    _undo.reserve(kMaxSteps + 1);
    _redo.reserve(kMaxSteps + 1);
}

UndoSingleton::~UndoSingleton() { Clear(); }

UndoSingleton* UndoSingleton::GetInstance() {
    if (gUndoSingleton == nullptr) {
        gUndoSingleton = new UndoSingleton;
    }
    return gUndoSingleton;
}

bool UndoSingleton::HasInstance() { return gUndoSingleton != nullptr; }

void UndoSingleton::DeleteInstance() {
    delete gUndoSingleton;
    gUndoSingleton = nullptr;
}

void UndoSingleton::AddAction(UndoAction* action) { AddAction(std::unique_ptr<UndoAction>(action)); }

void UndoSingleton::AddAction(std::unique_ptr<UndoAction> action) {
    if (!action) {
        wxLogWarning("UndoSingleton::AddAction no action given.");
        return;
    }
    _saved = false;
    // A saved state among the undone steps is gone with them: no later undo may claim it.
    if (_savedIndex > GetUndoCount()) {
        _savedIndex = kUnreachable;
    }
    _undo.push_back(Step{std::move(action), ++_lastSerial});
    _redo.clear();
    if (GetUndoCount() > kMaxSteps) {
        _undo.erase(_undo.begin());
        // A save before the dropped step can no longer be reached by undoing.
        if (_savedIndex > 0) {
            --_savedIndex;
        } else if (_savedIndex == 0) {
            _savedIndex = kUnreachable;
        }
    }
}

void UndoSingleton::Undo() {
    if (!_undo.empty()) {
        // Off both lists while it runs, so that what it records lands on the undo list.
        Step step = std::move(_undo.back());
        _undo.pop_back();
        prv_Run(*step.action);
        _redo.push_back(std::move(step));
    }
    prv_UpdateSaved();
}

void UndoSingleton::Redo() {
    if (!_redo.empty()) {
        Step step = std::move(_redo.back());
        _redo.pop_back();
        prv_Run(*step.action);
        _undo.push_back(std::move(step));
    }
    prv_UpdateSaved();
}

void UndoSingleton::prv_Run(UndoAction& action) {
    ++_running;
    action.HandleUndo();
    --_running;
}

void UndoSingleton::UndoAll() {
    while (!_undo.empty()) {
        Undo();
    }
}

void UndoSingleton::RedoAll() {
    while (!_redo.empty()) {
        Redo();
    }
}

void UndoSingleton::Clear() {
    // Newest first, as they were recorded on top of one another.
    while (!_redo.empty()) {
        _redo.pop_back();
    }
    while (!_undo.empty()) {
        _undo.pop_back();
    }
    _savedIndex = 0;
    _saved = true;
}

void UndoSingleton::SetSaved(bool saved) {
    _saved = saved;
    if (saved) {
        _savedIndex = GetUndoCount();
    }
}

void UndoSingleton::MarkChanged() {
    _saved = false;
    _savedIndex = kUnreachable;
}

void UndoSingleton::RevertToSaved() {
    if (_saved) {
        return;
    }
    if (_savedIndex == kUnreachable || _savedIndex > GetUndoCount() + GetRedoCount()) {
        wxLogWarning("UndoSingleton::RevertToSaved the saved state can no longer be reached.");
        return;
    }
    while (GetUndoCount() > _savedIndex) {
        Undo();
    }
    while (GetUndoCount() < _savedIndex && CanRedo()) {
        Redo();
    }
}

UndoAction* UndoSingleton::GetUndoAction(int index) const {
    return index >= 0 && index < GetUndoCount() ? _undo[index].action.get() : nullptr;
}

UndoSingleton::Serial UndoSingleton::GetUndoSerial(int index) const {
    return index >= 0 && index < GetUndoCount() ? _undo[index].serial : 0;
}

UndoAction* UndoSingleton::GetRedoAction(int index) const {
    return index >= 0 && index < GetRedoCount() ? _redo[index].action.get() : nullptr;
}

int UndoSingleton::CountSince(Serial mark) const {
    const int count = GetUndoCount();
    // Found from the top: the mark is most often the newest step or close to it.
    for (int i = count - 1; i >= 0; --i) {
        if (_undo[i].serial == mark) {
            return count - 1 - i;
        }
    }
    return mark == 0 ? count : 0;
}

void UndoSingleton::DiscardNewestUndo() {
    if (!_undo.empty()) {
        _undo.pop_back();
    }
}

std::vector<int> UndoSingleton::prv_PlacesOf(const std::vector<Serial>& steps) const {
    std::vector<int> places;
    for (int i = 0; i < GetUndoCount(); ++i) {
        if (_undo[i].serial != 0 && std::find(steps.begin(), steps.end(), _undo[i].serial) != steps.end()) {
            places.push_back(i);
        }
    }
    return places;
}

std::vector<int> UndoSingleton::prv_NewestPlaces(int count) const {
    std::vector<int> places;
    if (count > 0 && count <= GetUndoCount()) {
        for (int i = GetUndoCount() - count; i < GetUndoCount(); ++i) {
            places.push_back(i);
        }
    }
    return places;
}

std::vector<UndoSingleton::Step> UndoSingleton::prv_Extract(const std::vector<int>& places, bool keepsEnd,
                                                            int endGrowth) {
    std::vector<Step> taken;
    if (places.empty()) {
        return taken;
    }
    const int oldCount = GetUndoCount();
    for (int place : places) {
        taken.push_back(std::move(_undo[place]));
    }
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        _undo.erase(_undo.begin() + *it);
    }
    // A save before the first of them is untouched; one at the end survives only when the end does.
    if (_savedIndex > places.front()) {
        const bool atEnd = _savedIndex == oldCount;
        _savedIndex = atEnd && keepsEnd ? GetUndoCount() + endGrowth : kUnreachable;
    }
    return taken;
}

void UndoSingleton::JoinNewest(int count) {
    if (count >= 2) {
        prv_JoinAt(prv_NewestPlaces(count));
    }
}

void UndoSingleton::JoinSteps(const std::vector<Serial>& steps) { prv_JoinAt(prv_PlacesOf(steps)); }

void UndoSingleton::prv_JoinAt(const std::vector<int>& places) {
    // One step already on top stays as it is.
    if (places.empty() || (places.size() == 1 && places.front() == GetUndoCount() - 1)) {
        return;
    }
    // The steps put back on top leave the drill as it was: a save at the end is still the end.
    std::vector<Step> taken = prv_Extract(places, true, 1);
    if (taken.size() == 1) {
        _undo.push_back(std::move(taken.front()));
    } else {
        auto joined = std::make_unique<UAMultipleUndos>();
        for (Step& step : taken) {
            joined->AddAction(std::move(step.action));
        }
        _undo.push_back(Step{std::move(joined), ++_lastSerial});
    }
    prv_UpdateSaved();
}

bool UndoSingleton::AreNewestSteps(const std::vector<Serial>& steps) const {
    const std::vector<int> places = prv_PlacesOf(steps);
    return !places.empty() && places.size() == steps.size() &&
           places.front() == GetUndoCount() - static_cast<int>(places.size());
}

void UndoSingleton::TakeBackNewest(int count) { prv_TakeBackAt(prv_NewestPlaces(count)); }

void UndoSingleton::TakeBackSteps(const std::vector<Serial>& steps) { prv_TakeBackAt(prv_PlacesOf(steps)); }

void UndoSingleton::prv_TakeBackAt(const std::vector<int>& places) {
    if (places.empty()) {
        return;
    }
    // Off the list before they run, so that what they record lands on the undo list.
    std::vector<Step> taken = prv_Extract(places, false, 0);
    _redo.clear();
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        prv_Run(*it->action);
    }
    prv_UpdateSaved();
}

void UndoSingleton::DiscardNewestRedo() {
    if (!_redo.empty()) {
        _redo.pop_back();
    }
}

wxString UndoSingleton::GetLatestActionType() const {
    if (_undo.empty()) {
        wxLogWarning("UndoSingleton::GetLatestActionType() No undos in list.");
        return wxString();
    }
    return _undo.back().action->GetTypeName();
}
