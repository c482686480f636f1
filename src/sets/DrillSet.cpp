/*
 * Keeps a drill set as an ordered list of subsets, each lasting some counts, with a current and a
 * previous index into it. Count positions are found by walking the list and adding up lengths, so
 * no start is stored. Form and page methods mostly reach the current subset through GetSubset, and
 * its forms leave edit mode before the index moves on. Merging and detaching also pull the indexes
 * back as the list gets shorter. Save and Load keep the subsets and the tempo in a fixed order,
 * and Load refuses a set without subsets.
 */
#include "sets/DrillSet.h"

#include "archive/ArchiveLimits.h"
#include "archive/PointerListRecord.h"

#include "forms/Form.h"
#include "forms/FormArc.h"
#include "forms/FormLine.h"
#include "performers/Group.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "foundation/DrillTimeline.h"
#include "foundation/Ids.h"
#include "foundation/FieldDrawOptions.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/vector.hpp>
#include <wx/log.h>

#include "foundation/Painter.h"

#include <algorithm>
#include <sstream>

namespace {
// Counts the calls of Load in the whole process, failed ones too, and only feeds the log line
// there.
int gDrillSetLoadedSets = 0;
}

// A new set starts with one subset, as the rest of the class expects at least one.
DrillSet::DrillSet() { _subsetList.push_back(std::make_unique<Subset>()); }

DrillSet::~DrillSet() { ClearSubsetList(true); }

// With all false the first subset is kept; with true the list ends empty and the caller has to
// refill it. Both indexes go back to 0 either way.
void DrillSet::ClearSubsetList(bool all) {
    wxLogStatus("DrillSet::ClearSubsetList");
    while (_subsetList.size() > 1) {
        _subsetList.pop_back();
    }
    if (all && !_subsetList.empty()) {
        _subsetList.clear();
    }
    _currentSubset = 0;
    _previousSubset = 0;
}

// Resolves kCurrentSubset to the current index and falls back to the first subset for an index
// that HasSubset refuses. Although const, it adds a subset when the list is empty. The list still
// owns the result, so the pointer must not be kept past a merge, detach or clear.
Subset* DrillSet::GetSubset(int i) const {
    if (_subsetList.empty()) {
        // Never expected; a fresh subset keeps every caller working.
        wxLogError("Subset::GetSubset _subsetList should never be empty!");
        _subsetList.push_back(std::make_unique<Subset>());
    }
    if (i == cdz::kCurrentSubset) {
        i = _currentSubset;
    }
    if (!HasSubset(i)) {
        return _subsetList.front().get();
    }
    return _subsetList[i].get();
}

void DrillSet::SetCurrentSubset(int i) {
    if (!HasSubset(i)) {
        return;
    }
    if (i != _currentSubset) {
        // DeSelectAllForms works on the current subset, so it has to run before the index changes;
        // otherwise the subset being left would keep its forms in edit mode.
        DeSelectAllForms("");
    }
    _currentSubset = i;
}

// Only one index is remembered: a second call overwrites the first, and the saving happens even
// when SetCurrentSubset then refuses i.
void DrillSet::SetCurrentSubsetSaving(int i) {
    _previousSubset = _currentSubset;
    SetCurrentSubset(i);
}

void DrillSet::RestorePreviousSubset() { SetCurrentSubset(_previousSubset); }

// Returns the index of the new subset, or 0 when nothing was split. With subsets of 8 and 8
// counts, a split at 12 falls in the second, which starts at 8: the new one gets 8 + 8 - 12 = 4
// counts, the old one keeps 12 - 8 = 4, and the result is 2.
int DrillSet::SplitSubsetAt(int count) {
    int start = 0;
    for (int i = 0; i < GetSubsetCount(); ++i) {
        Subset* subset = _subsetList[i].get();
        const int counts = subset->GetCounts();
        if (count >= start && count < start + counts) {
            // A split at a subset's start would leave a subset of no counts.
            if (count == start) {
                return 0;
            }
            auto added = std::make_unique<Subset>();
            added->SetCounts(start + counts - count);
            // These are the values the page zoom and translation methods read, so the page looks
            // the same on both sides of the split.
            added->SetAuxPair(subset->GetAuxPair());
            added->SetAuxPoint(subset->GetAuxPoint());
            subset->SetCounts(count - start);
            _subsetList.insert(_subsetList.begin() + i + 1, std::move(added));
            SetCurrentSubset(i + 1);
            return i + 1;
        }
        start += counts;
    }
    return 0;
}

