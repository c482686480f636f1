/*
 * Keeps the one list of performers of a drill, together with the selection, the groups, the
 * drawing flags and the callback that draws them. Performers are named by decimal numbers, and a
 * map from number to list index answers lookups by name, so code that adds, removes or swaps
 * performers has to bring the list and the map along together. Whole contents can be moved out
 * into a holder and put back later, each time leaving the other side empty. Edits to sets and
 * subsets are handed to the performers one by one, while placing and stepping first ask the
 * position and event tables and fall back to each performer's own calculation.
 */
#include "performers/PerformerListSingleton.h"

#include "foundation/FieldPosition.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PerformerModels.h"
#include "motion/DelayedCountEvents.h"
#include "performers/DrillSetQueries.h"
#include "performers/GOFunction.h"
#include "performers/Performer.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "props/PropBase.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {
// Null until GetInstance builds the list, and null again once that list has been destroyed.
PerformerListSingleton* gPerformerListInstance = nullptr;

// The whole text must be a base-10 number that fits a long.
bool PerformerListParseNumber(const std::string& text, long& number) {
    // strtol would leave end at the start of an empty text, which the length test below could take
    // for a complete number 0.
    if (text.empty()) {
        return false;
    }
    // strtol reports overflow through errno and doesn't clear it on success, so an older error has
    // to be wiped first.
    errno = 0;
    char* end = nullptr;
    number = std::strtol(text.c_str(), &end, 10);
    // "12" ends at its second character and passes; "12a" stops at the a and fails. A sign is
    // accepted, so callers test for negative numbers themselves.
    return errno == 0 && end == text.c_str() + text.size();
}
}  // namespace

