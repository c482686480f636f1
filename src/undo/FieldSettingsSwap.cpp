/*
 * Copies the field settings on construction, then trades them with the live ones at each swap.
 */
#include "undo/FieldSettingsSwap.h"

#include "foundation/FieldView.h"

#include <utility>

FieldSettingsSwap::FieldSettingsSwap(FieldView* view) : _hasView(view != nullptr) {
    if (view) {
        _settings = view->GetFieldSettings();
    }
}

void FieldSettingsSwap::Swap() {
    if (!_hasView) {
        return;
    }
    FieldView& view = FieldView::Get();
    FieldSettings& live = view.GetFieldSettings();
    // Read first, because the swap overwrites the live type.
    const int previousType = live.GetFieldType();
    std::swap(live, _settings);
    view.OnFieldSettingsLoaded(previousType);
}