void DrillSet::SetCurrentSubsetZoom(double x, double y) {
    if (Subset* subset = GetSubset(cdz::kCurrentSubset)) {
        subset->SetAuxPair({x, y});
    }
}

std::pair<double, double> DrillSet::GetPageZoom() const {
    const Subset* subset = GetSubset(cdz::kCurrentSubset);
    return subset != nullptr ? subset->GetAuxPair() : std::pair<double, double>(0.1, 0.1);
}

VECTOR2 DrillSet::GetPageTranslation() const {
    const Subset* subset = GetSubset(cdz::kCurrentSubset);
    return subset != nullptr ? subset->GetAuxPoint() : VECTOR2();
}

void DrillSet::SetPageTranslation(const VECTOR2& translation) {
    if (Subset* subset = GetSubset(cdz::kCurrentSubset)) {
        subset->SetAuxPoint(translation);
    }
}

// With subsets of 8 and 4 counts, 0 and 8 are starts, but 12, the end of the set, is not.
bool DrillSet::IsSubsetStart(int count) const {
    int start = 0;
    for (const auto& subset : _subsetList) {
        if (count == start)
            return true;
        start += subset->GetCounts();
    }
    return false;
}

void DrillSet::MergeSubsetIntoPrevious(int i) {
    if (!HasSubset(i) || i <= 0) {
        return;
    }
    // Only the counts are carried over, the rest of subset i goes with the erase below: 8 and 4
    // counts become one subset of 12.
    _subsetList[i - 1]->SetCounts(_subsetList[i - 1]->GetCounts() + _subsetList[i]->GetCounts());
    // Done before the erase, while the old current index still leads to the subset whose forms are
    // to be deselected.
    SetCurrentSubset(i - 1);
    _subsetList.erase(_subsetList.begin() + i);
    if (_previousSubset >= GetSubsetCount()) {
        _previousSubset = _currentSubset;
    }
}

void DrillSet::AppendSubsetsFrom(DrillSet& other) {
    // A vector can't take a range of its own elements in an insert, so a set is never appended to
    // itself.
    if (&other == this) {
        return;
    }
    _subsetList.insert(_subsetList.end(), std::make_move_iterator(other._subsetList.begin()),
                       std::make_move_iterator(other._subsetList.end()));
    // The moved-from entries are null pointers by now, so they must be dropped before anything
    // walks the other list.
    other._subsetList.clear();
    other._currentSubset = 0;
    other._previousSubset = 0;
}

// Hands the old subset to the caller. For an index out of range it returns null and the
// replacement is destroyed with the parameter. The replacement must not be null, as other methods
// call through the entries unchecked.
std::unique_ptr<Subset> DrillSet::ReplaceSubsetAt(int i, std::unique_ptr<Subset> replacement) {
    if (i < 0 || i >= static_cast<int>(_subsetList.size())) {
        return nullptr;
    }
    std::unique_ptr<Subset> old = std::move(_subsetList[i]);
    _subsetList[i] = std::move(replacement);
    return old;
}

std::unique_ptr<Subset> DrillSet::DetachSubsetAt(int i) {
    if (i < 0 || i >= static_cast<int>(_subsetList.size())) {
        return nullptr;
    }
    std::unique_ptr<Subset> detached = std::move(_subsetList[i]);
    _subsetList.erase(_subsetList.begin() + i);
    // With three subsets and index 2 current, detaching the last one leaves two, so the index
    // becomes min(2, 1) = 1. The max keeps it at 0 when the list is now empty.
    _currentSubset = std::min(_currentSubset, std::max(0, static_cast<int>(_subsetList.size()) - 1));
    _previousSubset = std::min(_previousSubset, _currentSubset);
    return detached;
}