// The label font is chosen here and not in Initialize, so a Reset keeps it. GetInstance hasn't
// stored the pointer yet while this runs: anything called from here that asked for the instance
// would start building a second list.
PerformerListSingleton::PerformerListSingleton() : _selection("SELECTION", false, false) {
    if (cdz::misc::IsChineseLocale()) {
        _labelFont =
            wxFont(24, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "STSongStd-Light-Acro");
    } else {
        _labelFont = wxFont(24, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
    }
    _labelFont.SetPointSize(24);
    Initialize();
}

PerformerListSingleton::~PerformerListSingleton() {
    // The dying performers' groups look names up in the list: let them find this one empty.
    // Unregistering first would make their lookups build a new list that nobody frees.
    std::vector<std::shared_ptr<Performer>> dying;
    dying.swap(_performers);
    _performerLocations.clear();
    dying.clear();
    // Done after the performers are gone, so their lookups still reach this list. The test leaves
    // the pointer alone if it belongs to another instance.
    if (gPerformerListInstance == this) {
        gPerformerListInstance = nullptr;
    }
}

// The first call builds the list. Callers don't own the pointer; DestroyInstance frees it.
PerformerListSingleton* PerformerListSingleton::GetInstance() {
    if (!gPerformerListInstance) {
        gPerformerListInstance = new PerformerListSingleton;
    }
    return gPerformerListInstance;
}

// Hands out the live list, building it if there is none. Whoever adds, removes or reorders entries
// through this reference has to call ResetPerformerHashMap afterwards, because the map stores list
// indices.
std::vector<std::shared_ptr<Performer>>& PerformerListSingleton::GetPerformerList() {
    return GetInstance()->_performers;
}

// Lets a caller find out whether there is a list without creating one, as GetInstance would.
bool PerformerListSingleton::HasInstance() { return gPerformerListInstance != nullptr; }

void PerformerListSingleton::DestroyInstance() {
    if (gPerformerListInstance) {
        PerformerListSingleton* list = gPerformerListInstance;
        // The global pointer stays set during the delete, so lookups made by dying performers find
        // the list being emptied instead of building a new one.
        delete list;
        gPerformerListInstance = nullptr;
    }
}

// Sets flags and defaults only. Performers, selection, groups and label font are left as they are,
// which is why Reset calls Clear first.
void PerformerListSingleton::Initialize() {
    _isPlaying = false;
    _firstUpdate = false;
    _playbackSpeed = 0;
    _setPercent = 0.0;
    _drawPerformers = true;
    _showProps = true;
    _showEquipment = false;
    _showSelectionWidgets = true;
    _hasHiddenPerformers = false;
    _followPerformer = false;
    _followedName.clear();
    // Clear swaps the vector for an empty one without storage, so the room is reserved again on
    // each Reset. It's no upper limit.
    _performers.reserve(32);
    // Outside playback the one drawing callback of the canvas draws every performer.
    _functionList.DeleteGroup("PLS", true);
    // The group was emptied just before, so repeated calls leave one drawing callback in it and
    // don't stack up several.
    _functionList.AddToObjectGroup(
        std::make_shared<GOFunction>(&PerformerListSingleton::prv_DrawAllPerformers, "DrawAllPerformers"), "PLS");
    wxLogStatus("PerformerListSingleton::Initialize _functionList size: %i", _functionList.GetGroupMemberCount("PLS"));
}

// Empties the drill but keeps the drawing flags, the label font and _lastPerformerNumber:
// performers added after a plain Clear go on from the last number given. The selection and groups
// are emptied first, while the performers they refer to are still in the list.
void PerformerListSingleton::Clear() {
    // Events still waiting were for the performers that go now.
    cdz::misc::DropDelayedCountEvents();
    ClearSelection();
    _groups.DeleteAllGroups(false);
    // The canvas's drawing callback stays for the next drill: outside playback the group
    // always draws the performers.
    _functionList.DeleteGroup("PLS", true);
    _functionList.AddToObjectGroup(
        IsPlaying() ? std::make_shared<GOFunction>(&PerformerListSingleton::RefreshDisplayedPerformers, "update")
                    : std::make_shared<GOFunction>(&PerformerListSingleton::prv_DrawAllPerformers, "DrawAllPerformers"),
        "PLS");
    // The list and map are already empty when the performers die, so a lookup by one of their
    // groups gets an empty pointer rather than an entry of a vector being torn down. A performer
    // that is also held elsewhere lives on.
    std::vector<std::shared_ptr<Performer>> dying;
    dying.swap(_performers);
    _performerLocations.clear();
    _highestLocatedNumber = 0;
    dying.clear();
    PerformerModels::Get().ReleaseModelInstances();
    ResetPerformerHashMap();
    _mouseHits.clear();
}

// Initialize comes second, so its callback for drawing outside playback replaces whichever one
// Clear picked.
void PerformerListSingleton::Reset() {
    Clear();
    Initialize();
}

// Moves the drill into held and leaves this list as if new. What held contained before is released
// first, so the swaps below bring back empty containers.
void PerformerListSingleton::MoveContentsTo(HeldContents& held) {
    held.Release();
    held.selected.clear();
    // The selection is kept as names, since the selection group itself stays with this list.
    // PutBackContents selects the names again.
    for (const GroupItem& item : _selection) {
        held.selected.push_back(item.name);
    }
    ClearSelection();
    held.performers.swap(_performers);
    held.locations.swap(_performerLocations);
    held.highestLocatedNumber = _highestLocatedNumber;
    held.lastPerformerNumber = _lastPerformerNumber;
    held.groups.SwapGroups(_groups);
    held.drawPerformers = _drawPerformers;
    held.showProps = _showProps;
    held.showEquipment = _showEquipment;
    held.hasHiddenPerformers = _hasHiddenPerformers;
    held.labelFont = _labelFont;
    // Has to come before the Reset at the end: Clear releases the model instances that
    // PerformerModels still has.
    held.instances = PerformerModels::Get().TakeModelInstances();
    _highestLocatedNumber = 0;
    // The next performer added is named "1" again; the old numbering travels with held.
    _lastPerformerNumber = 0;
    // The tables were laid out for the performers that went.
    _positionTable.Clear();
    _eventTable.Clear();
    Reset();
}

// Brings back what MoveContentsTo stored and discards what the list contains now. Because of the
// Reset, held gets empty containers in exchange.
void PerformerListSingleton::PutBackContents(HeldContents& held) {
    // What a read left goes first, while the list still finds only its own performers.
    Reset();
    _performers.swap(held.performers);
    _performerLocations.swap(held.locations);
    _highestLocatedNumber = held.highestLocatedNumber;
    _lastPerformerNumber = held.lastPerformerNumber;
    _groups.SwapGroups(held.groups);
    // These values have to be set after the Reset, whose Initialize puts the defaults back.
    _drawPerformers = held.drawPerformers;
    _showProps = held.showProps;
    _showEquipment = held.showEquipment;
    _hasHiddenPerformers = held.hasHiddenPerformers;
    _labelFont = held.labelFont;
    // Follows the Reset too, which would otherwise release these instances along with those of the
    // discarded performers.
    PerformerModels::Get().PutBackModelInstances(std::move(held.instances));
    // The tables go by place in the list, and those places now belong to other performers.
    _positionTable.Clear();
    _eventTable.Clear();
    // Selecting goes by name, so it waits until the performers and their locations are back.
    for (const std::string& name : held.selected) {
        SelectPerformer(name, false);
    }
    held.selected.clear();
    ShowSelectedCount();
}

// Swaps only the performers and what is needed to look them up and number them. Selection, groups,
// model instances and tables stay where they are. A second call with the same holder restores the
// first state.
void PerformerListSingleton::ExchangePerformers(HeldContents& held) {
    _performers.swap(held.performers);
    _performerLocations.swap(held.locations);
    std::swap(_highestLocatedNumber, held.highestLocatedNumber);
    std::swap(_lastPerformerNumber, held.lastPerformerNumber);
}

void PerformerListSingleton::HeldContents::Release() {
    groups.DeleteAllGroups(false);
    // A group that outlives the performers (a copy on a clipboard) lets go of them
    // now: once they are gone it would look their names up in the list.
    for (const std::shared_ptr<Performer>& performer : performers) {
        // A copy, so the loop doesn't depend on the performer's own set of owners while the groups
        // drop the performer.
        const std::set<Group*> owners = performer->GetOwningGroups();
        for (Group* group : owners) {
            group->Remove(performer->GetName());
        }
    }
    performers.clear();
    locations.clear();
    selected.clear();
    instances.reset();
}

// ---- Performers ----

std::shared_ptr<Performer> PerformerListSingleton::AddNewPerformer(float x, float y, const wxString& modelName) {
    // The performer gets its own FieldPosition at (x, y) for subset 0 of each set: with 3 sets
    // that is sets 1, 2 and 3. Without sets it starts with no position from here.
    auto performer = std::make_shared<Performer>();
    const float sets = static_cast<float>(PerformerSets()->GetNumberOfSets());
    for (float k = 1.0f; k <= sets; k += 1.0f) {
        performer->SetPosition(new FieldPosition(x, y), static_cast<int>(k), 0);
    }
    // Deleting performers doesn't lower this number, so names aren't handed out again: after 5
    // performers and the deletion of "5", the next one is "6".
    ++_lastPerformerNumber;
    const std::string name = std::to_string(_lastPerformerNumber);
    performer->SetName(name);
    performer->SetTag(name);
    _performers.push_back(performer);
    // Needs the name set and the performer at the end of the list, because it parses the name of
    // the last entry.
    prv_LocateLastPerformer();
    performer->SetModel(modelName);
    for (int type : {cdz::kEventAngleUpperBody, cdz::kEventAngleLowerBody, cdz::kEventAnimation,
                     cdz::kEventEquipmentChange, cdz::kEventInstrumentPose, cdz::kEventMarchingTechnique,
                     cdz::kEventUniformChange, cdz::kEventEquipmentTexture}) {
        performer->SetDefaultEventValue(type);
    }
    return performer;
}

void PerformerListSingleton::DeletePerformerByName(const wxString& name) {
    const std::string text(name.utf8_str());
    for (int i = 0; i < static_cast<int>(_performers.size()); ++i) {
        if (_performers[i]->GetName() == text) {
            DeletePerformerAt(i);
        }
    }
}

// An index outside the list deletes nothing. Deselecting goes by name and therefore comes first,
// while the performer can still be found.
void PerformerListSingleton::DeletePerformerAt(int index) {
    if (index >= 0 && index < static_cast<int>(_performers.size())) {
        DeselectPerformer(_performers[index]->GetName());
        // Its body goes with it; an undo that brings it back gives it a new one.
        prv_ReleaseBody(*_performers[index]);
        // Moved out first: the dying performer's groups look the list up again.
        std::shared_ptr<Performer> dying = std::move(_performers[index]);
        // The move above left a null pointer in this slot, so nothing may walk the list before it
        // is erased.
        _performers.erase(_performers.begin() + index);
        // Every performer behind the erased one has moved down a place: after deleting index 2,
        // the one at 5 is at 4. The map has to be right again before the performer dies, since its
        // groups look names up.
        ResetPerformerHashMap();
        dying.reset();
    }
    ResetPerformerHashMap();
}

// Deletes the group's performers from the whole drill, not just from the group. A null group is
// ignored.
void PerformerListSingleton::DeleteGroupPerformers(PerformerGroup* group) {
    if (!group) {
        return;
    }
    group->SetTrackMembership(false);
    // Runs from the back because each Remove shrinks the group; the indices still to come stay
    // valid.
    for (int j = group->GetCount() - 1; j >= 0; --j) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(j);
        if (performer) {
            // A copy of the name, as it is needed after the local pointer has been given up.
            const std::string name = performer->GetName();
            group->Remove(name);
            // Gives up this reference so that it doesn't keep the performer alive past its
            // deletion from the list.
            performer.reset();
            DeletePerformerByName(wxString::FromUTF8(name));
        }
    }
    PerformerFormLinks::Get().TidyBullPen();
}

