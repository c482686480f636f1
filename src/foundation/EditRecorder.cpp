/*
 * Reaches the recorder in use through ServiceSlot; the default one opens no move, so callers must
 * check for null.
 */
#include "foundation/EditRecorder.h"

#include "foundation/ServiceSlot.h"

EditRecorder& EditRecorder::Get() { return ServiceSlot<EditRecorder>::Get(); }

void EditRecorder::Set(EditRecorder* recorder) { ServiceSlot<EditRecorder>::Set(recorder); }

std::unique_ptr<EditRecorder::OpenMove> EditRecorder::OpenPerformerMove(int, int, PerformerGroup*) { return nullptr; }
