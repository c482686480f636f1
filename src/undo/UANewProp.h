#pragma once

#include "undo/UndoAction.h"

#include <memory>
#include <string>

class PropBase;

// A prop performer created by the props tool; each step removes it or makes it
// again. While removed, the action keeps the performer's prop (the prop classes
// cannot be copied yet, so the prop itself is kept rather than a copy of it).
class UANewProp : public UndoAction {
public:
    // Built after the prop performer was created; the prop stays the performer's.
    UANewProp(PropBase* prop, const std::string& performerName);
    ~UANewProp() override;

    // The performer list's last number before the performer was made: undo gives it
    // back, so that the drill is as it was and a redo makes the same name again.
    void SetNumberBefore(int number) { _numberBefore = number; }

    void HandleUndo() override;

private:
    std::string _name;
    std::unique_ptr<PropBase> _prop;
    bool _exists = true;
    int _numberBefore = -1;
};