void DrillSet::AppendSubset(std::unique_ptr<Subset> subset) { _subsetList.push_back(std::move(subset)); }

int DrillSet::GetTotalCounts() const {
    int total = 0;
    for (const auto& subset : _subsetList) total += subset->GetCounts();
    return total;
}

int DrillSet::GetCountsForSubset(int i) const {
    if (i == cdz::kCurrentSubset) {
        i = _currentSubset;
    }
    if (!HasSubset(i)) {
        wxLogError("DrillSet::GetCountsForSubset subset %i doesn't exist", i);
        return 1;
    }
    return _subsetList[i]->GetCounts();
}

// The order of a and b doesn't matter, and the index one past the last is allowed as an end. With
// 8, 4 and 16 counts, (0, 2) and (2, 0) both give 12, and (1, 3) gives 20.
int DrillSet::GetCountsBetweenSubsets(int a, int b) const {
    const int size = GetSubsetCount();
    if (a < 0 || b < 0 || a > size || b > size) {
        return 0;
    }
    int counts = 0;
    for (int i = std::min(a, b); i < std::max(a, b) && i < size; ++i) counts += _subsetList[i]->GetCounts();
    return counts;
}

// Turns a count inside subset i into a count of the whole set: with subsets of 8 and 4 counts,
// index 1 and offset 3 give 11. An index past the end adds up all the subsets.
int DrillSet::GetCountsBeforeSubset(int i, int offset) const {
    int counts = offset;
    for (int k = 0; k < i && k < GetSubsetCount(); ++k) counts += _subsetList[k]->GetCounts();
    return counts;
}

// Goes the opposite way to GetCountsBeforeSubset: with subsets of 8 and 4 counts, 10 gives offset
// 2 and index 1. A count outside the set gives -1, and the index is then the last subset's, even
// for a negative count.
int DrillSet::GetCountOffsetInSubset(int count, int* subsetIndex) const {
    int start = 0;
    for (int i = 0; i < GetSubsetCount(); ++i) {
        const int counts = _subsetList[i]->GetCounts();
        if (count >= start && count < start + counts) {
            if (subsetIndex)
                *subsetIndex = i;
            return count - start;
        }
        start += counts;
    }
    if (subsetIndex)
        *subsetIndex = std::max(GetSubsetCount() - 1, 0);
    return -1;
}

void DrillSet::SetCounts(int total) {
    if (_subsetList.size() == 1) {
        // A set always lasts at least one count.
        _subsetList.front()->SetCounts(std::max(total, 1));
        return;
    }
    // Only the last subset stretches or shrinks. With 8 and 4 counts, a total of 20 makes the last
    // one 12; a total of 5 would make it -3, so it becomes 1 and the set lasts 9.
    const int others = GetTotalCounts() - _subsetList.back()->GetCounts();
    const int last = total - others;
    _subsetList.back()->SetCounts(last > 0 ? last : 1);
}

int DrillSet::GetPrintedSubsetCount() const { return 1 + GetNonHaltSubsetsUpTo(GetSubsetCount() - 1); }

int DrillSet::GetNonHaltSubsetsUpTo(int i) const {
    if (!HasSubset(i)) {
        return 0;
    }
    int count = 0;
    // The first subset is left out here and is the 1 added in GetPrintedSubsetCount, so it has a
    // page whatever its halt flag. With a halt at index 1 and none at index 2, this gives 1 and
    // the set prints two pages.
    for (int k = 1; k <= i; ++k) {
        if (!_subsetList[k]->IsHalt())
            ++count;
    }
    return count;
}

Subset* DrillSet::GetPrintedSubset(int page, int* subsetIndex) const {
    if (page == 0) {
        if (subsetIndex)
            *subsetIndex = 0;
        return GetSubset(0);
    }
    if (page < 0) {
        return nullptr;
    }
    int seen = 0;
    for (int k = 1; k < GetSubsetCount(); ++k) {
        // The && keeps halts from advancing seen, so pages agree with GetPrintedSubsetCount: with
        // a halt at index 1, page 1 is the subset at index 2.
        if (!_subsetList[k]->IsHalt() && ++seen == page) {
            if (subsetIndex)
                *subsetIndex = k;
            return _subsetList[k].get();
        }
    }
    return nullptr;
}

