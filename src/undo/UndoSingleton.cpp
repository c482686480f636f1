#include "undo/UndoSingleton.h"

#include "undo/UAMultipleUndos.h"

#include <wx/log.h>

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
    _undo.push_back(std::move(action));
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
        std::unique_ptr<UndoAction> action = std::move(_undo.back());
        _undo.pop_back();
        action->HandleUndo();
        _redo.push_back(std::move(action));
    }
    prv_UpdateSaved();
}

void UndoSingleton::Redo() {
    if (!_redo.empty()) {
        std::unique_ptr<UndoAction> action = std::move(_redo.back());
        _redo.pop_back();
        action->HandleUndo();
        _undo.push_back(std::move(action));
    }
    prv_UpdateSaved();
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
    return index >= 0 && index < GetUndoCount() ? _undo[index].get() : nullptr;
}

UndoAction* UndoSingleton::GetRedoAction(int index) const {
    return index >= 0 && index < GetRedoCount() ? _redo[index].get() : nullptr;
}

int UndoSingleton::CountSince(const UndoAction* mark) const {
    const int count = GetUndoCount();
    // Found from the top: the mark is most often the newest step or close to it.
    for (int i = count - 1; i >= 0; --i) {
        if (_undo[i].get() == mark) {
            return count - 1 - i;
        }
    }
    return mark == nullptr ? count : 0;
}

void UndoSingleton::DiscardNewestUndo() {
    if (!_undo.empty()) {
        _undo.pop_back();
    }
}

void UndoSingleton::JoinNewest(int count) {
    if (count < 2 || count > GetUndoCount()) {
        return;
    }
    const int first = GetUndoCount() - count;
    auto joined = std::make_unique<UAMultipleUndos>();
    for (int i = first; i < GetUndoCount(); ++i) {
        joined->AddAction(std::move(_undo[i]));
    }
    _undo.erase(_undo.begin() + first, _undo.end());
    _undo.push_back(std::move(joined));
    // A save between the joined steps can no longer be reached; one after them still can.
    if (_savedIndex > first) {
        _savedIndex = _savedIndex == first + count ? first + 1 : kUnreachable;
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
    return _undo.back()->GetTypeName();
}
