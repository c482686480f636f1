#include "foundation/FieldView.h"

#include "foundation/ServiceSlot.h"

FieldView& FieldView::Get() { return ServiceSlot<FieldView>::Get(); }

void FieldView::Set(FieldView* view) { ServiceSlot<FieldView>::Set(view); }

// A football field's grid: 7.5 units between yard lines, four divisions.
float FieldView::GetMinorGridStep(int /*axis*/) const { return 7.5f / 4.0f; }