std::vector<DrillTextCtrlObj>& DrillSet::GetTextCtrlList(int i) {
    if (i == cdz::kCurrentSubset) {
        i = _currentSubset;
    }
    if (!HasSubset(i)) {
        wxLogError("DrillSet::GetTextCtrlList: subset=%i is not in range.", i);
        // The method returns a reference, so a bad index must still lead to some list; the first
        // subset's is used.
        i = 0;
    }
    return GetSubset(i)->GetTextCtrlList();
}

void DrillSet::AddForm(std::shared_ptr<Form> form) {
    if (!form) {
        return;
    }
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    int currentSubset = 0;
    const int currentSet = dls->GetCurrentSet(&currentSubset);
    dls->DeselectAllFormsExcept("");

    Subset* subset = GetSubset(cdz::kCurrentSubset);
    int number = 0;
    if (!subset->GetForms().empty() && subset->GetForms().back()) {
        // The second word of a name is its number, so after "Form 3 Set 1 Subset 0" comes 4, and
        // an empty list starts at 0. Counting on from the last form, not from the list size, keeps
        // the new number different from the last one after removals.
        std::istringstream words(subset->GetForms().back()->GetName());
        std::string word;
        int last = -1;
        words >> word >> last;
        number = last + 1;
    }
    form->SetName("Form " + std::to_string(number) + " Set " + std::to_string(currentSet) + " Subset " +
                  std::to_string(currentSubset));
    subset->GetForms().push_back(form);
    dls->AddFormToSelection(form);
}

std::shared_ptr<Form> DrillSet::GetFormByName(const std::string& name) const {
    return GetSubset(cdz::kCurrentSubset)->GetFormByName(name);
}

// Removes the first match only. The return right after the erase is needed, because the iterator
// is no longer valid.
void DrillSet::RemoveFormByName(const std::string& name) {
    auto& forms = GetSubset(cdz::kCurrentSubset)->GetForms();
    for (auto it = forms.begin(); it != forms.end(); ++it) {
        if (*it && (*it)->GetName() == name) {
            forms.erase(it);
            return;
        }
    }
}

void DrillSet::RemoveSelectedForms() {
    auto& forms = GetSubset(cdz::kCurrentSubset)->GetForms();
    // Going backwards, an erase shifts only forms already visited, so none is skipped.
    for (int i = static_cast<int>(forms.size()) - 1; i >= 0; --i) {
        if (forms[i] && forms[i]->IsEditMode()) {
            forms.erase(forms.begin() + i);
        }
    }
}

void DrillSet::RemoveEmptyForms(int i) {
    if (i == cdz::kCurrentSubset) {
        i = _currentSubset;
    }
    if (HasSubset(i)) {
        _subsetList[i]->RemoveEmptyForms();
    }
}

bool DrillSet::HasSelectedForm() const { return GetFirstSelectedForm() != nullptr; }

std::shared_ptr<Form> DrillSet::GetFirstSelectedForm() const {
    for (const auto& form : GetSubset(cdz::kCurrentSubset)->GetForms()) {
        if (form && form->IsSelected())
            return form;
    }
    return {};
}

bool DrillSet::HasFormInEditMode() const {
    const auto& forms = GetSubset(cdz::kCurrentSubset)->GetForms();
    return std::any_of(forms.begin(), forms.end(), [](const auto& form) { return form && form->IsEditMode(); });
}

// The form called name keeps its edit mode while the others in the current subset go back to
// normal mode. A missing entry is logged and passed over.
void DrillSet::DeSelectAllForms(const std::string& name) {
    const auto& forms = GetSubset(cdz::kCurrentSubset)->GetForms();
    for (size_t i = 0; i < forms.size(); ++i) {
        if (!forms[i]) {
            wxLogWarning("DrillSet::DeSelectAllForms Form at %i doesn't exist", static_cast<int>(i));
            continue;
        }
        if (forms[i]->IsEditMode() && forms[i]->GetName() != name) {
            forms[i]->SetNormalMode();
        }
    }
}