void PerformerListSingleton::DeleteSelectedPerformers() {
    DeleteGroupPerformers(&_selection);
    _selection.SetTrackMembership(false);
    // The loop before skips entries for which no performer is found; this removes those as well.
    _selection.RemoveAll();
    _selection.SetTrackMembership(false);
}

// Takes away the body only. The performer stays in the list with model index -1, and
// RestoreCallyModel can give it a new body.
void PerformerListSingleton::DeleteCallyModel(const wxString& name) {
    std::shared_ptr<Performer> performer = GetPerformerByName(std::string(name.utf8_str()));
    if (!performer) {
        wxLogError("PLS::DeleteCallyModel performer doesn't exist: '%s'", name);
        return;
    }
    prv_ReleaseBody(*performer);
}

void PerformerListSingleton::prv_ReleaseBody(Performer& performer) {
    // A negative index means there is no body, so releasing twice does nothing the second time.
    if (performer.GetModelIndex() < 0) {
        return;
    }
    // The index is still needed for this call, so it's set to -1 afterwards.
    ReleaseModelInstance(performer.GetModelName(), performer.GetModelIndex());
    performer.SetModelIndex(-1);
}

void PerformerListSingleton::RestoreCallyModel(Performer& performer) {
    if (performer.GetModelIndex() < 0) {
        performer.TakeNewBody();
    }
}

