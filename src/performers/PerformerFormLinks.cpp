/*
 * Supplies the neutral behaviour behind the calls performers make on their forms, and passes
 * installing and looking up the links on to a service slot. Callers reach the current links
 * through Get and need no test for whether forms exist.
 */
#include "performers/PerformerFormLinks.h"

#include "foundation/ServiceSlot.h"

PerformerFormLinks& PerformerFormLinks::Get() { return ServiceSlot<PerformerFormLinks>::Get(); }

void PerformerFormLinks::Set(PerformerFormLinks* links) { ServiceSlot<PerformerFormLinks>::Set(links); }

// The bodies are empty rather than pure virtual, so a derived class overrides just the calls it
// handles.
void PerformerFormLinks::SwapPerformersOnForms(const std::shared_ptr<Performer>&, const std::shared_ptr<Performer>&, int,
                                               int) {}

void PerformerFormLinks::RemovePerformerFromSetForm(int, const std::string&, const std::string&) {}

void PerformerFormLinks::RemovePerformerFromFormByName(const std::string&, const std::string&) {}

void PerformerFormLinks::RenameFormsOfCurrentSet(int) {}

void PerformerFormLinks::DeselectAllFormsExcept(const std::string&) {}

void PerformerFormLinks::HighlightFormsNear(const VECTOR3&, int) {}

void PerformerFormLinks::TidyBullPen() {}

void PerformerFormLinks::RemoveFromBullPenForm(const std::string&, const std::string&) {}