void DrillSet::CollectFormsInRect(const WidgetExpand& rect, FormPod& pod) const {
    GetSubset(cdz::kCurrentSubset)->CollectFormsInRect(rect, pod);
}

void DrillSet::RemovePerformerFromFormByName(const std::string& formName, const std::string& performerName) {
    wxLogStatus("DrillSet::RemovePerformerFromFormByName formName=%s, performerName=%s", wxString::FromUTF8(formName),
                wxString::FromUTF8(performerName));
    for (const auto& form : GetSubset(cdz::kCurrentSubset)->GetForms()) {
        if (form && form->GetName() == formName) {
            form->RemovePerformerByName(performerName);
        }
    }
}

void DrillSet::RenameAllForms(int set) {
    for (int i = GetSubsetCount() - 1; i >= 0; --i) {
        _subsetList[i]->RenameForms(set, i);
    }
}

std::shared_ptr<Form> DrillSet::ConvertForm(const std::string& name) {
    std::shared_ptr<Form> old = GetFormByName(name);
    if (!old) {
        wxLogError("DrillSet::ConvertForm: Form %s does not exist", wxString::FromUTF8(name));
        return {};
    }
    // Only the arc has the two control points the line keeps (start and end);
    // any other form stays as it is rather than become a line out of nowhere.
    const auto* arc = dynamic_cast<const FormArc*>(old.get());
    if (!arc) {
        wxLogError("DrillSet::ConvertForm: Form %s has no control points to keep", wxString::FromUTF8(name));
        return {};
    }
    auto line = std::make_shared<FormLine>();
    line->SetEndPoint(arc->GetPoint(FormArc::POINT_START), 0);
    line->SetEndPoint(arc->GetPoint(FormArc::POINT_END), 1);
    line->Initialize(true);
    AddForm(line);
    // The performers are taken before the old form is removed, and the shared pointer keeps that
    // form alive until the return. The unique pointer frees the group once the line has been given
    // it.
    std::unique_ptr<PerformerGroup> performers(old->GetPerformerGroup());
    line->InsertGroup(*performers);
    RemoveFormByName(name);
    return line;
}

// Forms are named by their index in the current subset, so picking reports that index.
void DrillSet::DrawForms(int renderMode, const FieldDrawOptions& options) {
    Painter& painter = Painter::Get();
    const bool formMode = options.toolMode == cdz::kToolModeForms;
    const auto& forms = GetSubset(cdz::kCurrentSubset)->GetForms();
    // LoadName replaces the top of the name stack, so one entry is pushed before the loops and
    // popped once after them.
    painter.PushName(0);
    // The forms' handles are their expand boxes, which the options may hide.
    if (formMode && !options.hideExpandWidget) {
        for (size_t i = 0; i < forms.size(); ++i) {
            painter.LoadName(static_cast<unsigned int>(i));
            if (forms[i]) {
                forms[i]->DrawWidgets(static_cast<unsigned int>(renderMode));
            }
        }
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        // The index is loaded even for a missing form, so that a picked name stays equal to the
        // position in the list.
        painter.LoadName(static_cast<unsigned int>(i));
        if (forms[i]) {
            forms[i]->Draw(static_cast<unsigned int>(renderMode), formMode);
        }
    }
    painter.PopName();
}