// The instances of one model are numbered without gaps. Deleting instance 2 turns 3 and 4 into 2
// and 3, and the performers that use them have to follow; other models are unaffected. The
// performer that had the deleted index isn't changed here, its caller does that.
void PerformerListSingleton::ReleaseModelInstance(const wxString& model, int index) {
    PerformerModels::Get().DeleteModelInstance(model, index);
    for (const auto& other : _performers) {
        if (other->GetModelName() == model && other->GetModelIndex() > index) {
            other->SetModelIndex(other->GetModelIndex() - 1);
        }
    }
}

// ---- Lookups ----

void PerformerListSingleton::ResetPerformerHashMap() {
    // Needed after every change that moves performers to other indices. A performer whose name
    // isn't a number from 0 up stays in the list but gets no entry, so it can't be found by name.
    _performerLocations.clear();
    _performerLocations.reserve(_performers.size());
    _highestLocatedNumber = 0;
    for (int i = 0; i < static_cast<int>(_performers.size()); ++i) {
        prv_LocatePerformer(i);
    }
}

// Enters the performer at index under its number; the first performer of a number keeps it.
void PerformerListSingleton::prv_LocatePerformer(int index) {
    const std::string& name = _performers[index]->GetName();
    long number = 0;
    if (!PerformerListParseNumber(name, number) || number < 0) {
        wxLogError(
            "PLS::ResetPerformerHashMap cannot convert performerperformer %s name to long, continuing to "
            "next performer.",
            wxString::FromUTF8(name));
        return;
    }
    // emplace doesn't overwrite: with "7" at index 0 and "07" at index 3, both are number 7 and
    // the lookup returns index 0.
    _performerLocations.emplace(number, index);
    _highestLocatedNumber = std::max(_highestLocatedNumber, number);
}

// The same entry a full rebuild would give the performer just appended, without
// walking the whole list again: adding an ensemble would otherwise cost n squared.
void PerformerListSingleton::prv_LocateLastPerformer() {
    if (_performers.empty()) {
        return;
    }
    prv_LocatePerformer(static_cast<int>(_performers.size()) - 1);
}

