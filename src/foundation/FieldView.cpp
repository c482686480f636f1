/*
 * Keeps the settings record of the base view and hands out the view in use through a ServiceSlot,
 * so that the model's questions also have answers without a window.
 */
#include "foundation/FieldView.h"

#include "foundation/FieldSettings.h"
#include "foundation/ServiceSlot.h"

FieldView& FieldView::Get() { return ServiceSlot<FieldView>::Get(); }

void FieldView::Set(FieldView* view) { ServiceSlot<FieldView>::Set(view); }

FieldView::FieldView() : _fieldSettings(std::make_unique<FieldSettings>()) {}

// Defined here because the header only forward-declares FieldSettings, and unique_ptr needs the
// complete type to delete it.
FieldView::~FieldView() = default;

float FieldView::GetMinorGridStep(int axis) const { return _fieldSettings->GetMinorGridStep(axis); }

BullPen* FieldView::GetBullPen() { return GetFieldSettings().GetBullPen(); }