void DrillSet::DrawFocus(int renderMode) {
    if (renderMode != Painter::kRender) {
        return;
    }
    Subset* subset = GetSubset(cdz::kCurrentSubset);
    DrillTimeline* timeline = DrillSetListSingleton::GetInstance()->GetTimeline();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    std::unique_ptr<Groups> instruments;
    // Row 1 goes first, so the markers of row 0 are drawn after it.
    for (int index = 1; index >= 0; --index) {
        const wxString& name = subset->GetFocus().GetFocusName(index);
        if (name == "None" || (timeline && !timeline->IsFocusRowShown(index))) {
            continue;
        }
        // The groups are built only when a shown row needs them, and the other row then reuses
        // them.
        if (!instruments) {
            instruments.reset(performers->CreateInstrumentGroups());
        }
        // The subset's groups are looked up where they live, ahead of the list's own
        // groups, as copying them into the list would: copying would replace a list
        // group of the same name, and removing the copies would then lose it.
        const std::string key = name.utf8_string();
        // Instrument groups are asked first, so they win when a group elsewhere has the same name.
        const Group* group = instruments->FindGroup(key);
        if (!group) {
            group = subset->GetGroups().FindGroup(key);
        }
        if (!group) {
            group = performers->GetGroups().FindGroup(key);
        }
        if (group) {
            prv_DrawFocusMarkers(*group, index);
        }
    }
}

void DrillSet::prv_DrawFocusMarkers(const Group& group, int index) {
    Painter& painter = Painter::Get();
    for (int i = 0; i < group.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        const VECTOR3 position = performer->GetPosition();
        // Each marker gets its own matrix, so positions don't add up from one performer to the
        // next. The angle and colour tell the two rows apart when a performer is in both.
        painter.PushMatrix();
        painter.Translate(position[0], position[1], position[2]);
        if (index == 0) {
            painter.Rotate(-45.0f, 0.0f, 0.0f, 1.0f);
            painter.Colour(0.9f, 0.0f, 0.8f);
        } else {
            painter.Rotate(-90.0f, 0.0f, 0.0f, 1.0f);
            painter.Colour(0.9f, 0.8f, 0.0f);
        }
        painter.DrawFocusMarker();
        painter.PopMatrix();
    }
}

void DrillSet::Save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    // Load expects the subsets before the tempo, so the two methods have to change together.
    ar << cdz::files::PointerListRecord<Subset>(_subsetList);
    ar << _tempo;
}

void DrillSet::Load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    wxLogStatus("DrillSet::Load");
    // This also resets both indexes, which could otherwise point past the end of a shorter list
    // from the file.
    ClearSubsetList(true);
    wxLogStatus("set %i", ++gDrillSetLoadedSets);

    // A read that fails part way (or a file with a subset missing) leaves no
    // half-read list behind.
    try {
        cdz::files::PointerListRecord<Subset> record(_subsetList);
        ar >> record;
        // Tested inside the try so that a missing subset gets the same cleanup as a failed read;
        // later code calls through each entry unchecked.
        if (std::find(_subsetList.begin(), _subsetList.end(), nullptr) != _subsetList.end()) {
            throw cdz::files::ArchiveLimitError("the file holds a subset that is missing");
        }
    } catch (...) {
        _subsetList.clear();
        throw;
    }
    cdz::files::CheckLimit(static_cast<long long>(_subsetList.size()), 1, cdz::files::ArchiveLimits::kMostSubsets,
                           "subsets in a set");
    ar >> _tempo;
    if (_subsetList.empty()) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                                "DrillSet::Load a set without subsets");
    }
    // A stored tempo of 20 becomes 40, and one of 500 becomes 300.
    _tempo = std::clamp(_tempo, 40.0f, 300.0f);
    if (_subsetList.front()->IsHalt()) {
        wxLogStatus("DrillSet::Load - isHalt is True for first Subset -> setting isHalt to False");
        _subsetList.front()->SetHalt(false);
    }
    // In version 0 the groups follow the tempo, one block per subset in list order, so this must
    // come after the reads above and keep that order.
    if (version == 0) {
        for (const auto& subset : _subsetList) subset->LoadLegacyGroups(ar);
    }
}

void DrillSet::EmitJson(JsonValue& setData, unsigned int index) const {
    JsonValue set = JsonValue::object();
    set["setId"] = index;
    set["tempo"] = static_cast<double>(_tempo);
    JsonValue subsets = JsonValue::array();
    for (size_t i = 0; i < _subsetList.size(); ++i) {
        _subsetList[i]->EmitJson(subsets, static_cast<unsigned int>(i));
    }
    set["subsets"] = subsets;
    // The entry is appended only when complete, so an exception while a subset is written leaves
    // setData as it was.
    setData.push_back(set);
}