// Compares numbers, not text, so "07" finds performer "7". A name that isn't a number, is out of
// range or is unknown is logged and gives an empty pointer, which callers have to check.
std::shared_ptr<Performer> PerformerListSingleton::GetPerformerByName(const std::string& name) const {
    long number = 0;
    if (!PerformerListParseNumber(name, number)) {
        wxLogError("PLS::GetPerformerByName cannot convert performer name '%s' to long", wxString::FromUTF8(name));
        return {};
    }
    // The destructor empties the map without resetting the highest number, so the test for an
    // empty map is what stops lookups made at that time.
    if (number < 0 || number > _highestLocatedNumber || _performerLocations.empty()) {
        wxLogError("PLS::GetPerformerByName location out of range: %li", number);
        return {};
    }
    auto found = _performerLocations.find(number);
    // Numbers may have gaps: with performers 1, 2 and 5, asking for 3 passes the range test and
    // ends here.
    if (found == _performerLocations.end()) {
        wxLogError("PLS::GetPerformerByName performer %s location is invalid (-1)", wxString::FromUTF8(name));
        return {};
    }
    return _performers[found->second];
}

// Returns the greatest standing height that the props in the list give for this point, and never
// less than 0.
float PerformerListSingleton::GetFloorHeightAt(const VECTOR3& point) const {
    // Asked for every performer placed, so a drill without props must not cost a pass over the list each time.
    if (Performer::GetPropHolderCount() == 0) {
        return 0.0f;
    }
    float height = 0.0f;
    for (const auto& performer : _performers) {
        if (performer->IsProp() && performer->GetProp()) {
            const float angle = performer->GetEventState()->GetAngleUpperBody()->angle;
            height = std::max(height, performer->GetProp()->GetStandingHeight(point, performer->GetPosition(), angle));
        }
    }
    return height;
}

// True if no performer covers any distance in the subset. A performer without data for the set
// counts as standing still, and so does an empty list. Sets are numbered from 1.
bool PerformerListSingleton::IsSubsetStationary(int set, int subset) const {
    for (const auto& performer : _performers) {
        const PerformerSetData* data =
            set >= 1 && set <= performer->GetSetDataCount() ? performer->GetSetData(set) : nullptr;
        if (data && data->GetMotionControl()->GetLengthOfSubset(subset) != 0.0f) {
            return false;
        }
    }
    return true;
}

std::set<wxString> PerformerListSingleton::GetUniformsForModel(const wxString& modelName) const {
    std::set<wxString> names;
    for (const auto& performer : _performers) {
        if (performer->GetModelName() == modelName) {
            performer->CollectUniforms(names);
        }
    }
    return names;
}

namespace {
// The equipment names that collect gathers from every performer of the model modelName.
std::set<wxString> PlsCollectEquipment(const std::vector<std::shared_ptr<Performer>>& performers,
                                       const wxString& modelName,
                                       void (Performer::*collect)(std::set<wxString>&) const) {
    // The set merges names that several performers share. The member pointer lets one loop serve
    // both drum set and flag profiles.
    std::set<wxString> names;
    for (const auto& performer : performers) {
        if (performer->GetModelName() == modelName) {
            ((*performer).*collect)(names);
        }
    }
    return names;
}
}  // namespace

std::set<wxString> PerformerListSingleton::GetMusicianEquipmentTextures() const {
    // The model decides who is asked: performers with the male model here, those with the female
    // model in GetGuardEquipmentTextures.
    return PlsCollectEquipment(_performers, PerformerModels::kMaleModelName, &Performer::CollectDrumSetProfiles);
}

std::set<wxString> PerformerListSingleton::GetGuardEquipmentTextures() const {
    return PlsCollectEquipment(_performers, PerformerModels::kFemaleModelName, &Performer::CollectFlagProfiles);
}

