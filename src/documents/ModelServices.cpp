/*
 * Registers the model's services, handing over the address of a recorder with static storage,
 * which outlives the call, and a BullPen factory.
 */
#include "documents/ModelServices.h"

#include "forms/BullPen.h"
#include "foundation/EditRecorder.h"
#include "foundation/FieldSettings.h"
#include "sets/SetListLinks.h"
#include "undo/UndoRecorder.h"

#include <memory>

namespace {
UndoRecorder gUndoRecorder;
}  // namespace

void cdz::InstallModelServices() {
    EditRecorder::Set(&gUndoRecorder);
    InstallSetListLinks();
    FieldSettings::SetBullPenMaker([] { return std::make_shared<BullPen>(); });
}
