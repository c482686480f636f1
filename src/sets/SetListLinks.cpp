// The set list's answers to the performers (the current place, counts, subsets)
// and the form work they ask for, installed at start-up. The list itself is
// still made on first use, by the first call that needs it.
#include "sets/SetListLinks.h"

#include "forms/BullPen.h"
#include "forms/Form.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "performers/DrillSetQueries.h"
#include "performers/Performer.h"
#include "performers/PerformerFormLinks.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <wx/log.h>

namespace {

// Fetched at each call instead of being kept in a pointer, so installing the links does not create
// the list.
DrillSetListSingleton* LinkedSetList() { return DrillSetListSingleton::GetInstance(); }

// Lets performer code ask about sets through the DrillSetQueries interface without depending on
// the set classes. It holds no state; each answer comes from the list at the time of the call.
class SetListQueries : public DrillSetQueries {
public:
    // Asks without creating the list. The other queries go through LinkedSetList and would bring
    // it into being, so this is the one to call first when that is unwanted.
    bool HasSetList() const override { return DrillSetListSingleton::HasInstance(); }
    int GetNumberOfSets() const override { return LinkedSetList()->GetNumberOfSets(); }
    int GetCurrentSet(int* subset) const override { return LinkedSetList()->GetCurrentSet(subset); }
    int GetCurrentCount() const override { return LinkedSetList()->GetCurrentCount(); }
    int GetNextSet() const override { return LinkedSetList()->GetNextSet(); }
    int GetNextCount() const override { return LinkedSetList()->GetNextCount(); }
    SetCountPosition GetCurrentPosition() const override { return LinkedSetList()->GetCurrentPosition(); }
    int GetCountInCurrentSubset() const override { return LinkedSetList()->GetCountInCurrentSubset(); }
    int GetCountsForSet(int set) const override { return LinkedSetList()->GetCountsForSet(set); }
    int GetCountsForSubset(int set, int subset) const override { return LinkedSetList()->GetCountsForSubset(set, subset); }
    int GetSubsetStartCount(int set, int subset, int offset) const override {
        return LinkedSetList()->GetSubsetStartCount(set, subset, offset);
    }
    int GetTotalSubsetCount() const override { return LinkedSetList()->GetTotalSubsetCount(); }
    bool SubsetExists(int set, int subset) const override { return LinkedSetList()->SubsetExists(set, subset); }
    bool IsHalt(int set, int subset) const override {
        // A subset that is not found counts as no halt.
        const Subset* reached = LinkedSetList()->GetSubset(set, subset);
        return reached && reached->IsHalt();
    }
    // Here and in GetSubsetCount the set must exist, because its pointer is used directly;
    // GetSubsetGroups answers null instead.
    int GetCurrentSubsetOf(int set) const override { return LinkedSetList()->GetDrillSetAt(set)->GetCurrentSubset(); }
    int GetSubsetCount(int set) const override { return LinkedSetList()->GetDrillSetAt(set)->GetSubsetCount(); }
    void GetNextSubset(int set, int subset, int* outSet, int* outSubset) const override {
        LinkedSetList()->GetNextSubset(set, subset, outSet, outSubset);
    }
    void GetPreviousSubset(int set, int subset, int* outSet, int* outSubset) const override {
        LinkedSetList()->GetPreviousSubset(set, subset, outSet, outSubset);
    }
    float GetTempo(int set) const override { return LinkedSetList()->GetTempo(set); }
    Groups* GetSubsetGroups(int set, int subset) const override {
        DrillSet* drillSet = LinkedSetList()->GetDrillSetAt(set);
        Subset* found = drillSet ? drillSet->GetSubset(subset) : nullptr;
        // The caller borrows the groups and must not delete them; null means that the set or the
        // subset was not found.
        return found ? &found->GetGroups() : nullptr;
    }
    void SetCurrentSetAndSubset(int set, int subset, int offset) override {
        LinkedSetList()->SetCurrentSetAndSubset(set, subset, offset);
    }
    void SetCurrentSetAndCount(int set, int count) override { LinkedSetList()->SetCurrentSetAndCount(set, count); }
    void SetSelectedCountText(const wxString& text) override { LinkedSetList()->SetSelectedCountText(text); }
    void SetLargestStepText(const std::string& text) override { LinkedSetList()->SetLargestStepText(text); }
};

// Does the form side of performer edits. Forms are found by name through the set list or the bull
// pen, and a missing target is mostly passed over in silence, so performer code need not check
// first.
class SetListFormLinks : public PerformerFormLinks {
public:
    void SwapPerformersOnForms(const std::shared_ptr<Performer>& a, const std::shared_ptr<Performer>& b, int set,
                               int subset) override {
        // An empty name means that the performer is on no form in this subset.
        const std::string formA = a->GetFormName(set, subset);
        const std::string formB = b->GetFormName(set, subset);
        DrillSet* drillSet = LinkedSetList()->GetDrillSetAt(set);
        // GetFormByName takes no subset, so the set is switched to the wanted one for the lookups.
        drillSet->SetCurrentSubsetSaving(subset);
        std::shared_ptr<Form> form = formA.empty() ? nullptr : drillSet->GetFormByName(formA);
        // The form of a gets the first try; the form of b is asked only when a has none here or
        // its form reports no swap.
        if (!form || !form->SwapPerformerOnDot(a, b)) {
            std::shared_ptr<Form> other = formB.empty() ? nullptr : drillSet->GetFormByName(formB);
            if (other && other->SwapPerformerOnDot(b, a)) {
                wxLogError(
                    "PerformerListSingleton::SwitchPerformersForms: Performers on the same form and they shouldn't be: %s",
                    wxString::FromUTF8(formB));
            }
        }
        // Pairs with SetCurrentSubsetSaving. An early return between the two would leave the set
        // on the wrong subset.
        drillSet->RestorePreviousSubset();
    }
    void RemovePerformerFromSetForm(int set, const std::string& formName, const std::string& performerName) override {
        if (DrillSet* drillSet = LinkedSetList()->GetDrillSetAt(set)) {
            drillSet->RemovePerformerFromFormByName(formName, performerName);
        }
    }
    void RemovePerformerFromFormByName(const std::string& formName, const std::string& performerName) override {
        LinkedSetList()->RemovePerformerFromFormByName(formName, performerName);
    }
    void RenameFormsOfCurrentSet(int set) override {
        // The forms renamed are those of the current set; the set argument is only handed on to
        // RenameAllForms and does not choose them.
        if (DrillSet* drillSet = LinkedSetList()->GetDrillSetAt(cdz::kCurrentSet)) {
            drillSet->RenameAllForms(set);
        }
    }
    void DeselectAllFormsExcept(const std::string& name) override { LinkedSetList()->DeselectAllFormsExcept(name); }
    // Selects forms close to point and deselects those farther off, newly selecting at most one
    // form per call. A form that is already selected and still close is left alone, so repeated
    // calls at the same point settle.
    void HighlightFormsNear(const VECTOR3& point, int count) override {
        DrillSet* drillSet = LinkedSetList()->GetDrillSetAt(cdz::kCurrentSet);
        Subset* subset = drillSet ? drillSet->GetSubset(cdz::kCurrentSubset) : nullptr;
        if (!subset) {
            return;
        }
        for (const std::shared_ptr<Form>& form : subset->GetForms()) {
            if (!form) {
                continue;
            }
            const VECTOR3 dot = form->SnapToDots(point, count);
            // Only x and y count; a difference in height is ignored.
            const float dx = dot[0] - point[0];
            const float dy = dot[1] - point[1];
            // Compares squares to avoid a root: the limit is 0.1875 squared. Offsets of 0.1 and
            // 0.15 give 0.0325, which is close; 0.15 and 0.15 give 0.045, which is not.
            if (dx * dx + dy * dy < 0.03515625f) {
                if (!form->IsSelected()) {
                    form->Select();
                    // Ends the pass, so forms later in the list keep their selection until another
                    // call. With B newly close and C selected but far, this call selects B and the
                    // next one deselects C.
                    return;
                }
            } else if (form->IsSelected()) {
                form->Deselect();
            }
        }
    }
    void TidyBullPen() override {
        // Without a bull pen there is nothing to tidy.
        if (BullPen* pen = FieldView::Get().GetBullPen()) {
            pen->Tidy();
        }
    }
    void RemoveFromBullPenForm(const std::string& formName, const std::string& performerName) override {
        if (BullPen* pen = FieldView::Get().GetBullPen()) {
            // Names arrive as UTF-8 and the bull pen takes wxString; the explicit conversion keeps
            // characters outside ASCII intact whatever the locale.
            pen->RemovePerformerFromForm(wxString::FromUTF8(formName), wxString::FromUTF8(performerName));
        }
    }
};

// These need static lifetime, because their addresses are handed out below and used long after
// that function returns.
SetListQueries gSetListQueries;
SetListFormLinks gSetListFormLinks;

}  // namespace

// Only registers the two objects, so it can run before any set list exists, and a second call sets
// the same pointers again.
void cdz::InstallSetListLinks() {
    DrillSetQueries::Set(&gSetListQueries);
    PerformerFormLinks::Set(&gSetListFormLinks);
}