namespace {
// The letter a new performer's label starts with, by the equipment id it carries
// (the ids of Equipment.cfg); a range stands for one kind of instrument in sizes.
// The letters share their msgids with the grid's short names ("F", "B"): a context of
// their own keeps a translation of one from changing the other.
constexpr const char* kLabelLetterContext = "label letter";
// Both ends belong to the range; a single id has first equal to last.
struct InstrumentLetter {
    int first;
    int last;
    const char* letter;
};
// The ranges don't overlap, so their order doesn't matter; a new one must keep it that way, since
// the first match wins. The macro only marks the letters for translation, which happens in
// GetLabelLetters. Its context has to be written out as a literal and must equal
// kLabelLetterContext, or the translation isn't found.
constexpr InstrumentLetter kInstrumentLetters[] = {
    {1801, 1801, wxTRANSLATE_IN_CONTEXT("label letter", "S")},
    {1802, 1802, wxTRANSLATE_IN_CONTEXT("label letter", "N")},
    {1810, 1817, wxTRANSLATE_IN_CONTEXT("label letter", "D")},
    {1820, 1820, wxTRANSLATE_IN_CONTEXT("label letter", "Y")},
    {1821, 1821, wxTRANSLATE_IN_CONTEXT("label letter", "J")},
    {1901, 1901, wxTRANSLATE_IN_CONTEXT("label letter", "T")},
    {1902, 1902, wxTRANSLATE_IN_CONTEXT("label letter", "M")},
    {1903, 1903, wxTRANSLATE_IN_CONTEXT("label letter", "B")},
    {1904, 1904, wxTRANSLATE_IN_CONTEXT("label letter", "R")},
    {1905, 1905, wxTRANSLATE_IN_CONTEXT("label letter", "Q")},
    {1906, 1907, wxTRANSLATE_IN_CONTEXT("label letter", "U")},
    {1908, 1908, wxTRANSLATE_IN_CONTEXT("label letter", "E")},
    {1910, 1910, wxTRANSLATE_IN_CONTEXT("label letter", "L")},
    {1930, 1930, wxTRANSLATE_IN_CONTEXT("label letter", "C")},
    {1931, 1931, wxTRANSLATE_IN_CONTEXT("label letter", "I")},
    {1940, 1940, wxTRANSLATE_IN_CONTEXT("label letter", "F")},
    {1960, 1960, wxTRANSLATE_IN_CONTEXT("label letter", "W")},
    {1961, 1961, wxTRANSLATE_IN_CONTEXT("label letter", "A")},
    {1962, 1962, wxTRANSLATE_IN_CONTEXT("label letter", "X")},
    {1963, 1963, wxTRANSLATE_IN_CONTEXT("label letter", "Z")},
    {1980, 1980, wxTRANSLATE_IN_CONTEXT("label letter", "P")},
    {2000, 2016, wxTRANSLATE_IN_CONTEXT("label letter", "G")},
    {2030, 2030, wxTRANSLATE_IN_CONTEXT("label letter", "G")},
    {2040, 2040, wxTRANSLATE_IN_CONTEXT("label letter", "G")},
};
}  // namespace

// Id 1812 lies in 1810 to 1817 and gives the translation of "D". Id 1818 lies in no range and
// gives an empty text.
wxString PerformerListSingleton::GetLabelLetters(int id) {
    for (const InstrumentLetter& entry : kInstrumentLetters) {
        if (id >= entry.first && id <= entry.last) {
            return wxGetTranslation(entry.letter, wxString(), kLabelLetterContext);
        }
    }
    return wxString();
}

// One more than the highest number in use behind these letters; gaps aren't filled. With the tags
// "T1", "T4" and "TX2" and the letters "T", "TX2" is skipped because X2 isn't all digits, and the
// result is 5. Without a match it is 1.
int PerformerListSingleton::GetNextLabelNumber(const std::string& letters) const {
    int highest = 0;
    for (const std::shared_ptr<Performer>& performer : _performers) {
        const std::string& tag = performer->GetTag();
        // Skips tags with nothing behind the letters, with another beginning, or with more than 9
        // digits. Nine digits still fit an int, so std::stoi below can't overflow.
        if (tag.size() <= letters.size() || tag.compare(0, letters.size(), letters) != 0 ||
            tag.size() - letters.size() > 9) {
            continue;
        }
        const std::string digits = tag.substr(letters.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            highest = std::max(highest, std::stoi(digits));
        }
    }
    return highest + 1;
}

wxString PerformerListSingleton::GetStepSizeText(float d) {
    // Also keeps a zero distance away from the division below.
    if (d <= 0.01f) {
        return wxGetTranslation("Halt");
    }
    if (GlobalSettings::Instance()->IsColloquialStepSize()) {
        const int size = GetStepSizeClass(d);
        return size < 0 ? _("Small") : size > 0 ? _("Large") : _("Medium");
    }
    // A distance of 0.1875 gives "8.00 to 5", and twice that, 0.375, gives "4.00 to 5": the longer
    // the step, the smaller the number.
    return wxString::Format("%4.2f", 8.0f / (d / 0.1875f)) + wxGetTranslation(" to 5");
}

int PerformerListSingleton::GetStepSizeClass(float d) {
    if (d <= 0.01f) {
        return 0;
    }
    const float v = 8.0f / (d / 0.1875f);
    return v >= 12.0f ? -1 : v < 7.0f ? 1 : 0;
}

