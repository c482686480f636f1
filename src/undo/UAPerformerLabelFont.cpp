/*
 * Trades the kept font for the list's current one, which is read before SetLabelFont replaces it.
 */
#include "undo/UAPerformerLabelFont.h"

#include "performers/PerformerListSingleton.h"

void UAPerformerLabelFont::HandleUndo() {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const wxFont current = list->GetLabelFont();
    list->SetLabelFont(_font);
    _font = current;
}
