#pragma once

#include "foundation/VECTOR3.h"

#include <memory>
#include <string>

class Performer;

// What the performers do to the forms they stand on, without knowing the forms or
// the sets that hold them. The set list installs its own at start-up; the base
// class stands for a drill without forms and does nothing.
class PerformerFormLinks {
public:
    virtual ~PerformerFormLinks() = default;

    // The links in use, never null.
    static PerformerFormLinks& Get();
    // Installs the links (null restores the default); the caller keeps ownership.
    static void Set(PerformerFormLinks* links);

    // Trades the dots of two performers on the forms they stand on at a set and subset.
    virtual void SwapPerformersOnForms(const std::shared_ptr<Performer>& a, const std::shared_ptr<Performer>& b,
                                       int set, int subset);
    // Takes the performer off the forms of that name in one set.
    virtual void RemovePerformerFromSetForm(int set, const std::string& formName, const std::string& performerName);
    // Takes the performer off every form of that name in the subset the name encodes.
    virtual void RemovePerformerFromFormByName(const std::string& formName, const std::string& performerName);
    // Renames the forms of the current set after the given set number.
    virtual void RenameFormsOfCurrentSet(int set);
    virtual void DeselectAllFormsExcept(const std::string& name);
    // Selects the first form of the current subset with a dot near the point for
    // count performers, and deselects the forms without one before it.
    virtual void HighlightFormsNear(const VECTOR3& point, int count);
    // Drops the staging area's empty forms, lays out and renames the rest.
    virtual void TidyBullPen();
    virtual void RemoveFromBullPenForm(const std::string& formName, const std::string& performerName);
};