// The flag is a stored result: it has to be worked out again after performers are shown, hidden,
// added or removed.
void PerformerListSingleton::UpdateHiddenFlag() {
    _hasHiddenPerformers = std::any_of(_performers.begin(), _performers.end(),
                                       [](const auto& performer) { return !performer->IsDisplayed(); });
}

// ---- Edits passed on to every performer ----

void PerformerListSingleton::InsertSetForAll() {
    const int set = PerformerSets()->GetCurrentSet();
    for (const auto& performer : _performers) {
        performer->InsertSetData(set);
    }
}

// Removes the set from the performers only; the set list isn't changed here. The last remaining
// set can't be deleted.
void PerformerListSingleton::DeleteSet(int set) {
    if (PerformerSets()->GetNumberOfSets() < 2) {
        return;
    }
    for (const auto& performer : _performers) {
        performer->DeletePosition(set);
    }
}

void PerformerListSingleton::ShiftSubsets(int set, int subset, int delta) {
    for (const auto& performer : _performers) {
        performer->ShiftSubsets(set, subset, delta);
    }
}

void PerformerListSingleton::DeleteSubsetForAll(int set, int subset) {
    DrillSetQueries* sets = PerformerSets();
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    // The set is resolved before the subset, because the current subset only means something in
    // the current set; for another set it becomes 0.
    if (set == cdz::kCurrentSet) {
        set = currentSet;
    }
    if (subset == cdz::kCurrentSubset) {
        subset = set == currentSet ? currentSubset : 0;
    }
    for (const auto& performer : _performers) {
        performer->DeleteSubset(set, subset);
    }
    // Runs once every performer has dropped the subset, and with the resolved numbers, since
    // ShiftSubsets passes them on as they stand.
    ShiftSubsets(set, subset, -1);
}

// Hands its numbers on unchanged, as do the two conversions below; kCurrentSet isn't resolved here
// as it is in DeleteSubsetForAll.
void PerformerListSingleton::InsertSubsetForAll(int set, int subset, bool flag) {
    for (const auto& performer : _performers) {
        performer->InsertSubset(set, subset, flag);
    }
}

void PerformerListSingleton::ConvertSetToSubsetForAll(int set, int lastSubset) {
    for (const auto& performer : _performers) {
        performer->ConvertSetToSubset(set, lastSubset);
    }
}

void PerformerListSingleton::ConvertSubsetToSetForAll(int set, int subset, int startCount) {
    for (const auto& performer : _performers) {
        performer->ConvertSubsetToSet(set, subset, startCount);
    }
}

int PerformerListSingleton::UpdateAllPositions() {
    DrillSetQueries* sets = PerformerSets();
    // A drill being read has its performers before its sets: they are placed once the sets come.
    if (sets->HasSetList() && sets->GetNumberOfSets() == 0) {
        return GetPerformerCount();
    }
    const int set = sets->GetCurrentSet();
    const int count = sets->GetCurrentCount();
    const VECTOR3* points = GetPositionsAtCount(set, count);
    for (std::size_t i = 0; i < _performers.size(); ++i) {
        // The table's points are in the order of _performers. Without them each performer works
        // out its own place from set and count.
        if (points != nullptr) {
            _performers[i]->UpdateCurrentPosition(points[i]);
        } else {
            _performers[i]->UpdateCurrentPosition(set, count);
        }
    }
    return GetPerformerCount();
}

void PerformerListSingleton::PlaceAllAtPercent(int set, double percent) {
    // Without props every floor is at 0: the table writes the places itself.
    const bool flat = Performer::GetPropHolderCount() == 0;
    // If the table can't do it, points stays null below and every performer calculates its own
    // place.
    if (flat && _positionTable.PlaceAtPercent(_performers, set, percent)) {
        return;
    }
    // With props the table still supplies the points, but each one goes through the performer's
    // UpdateCurrentPosition instead of being written by the table.
    const VECTOR3* points = flat ? nullptr : _positionTable.GetPositionsAtPercent(_performers, set, percent);
    for (std::size_t i = 0; i < _performers.size(); ++i) {
        if (points != nullptr) {
            _performers[i]->UpdateCurrentPosition(points[i]);
        } else {
            _performers[i]->SetPositionAtPercent(set, percent);
        }
    }
}

// Null for a set outside 1 to the number of sets, which tells the caller to let the performers
// calculate. Otherwise the result is indexed by place in _performers.
const VECTOR3* PerformerListSingleton::GetPositionsAtCount(int set, int count) {
    DrillSetQueries* sets = PerformerSets();
    if (set < 1 || set > sets->GetNumberOfSets()) {
        return nullptr;
    }
    return _positionTable.GetPositionsAt(_performers, set, count, sets->GetCountsForSet(set));
}

