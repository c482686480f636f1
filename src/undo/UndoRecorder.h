#pragma once

#include "foundation/EditRecorder.h"

// The model's edits recorded on the undo list; installed before main runs.
class UndoRecorder : public EditRecorder {
public:
    std::unique_ptr<OpenMove> OpenPerformerMove(int set, int subset, PerformerGroup* group) override;
};
