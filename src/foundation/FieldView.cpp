#include "foundation/FieldView.h"

namespace {
FieldView gDefaultFieldView;
FieldView* gFieldView = &gDefaultFieldView;
}  // namespace

FieldView& FieldView::Get() { return *gFieldView; }

void FieldView::Set(FieldView* view) { gFieldView = view != nullptr ? view : &gDefaultFieldView; }

// A football field's grid: 7.5 units between yard lines, four divisions.
float FieldView::GetMinorGridStep(int /*axis*/) const { return 7.5f / 4.0f; }