// Outside playback, with a valid set and count, the states come from the event table. During
// playback, or when the table lacks a set that is needed, each performer looks them up itself in
// the second loop.
int PerformerListSingleton::SetCurrentSetAndCountForAll(int set, int count) {
    const bool playing = IsPlaying();
    if (!playing && set > 0 && count >= 0) {
        // Every performer steps to the same set and count, and looks ahead to the set
        // list's next one: both states come from the table when it holds them.
        DrillSetQueries* sets = PerformerSets();
        const int nextSet = sets->GetNextSet();
        const CountEventTable::SetStates* states = _eventTable.GetSet(_performers, set);
        const CountEventTable::SetStates* nextStates = nextSet == set ? states
                                                       : nextSet >= 1 ? _eventTable.GetSet(_performers, nextSet)
                                                                      : nullptr;
        // A performer without a record of the next set looks ahead in the current one.
        if (nextStates == nullptr && std::none_of(_performers.begin(), _performers.end(), [&](const auto& p) {
                return nextSet >= 1 && p->GetSetDataCount() >= nextSet;
            })) {
            // If even one performer has a record of the next set, nextStates stays null and the
            // slower loop below does the work.
            nextStates = states;
        }
        if (states != nullptr && nextStates != nullptr) {
            const int nextCount = sets->GetNextCount();
            PerformerModels& models = PerformerModels::Get();
            // The performers' own states lie apart in memory: ask for them a few steps ahead.
            const std::size_t size = _performers.size();
            // At i = 0 this asks for performer 18 itself, then for the states of 12 and of 6. A
            // performer is thus requested 6 steps before its own members are read to find its
            // states.
            constexpr std::size_t kAhead = 6;
            for (std::size_t i = 0; i < size; ++i) {
                if (i + 3 * kAhead < size) {
                    __builtin_prefetch(_performers[i + 3 * kAhead].get());
                }
                if (i + 2 * kAhead < size) {
                    _performers[i + 2 * kAhead]->PrefetchStates(0);
                }
                if (i + kAhead < size) {
                    _performers[i + kAhead]->PrefetchStates(1);
                }
                _performers[i]->SetCurrentSetAndCount(set, states->SubsetAt(i, count), states->At(i, count),
                                                      nextStates->At(i, nextCount), models);
            }
            return GetPerformerCount();
        }
    }
    // Each performer's records lie apart in memory: asking for the next performers' records
    // a few steps ahead lets their loads overlap instead of waiting on one another.
    const int prefetchSet = set > 0 ? set : PerformerSets()->GetCurrentSet();
    const std::size_t size = _performers.size();
    // At i = 0 performer 24 is requested, 20 gets stage 0, 16 stage 1, and so on to 4 with stage
    // 4. Each performer passes the stages in order, 4 steps apart, before its turn. The bounds
    // tests keep the end of the list from being overrun.
    constexpr std::size_t kAhead = 4;
    constexpr std::size_t kStages = 5;
    for (std::size_t i = 0; i < size; ++i) {
        if (i + (kStages + 1) * kAhead < size) {
            __builtin_prefetch(_performers[i + (kStages + 1) * kAhead].get());
        }
        for (std::size_t stage = 0; stage < kStages; ++stage) {
            const std::size_t ahead = i + (kStages - stage) * kAhead;
            if (ahead < size) {
                _performers[ahead]->PrefetchStepping(prefetchSet, static_cast<int>(stage));
            }
        }
        _performers[i]->SetCurrentSetAndCount(set, count, playing);
    }
    return GetPerformerCount();
}

int PerformerListSingleton::UpdateAllForSetAndCount(int startCount, int set, int subset) {
    prv_ResolveSetSubset(set, subset);
    for (const auto& performer : _performers) {
        // Performers without this subset are left alone, yet the result is the size of the whole
        // list and not the number changed.
        if (performer->HasSubset(set, subset)) {
            performer->SetSubsetStartCount(set, subset, startCount);
        }
    }
    return GetPerformerCount();
}

// The result is the number of performers in the list, whether or not any of their moves needed
// repair.
int PerformerListSingleton::RepairMovesForAll(int set, int counts) {
    for (const auto& performer : _performers) {
        performer->RepairMoves(set, counts);
    }
    return GetPerformerCount();
}
