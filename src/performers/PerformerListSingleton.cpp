#include "performers/PerformerListSingleton.h"

#include "archive/ArchiveLimits.h"
#include "archive/LoadPointer.h"

#include "foundation/EditRecorder.h"
#include "foundation/Ids.h"

#include "foundation/Extents.h"
#include "foundation/FieldPosition.h"
#include "foundation/DebugTextStream.h"
#include "foundation/DrillListener.h"
#include "foundation/DrillPage.h"
#include "foundation/FieldView.h"
#include "foundation/FormName.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/ModifierKeySettings.h"
#include "foundation/Painter.h"
#include "foundation/ToolHandOver.h"
#include "foundation/DisplaySettings.h"
#include "foundation/PromptService.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountEvent.h"
#include "motion/CountEventState.h"
#include "motion/CountObject.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "motion/MoveChanges.h"
#include "motion/DelayedCountEvents.h"
#include "performers/DrillSetQueries.h"
#include "performers/GOFunction.h"
#include "performers/Groups.h"
#include "performers/GroupData.h"
#include "performers/Performer.h"
#include "foundation/PerformerModels.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerSetData.h"
#include "performers/PlaybackOutput.h"
#include "foundation/Clock.h"
#include "foundation/DrillTimeline.h"
#include "props/PropBase.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/defs.h>
#include <wx/pen.h>
#include <boost/serialization/string.hpp>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <wx/intl.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <cstdlib>
#include <tuple>

namespace {
PerformerListSingleton* gPerformerListInstance = nullptr;
// Step-size texts kept for the largest-step read-out before they are let go (all at once: it is rare).
constexpr std::size_t kPlsKeptStepTexts = 256;

DrillSetQueries* PlsSets() { return &DrillSetQueries::Get(); }

// The whole text must be a base-10 number that fits a long.
bool PerformerListParseNumber(const std::string& text, long& number) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    number = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}
}  // namespace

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
    if (gPerformerListInstance == this) {
        gPerformerListInstance = nullptr;
    }
}

PerformerListSingleton* PerformerListSingleton::GetInstance() {
    if (!gPerformerListInstance) {
        gPerformerListInstance = new PerformerListSingleton;
    }
    return gPerformerListInstance;
}

std::vector<std::shared_ptr<Performer>>& PerformerListSingleton::GetPerformerList() {
    return GetInstance()->_performers;
}

bool PerformerListSingleton::HasInstance() { return gPerformerListInstance != nullptr; }

void PerformerListSingleton::DestroyInstance() {
    if (gPerformerListInstance) {
        PerformerListSingleton* list = gPerformerListInstance;
        delete list;
        gPerformerListInstance = nullptr;
    }
}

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
    _performers.reserve(32);
    // Outside playback the one drawing callback of the canvas draws every performer.
    _functionList.DeleteGroup("PLS", true);
    _functionList.AddToObjectGroup(
        std::make_shared<GOFunction>(&PerformerListSingleton::prv_DrawAllPerformers, "DrawAllPerformers"), "PLS");
    wxLogStatus("PerformerListSingleton::Initialize _functionList size: %i", _functionList.GetGroupMemberCount("PLS"));
}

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
    std::vector<std::shared_ptr<Performer>> dying;
    dying.swap(_performers);
    _performerLocations.clear();
    _highestLocatedNumber = 0;
    dying.clear();
    PerformerModels::Get().ReleaseModelInstances();
    ResetPerformerHashMap();
    _mouseHits.clear();
}

void PerformerListSingleton::Reset() {
    Clear();
    Initialize();
}

void PerformerListSingleton::MoveContentsTo(HeldContents& held) {
    held.Release();
    held.selected.clear();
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
    held.instances = PerformerModels::Get().TakeModelInstances();
    _highestLocatedNumber = 0;
    _lastPerformerNumber = 0;
    // The tables were laid out for the performers that went.
    _positionTable.Clear();
    _eventTable.Clear();
    Reset();
}

void PerformerListSingleton::PutBackContents(HeldContents& held) {
    // What a read left goes first, while the list still finds only its own performers.
    Reset();
    _performers.swap(held.performers);
    _performerLocations.swap(held.locations);
    _highestLocatedNumber = held.highestLocatedNumber;
    _lastPerformerNumber = held.lastPerformerNumber;
    _groups.SwapGroups(held.groups);
    _drawPerformers = held.drawPerformers;
    _showProps = held.showProps;
    _showEquipment = held.showEquipment;
    _hasHiddenPerformers = held.hasHiddenPerformers;
    _labelFont = held.labelFont;
    PerformerModels::Get().PutBackModelInstances(std::move(held.instances));
    _positionTable.Clear();
    _eventTable.Clear();
    for (const std::string& name : held.selected) {
        SelectPerformer(name, false);
    }
    held.selected.clear();
}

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
    auto performer = std::make_shared<Performer>();
    const float sets = static_cast<float>(PlsSets()->GetNumberOfSets());
    for (float k = 1.0f; k <= sets; k += 1.0f) {
        performer->SetPosition(new FieldPosition(x, y), static_cast<int>(k), 0);
    }
    ++_lastPerformerNumber;
    const std::string name = std::to_string(_lastPerformerNumber);
    performer->SetName(name);
    performer->SetTag(name);
    _performers.push_back(performer);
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

void PerformerListSingleton::DeletePerformerAt(int index) {
    if (index >= 0 && index < static_cast<int>(_performers.size())) {
        DeselectPerformer(_performers[index]->GetName());
        // Its body goes with it; an undo that brings it back gives it a new one.
        prv_ReleaseBody(*_performers[index]);
        // Moved out first: the dying performer's groups look the list up again.
        std::shared_ptr<Performer> dying = std::move(_performers[index]);
        _performers.erase(_performers.begin() + index);
        ResetPerformerHashMap();
        dying.reset();
    }
    ResetPerformerHashMap();
}

void PerformerListSingleton::DeleteGroupPerformers(PerformerGroup* group) {
    if (!group) {
        return;
    }
    group->SetTrackMembership(false);
    for (int j = group->GetCount() - 1; j >= 0; --j) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(j);
        if (performer) {
            const std::string name = performer->GetName();
            group->Remove(name);
            performer.reset();
            DeletePerformerByName(wxString::FromUTF8(name));
        }
    }
    PerformerFormLinks::Get().TidyBullPen();
}

void PerformerListSingleton::DeleteSelectedPerformers() {
    DeleteGroupPerformers(&_selection);
    _selection.SetTrackMembership(false);
    _selection.RemoveAll();
    _selection.SetTrackMembership(false);
}

void PerformerListSingleton::DeleteCallyModel(const wxString& name) {
    std::shared_ptr<Performer> performer = GetPerformerByName(std::string(name.utf8_str()));
    if (!performer) {
        wxLogError("PLS::DeleteCallyModel performer doesn't exist: '%s'", name);
        return;
    }
    prv_ReleaseBody(*performer);
}

void PerformerListSingleton::prv_ReleaseBody(Performer& performer) {
    if (performer.GetModelIndex() < 0) {
        return;
    }
    ReleaseModelInstance(performer.GetModelName(), performer.GetModelIndex());
    performer.SetModelIndex(-1);
}

void PerformerListSingleton::RestoreCallyModel(Performer& performer) {
    if (performer.GetModelIndex() < 0) {
        performer.TakeNewBody();
    }
}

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

std::shared_ptr<Performer> PerformerListSingleton::GetPerformerByName(const std::string& name) const {
    long number = 0;
    if (!PerformerListParseNumber(name, number)) {
        wxLogError("PLS::GetPerformerByName cannot convert performer name '%s' to long", wxString::FromUTF8(name));
        return {};
    }
    if (number < 0 || number > _highestLocatedNumber || _performerLocations.empty()) {
        wxLogError("PLS::GetPerformerByName location out of range: %li", number);
        return {};
    }
    auto found = _performerLocations.find(number);
    if (found == _performerLocations.end()) {
        wxLogError("PLS::GetPerformerByName performer %s location is invalid (-1)", wxString::FromUTF8(name));
        return {};
    }
    return _performers[found->second];
}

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
    return PlsCollectEquipment(_performers, PerformerModels::kMaleModelName, &Performer::CollectDrumSetProfiles);
}

std::set<wxString> PerformerListSingleton::GetGuardEquipmentTextures() const {
    return PlsCollectEquipment(_performers, PerformerModels::kFemaleModelName, &Performer::CollectFlagProfiles);
}

namespace {
// The letter a new performer's label starts with, by the equipment id it carries
// (the ids of Equipment.cfg); a range stands for one kind of instrument in sizes.
struct InstrumentLetter {
    int first;
    int last;
    const char* letter;
};
constexpr InstrumentLetter kInstrumentLetters[] = {
    {1801, 1801, "S"}, {1802, 1802, "N"}, {1810, 1817, "D"}, {1820, 1820, "Y"}, {1821, 1821, "J"},
    {1901, 1901, "T"}, {1902, 1902, "M"}, {1903, 1903, "B"}, {1904, 1904, "R"}, {1905, 1905, "Q"},
    {1906, 1907, "U"}, {1908, 1908, "E"}, {1910, 1910, "L"}, {1930, 1930, "C"}, {1931, 1931, "I"},
    {1940, 1940, "F"}, {1960, 1960, "W"}, {1961, 1961, "A"}, {1962, 1962, "X"}, {1963, 1963, "Z"},
    {1980, 1980, "P"}, {2000, 2016, "G"}, {2030, 2030, "G"}, {2040, 2040, "G"},
};
}  // namespace

wxString PerformerListSingleton::GetLabelLetters(int id) {
    for (const InstrumentLetter& entry : kInstrumentLetters) {
        if (id >= entry.first && id <= entry.last) {
            return wxGetTranslation(entry.letter);
        }
    }
    return wxString();
}

int PerformerListSingleton::GetNextLabelNumber(const std::string& letters) const {
    int highest = 0;
    for (const std::shared_ptr<Performer>& performer : _performers) {
        const std::string& tag = performer->GetTag();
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
    if (d <= 0.01f) {
        return wxGetTranslation("Halt");
    }
    const float v = 8.0f / (d / 0.1875f);
    if (GlobalSettings::Instance()->IsColloquialStepSize()) {
        if (v >= 12.0f) {
            return "Small";
        }
        return v >= 7.0f ? "Medium" : "Large";
    }
    return wxString::Format("%4.2f", v) + wxGetTranslation(" to 5");
}

void PerformerListSingleton::UpdateHiddenFlag() {
    _hasHiddenPerformers = std::any_of(_performers.begin(), _performers.end(),
                                       [](const auto& performer) { return !performer->IsDisplayed(); });
}

// ---- Edits passed on to every performer ----

void PerformerListSingleton::InsertSetForAll() {
    const int set = PlsSets()->GetCurrentSet();
    for (const auto& performer : _performers) {
        performer->InsertSetData(set);
    }
}

void PerformerListSingleton::DeleteSet(int set) {
    if (PlsSets()->GetNumberOfSets() < 2) {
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
    DrillSetQueries* sets = PlsSets();
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    if (set == cdz::kCurrentSet) {
        set = currentSet;
    }
    if (subset == cdz::kCurrentSubset) {
        subset = set == currentSet ? currentSubset : 0;
    }
    for (const auto& performer : _performers) {
        performer->DeleteSubset(set, subset);
    }
    ShiftSubsets(set, subset, -1);
}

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
    DrillSetQueries* sets = PlsSets();
    const int set = sets->GetCurrentSet();
    const int count = sets->GetCurrentCount();
    const VECTOR3* points = GetPositionsAtCount(set, count);
    for (std::size_t i = 0; i < _performers.size(); ++i) {
        if (points != nullptr) {
            _performers[i]->UpdateCurrentPosition(points[i]);
        } else {
            _performers[i]->UpdateCurrentPosition(set, count);
        }
    }
    return GetPerformerCount();
}

void PerformerListSingleton::PlaceAllAtPercent(int set, double percent) {
    const VECTOR3* points = _positionTable.GetPositionsAtPercent(_performers, set, percent);
    for (std::size_t i = 0; i < _performers.size(); ++i) {
        if (points != nullptr) {
            _performers[i]->UpdateCurrentPosition(points[i]);
        } else {
            _performers[i]->SetPositionAtPercent(set, percent);
        }
    }
}

const VECTOR3* PerformerListSingleton::GetPositionsAtCount(int set, int count) {
    DrillSetQueries* sets = PlsSets();
    if (set < 1 || set > sets->GetNumberOfSets()) {
        return nullptr;
    }
    return _positionTable.GetPositionsAt(_performers, set, count, sets->GetCountsForSet(set));
}

int PerformerListSingleton::SetCurrentSetAndCountForAll(int set, int count) {
    const bool playing = IsPlaying();
    if (!playing && set > 0 && count >= 0) {
        // Every performer steps to the same set and count, and looks ahead to the set
        // list's next one: both states come from the table when it holds them.
        DrillSetQueries* sets = PlsSets();
        const int nextSet = sets->GetNextSet();
        const CountEventTable::SetStates* states = _eventTable.GetSet(_performers, set);
        const CountEventTable::SetStates* nextStates =
            nextSet == set ? states : nextSet >= 1 ? _eventTable.GetSet(_performers, nextSet) : nullptr;
        // A performer without a record of the next set looks ahead in the current one.
        if (nextStates == nullptr && std::none_of(_performers.begin(), _performers.end(), [&](const auto& p) {
                return nextSet >= 1 && p->GetSetDataCount() >= nextSet;
            })) {
            nextStates = states;
        }
        if (states != nullptr && nextStates != nullptr) {
            const int nextCount = sets->GetNextCount();
            PerformerModels& models = PerformerModels::Get();
            // The performers' own states lie apart in memory: ask for them a few steps ahead.
            const std::size_t size = _performers.size();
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
    const int prefetchSet = set > 0 ? set : PlsSets()->GetCurrentSet();
    const std::size_t size = _performers.size();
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
        if (performer->HasSubset(set, subset)) {
            performer->SetSubsetStartCount(set, subset, startCount);
        }
    }
    return GetPerformerCount();
}

int PerformerListSingleton::RepairMovesForAll(int set, int counts) {
    for (const auto& performer : _performers) {
        performer->RepairMoves(set, counts);
    }
    return GetPerformerCount();
}

// ---- Selection ----

void PerformerListSingleton::prv_ResolveSetSubset(int& set, int& subset) const {
    DrillSetQueries* sets = PlsSets();
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    if (set == cdz::kCurrentSet) {
        set = currentSet;
        subset = currentSubset;
    } else if (subset == cdz::kCurrentSubset) {
        subset = set == currentSet ? currentSubset : 0;
    }
}

PerformerGroup* PerformerListSingleton::GetSelection(bool force) {
    return force || !_selection.IsEmpty() ? &_selection : nullptr;
}

void PerformerListSingleton::ClearSelection() { _selection.RemoveAll(); }

bool PerformerListSingleton::SelectPerformer(const std::string& name, bool clearFirst) {
    if (clearFirst) {
        ClearSelection();
    }
    return _selection.Add(GetPerformerByName(name));
}

bool PerformerListSingleton::SelectGroup(Group* group, bool clearFirst) {
    if (clearFirst) {
        ClearSelection();
    }
    const bool added = group ? _selection.AddMembersOf(*group) : false;
    RefreshLargestStep();
    return added;
}

void PerformerListSingleton::DeselectPerformer(const std::string& name) { _selection.Remove(name); }

void PerformerListSingleton::DeselectGroup(PerformerGroup* group) {
    if (!group) {
        return;
    }
    for (const GroupItem& item : *group) {
        _selection.Remove(item.name);
    }
}

void PerformerListSingleton::AddSubsetForGroup(int set, int subset, int count, PerformerGroup* group) {
    if (!group || group->IsEmpty()) {
        return;
    }
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            performer->AddSubset(set, subset, count);
        }
    }
}

void PerformerListSingleton::RemoveGroupFromSubset(PerformerGroup* group, int set, int subset) {
    if (!group) {
        return;
    }
    prv_ResolveSetSubset(set, subset);
    if (subset <= 0) {
        return;
    }
    const int start = PlsSets()->GetSubsetStartCount(set, subset, 0);
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            performer->DeleteSubset(set, subset);
            performer->UpdateCurrentPosition(set, start);
        }
    }
}

void PerformerListSingleton::CropGroupFromSubset(PerformerGroup* group, int set, int subset) {
    if (!group) {
        return;
    }
    PerformerGroup others("", true, false);
    prv_ResolveSetSubset(set, subset);
    for (const auto& performer : _performers) {
        bool member = false;
        for (int i = 0; i < group->GetCount() && !member; ++i) {
            member = group->GetPerformerAt(i) == performer;
        }
        if (!member) {
            others.Add(performer);
        }
    }
    RemoveGroupFromSubset(&others, set, subset);
}

void PerformerListSingleton::CopyPerformerPositions(PerformerGroup* group, int set, int subset) {
    _positionClipboard.clear();
    if (!group) {
        return;
    }
    prv_ResolveSetSubset(set, subset);
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            PerformerPositionCopy copy;
            copy.labelLength = performer->GetLabelLength(set, subset);
            copy.labelDirection = performer->GetLabelDirection(set, subset);
            copy.position = performer->GetPositionAt(set, subset);
            _positionClipboard[performer->GetName()] = copy;
        }
    }
}

void PerformerListSingleton::PastePerformerPositions(int set, int subset) {
    DrillSetQueries* sets = PlsSets();
    if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet(&subset);
    } else if (subset == cdz::kCurrentSubset) {
        subset = sets->GetCurrentSubsetOf(set);
    }
    sets->SetCurrentSetAndSubset(set, subset, 0);
    DrillListener::Notify([](DrillListener& listener) { listener.OnRefreshViews(); });
    RecordSelectionMove();
    for (const auto& [name, copy] : _positionClipboard) {
        std::shared_ptr<Performer> performer = GetPerformerByName(name);
        if (!performer) {
            wxLogWarning("PLS::PastePerformerPositions - performer doesn't exist: %s", wxString::FromUTF8(name));
            continue;
        }
        const std::string formName = performer->GetFormName(set, subset);
        if (!formName.empty()) {
            PerformerFormLinks::Get().RemovePerformerFromFormByName(formName, name);
        }
        performer->SetFieldPosition(copy.position, set, subset);
        performer->SetLabelVector(copy.labelDirection, copy.labelLength, set, subset);
        performer->UpdateCurrentPosition(set, 0);
    }
    UpdateSelectionBounds(true, true);
    DrillListener::Notify([](DrillListener& listener) { listener.OnRefreshViews(); });
}

void PerformerListSingleton::SelectAllPerformers() {
    for (const std::shared_ptr<Performer>& performer : _performers) {
        if (performer->IsDisplayed()) {
            SelectPerformer(performer->GetName(), false);
        }
    }
    UpdateSelectionBounds(true, true);
    ShowSelectedCount();
    RefreshLargestStep();
}

void PerformerListSingleton::ShowSelectedCount() {
    PlsSets()->SetSelectedCountText(wxString(_("# Selected: ")) << _selection.GetCount());
}

void PerformerListSingleton::SelectPerformersWithSelectedEvents() {
    ClearSelection();
    for (const std::shared_ptr<Performer>& performer : _performers) {
        if (performer->GetSelectedEventCount() > 0) {
            SelectPerformer(performer->GetName(), false);
        }
    }
    RefreshLargestStep();
}

void PerformerListSingleton::ShowAllPerformers() {
    PerformerGroup shown("", false, false);
    for (const std::shared_ptr<Performer>& performer : _performers) {
        if (!performer->IsDisplayed()) {
            shown.Add(performer);
            performer->SetShown(true);
        }
    }
    EditRecorder::Get().RecordHidden(&shown, false);
    _hasHiddenPerformers = false;
}

bool PerformerListSingleton::SwitchPerformers(PerformerGroup* group, int k, int set, int subset) {
    DrillSetQueries* sets = PlsSets();
    const int n = group != nullptr ? group->GetCount() : 0;
    if (n == 0) {
        wxLogError("PLS::SwitchPerformers: no performers to switch");
        return false;
    }
    if (k < 0 || k >= n) {
        wxLogError("PLS::SwitchPerformers: rotation %d is outside 0 to %d", k, n - 1);
        return false;
    }
    int as = 0;
    int au = 0;
    as = sets->GetCurrentSet(&au);
    int bs = set;
    int bu = subset;
    if (!sets->SubsetExists(bs, bu) || !sets->SubsetExists(as, au)) {
        wxLogError("PLS::SwitchPerformers: set %d subset %d does not exist", bs, bu);
        return false;
    }
    if (as > bs) {
        std::swap(as, bs);
        std::swap(au, bu);
    } else if (as == bs && au > bu) {
        std::swap(au, bu);
    }
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(i);
        if (!member || member->GetSetDataCount() < bs) {
            wxLogError("PLS::SwitchPerformers: member %d has no records up to set %d", i, bs);
            return false;
        }
    }
    auto start = [sets](int s, int u) { return sets->GetSubsetStartCount(s, u, 0); };

    AddSubsetForGroup(as, au, start(as, au), group);
    AddSubsetForGroup(bs, bu, start(bs, bu), group);
    const bool same = as == bs && au == bu;
    int last = bs;
    int finalSubset = bu;
    bool copyPath = true;
    if (same) {
        copyPath = false;
    } else if (bu == 0) {
        last = bs - 1;
        finalSubset = 0;
        for (int i = 0; i < n; ++i) {
            PerformerSetData* data = group->GetPerformerAt(i)->GetSetData(last);
            if (!data) {
                wxLogError("PLS::SwitchPerformers: PSD for performer %d for set %d doesn't exist", i, last);
                continue;
            }
            finalSubset = std::max(finalSubset, data->GetMotionControl()->GetLastSubset());
        }
    } else {
        last = bs - 1;
        finalSubset = bu - 1;
    }
    if (finalSubset > 0 && (same || bu == 0)) {
        AddSubsetForGroup(last, finalSubset, start(last, finalSubset), group);
    } else if (!same && bu > 0) {
        // The last set is copied over its subsets 0 to bu - 1: every member needs their records.
        for (int u = 1; u < bu; ++u) {
            AddSubsetForGroup(bs, u, start(bs, u), group);
        }
    }

    prv_SwitchPerformers(group, k, as, au, bs == as ? finalSubset : -1, copyPath);
    for (int s = as + 1; s <= last; ++s) {
        prv_SwitchPerformers(group, k, s, 0, -1, true);
    }
    if (bu == 0) {
        if (bs != as) {
            prv_SwitchPerformers(group, k, bs, 0, 0, false);
        }
    } else if (bs > as) {
        prv_SwitchPerformers(group, k, bs, 0, finalSubset, true);
        prv_SwitchPerformers(group, k, bs, bu, bu, false);
    } else if (finalSubset < bu) {
        prv_SwitchPerformers(group, k, bs, bu, bu, false);
    }

    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(i);
        int s = as;
        int u = au;
        while (true) {
            member->SetFieldPosition(member->ComputePositionAt(s, start(s, u)), s, u);
            if (s > bs || (s == bs && u >= bu)) {
                break;
            }
            int nextSet = s;
            int nextSubset = u;
            if (!member->GetNextSubset(s, u, &nextSet, &nextSubset) || (nextSet == s && nextSubset == u)) {
                break;
            }
            s = nextSet;
            u = nextSubset;
        }
    }
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(i);
        member->UpdateCurrentPosition(as, start(as, au));
        member->RecomputeStartStates(as, bs);
        member->ReapplyCountEvents(1, 0, bs, start(bs, bu));
    }
    return true;
}

void PerformerListSingleton::prv_SwitchPerformers(PerformerGroup* group, int k, int set, int subset, int finalSubset,
                                                  bool copyPath) {
    wxLogStatus("PerformerListSingleton::prv_SwitchPerformers: set=%d, subset=%d,finalSubset=%d, copyPath=%d", set,
                subset, finalSubset, copyPath);
    DrillSetQueries* sets = PlsSets();
    const int n = group->GetCount();
    const int startCount = sets->GetSubsetStartCount(set, subset, 0);
    int lastCount = 0;
    if (finalSubset == -1) {
        lastCount = sets->GetCountsForSet(set) - 1;
        finalSubset = sets->GetSubsetCount(set) - 1;
    } else if (finalSubset > 0) {
        lastCount = sets->GetSubsetStartCount(set, finalSubset, 0) - 1;
    }

    struct Copy {
        std::unique_ptr<PerformerSetData> data;
        VECTOR3 start;
    };
    std::vector<Copy> copies;
    for (int j = 0; j < n; ++j) {
        std::shared_ptr<Performer> member = group->GetPerformerAt((k + j) % n);
        PerformerSetData* source = member->GetSetData(set);
        Copy copy{std::make_unique<PerformerSetData>(), VECTOR3()};
        MotionControl* motion = copy.data->GetMotionControl();
        if (!motion->GetMoveList().empty()) {
            motion->GetMoveList().front()->SetCounts(sets->GetCountsForSet(set));
        }
        if (finalSubset > 0) {
            int u = subset;
            int s = set;
            while (s == set && u <= finalSubset) {
                if (u > 0) {
                    motion->SplitMOAtCount(u, sets->GetSubsetStartCount(set, u, 0));
                }
                int nextSet = s;
                int nextSubset = u;
                if (!member->GetNextSubset(s, u, &nextSet, &nextSubset) || (nextSet == s && nextSubset == u)) {
                    break;
                }
                s = nextSet;
                u = nextSubset;
            }
        }
        copy.data->CopyFrom(set, subset, startCount, *source, finalSubset, lastCount, copyPath);
        if (std::shared_ptr<MotionObject> move = source->GetMotionControl()->GetMOForSubset(subset)) {
            copy.start = move->GetPointAt(0.0f);
        }
        copies.push_back(std::move(copy));
    }

    for (int u = subset; u <= finalSubset; ++u) {
        prv_RotateDots(group, k, set, u);
    }

    for (int j = 0; j < n; ++j) {
        std::shared_ptr<Performer> member = group->GetPerformerAt(j);
        member->GetSetData(set)->CopyFrom(set, subset, startCount, *copies[j].data, finalSubset, lastCount, copyPath);
        member->SetFieldPosition(copies[j].start, set, subset);
    }
}

void PerformerListSingleton::prv_RotateDots(PerformerGroup* group, int k, int set, int subset) {
    const int n = group->GetCount();
    // holder[d]: the member now standing on the dot member d had; member (d - k) takes it.
    std::vector<int> holder(n);
    for (int d = 0; d < n; ++d) holder[d] = d;
    for (int d = 0; d < n; ++d) {
        const int wanted = (d - k + n) % n;
        if (holder[d] == wanted) {
            continue;
        }
        const int other = static_cast<int>(std::find(holder.begin(), holder.end(), wanted) - holder.begin());
        SwitchPerformersForms(group->GetPerformerAt(holder[d]), group->GetPerformerAt(wanted), set, subset);
        std::swap(holder[d], holder[other]);
    }
}

void PerformerListSingleton::SwitchPerformersForms(std::shared_ptr<Performer> a, std::shared_ptr<Performer> b, int set,
                                                   int subset) {
    PerformerFormLinks::Get().SwapPerformersOnForms(a, b, set, subset);
}

void PerformerListSingleton::ValidatePerformerSetData() {
    const wxString header = "PerformerListSingleton::ValidatePerformerSetData: ";
    wxLogDebug("%s", header + "Start");
    for (const std::shared_ptr<Performer>& performer : _performers) {
        wxLogDebug("Performer: %s", wxString::FromUTF8(performer->GetName()));
        for (int set = 1; set <= performer->GetSetDataCount(); ++set) {
            wxLogDebug("\tSet: %d", set);
            PerformerSetData* data = performer->GetSetData(set);
            MotionControl* motion = data->GetMotionControl();
            data->LogSubsets();
            motion->LogSubsets();
            if (data->GetSubsetRecordCount() != motion->GetSubsetCount()) {
                wxLogError("%s", header + "Subset size in subset data doesn't match subset size motion control!");
                continue;
            }
            int index = 0;
            int subset = 0;
            motion->FindFirstMOOfSubset(0, index);
            while (subset != -1) {
                const PerformerSubsetData* record = data->GetSubsetData(subset, false);
                const int moveSubset = motion->IsValidMOIndex(index) ? motion->GetMoveList()[index]->GetSubset() : -1;
                if (record == nullptr || moveSubset != subset) {
                    wxLogError(header + "Subset values don't match! PSD=%d, mo=%d", subset, moveSubset);
                }
                subset = motion->GetNextSubset(subset, &index);
            }
        }
    }
    wxLogDebug("%s", header + "End");
}

void PerformerListSingleton::RecordSelectionMove() {
    if (std::unique_ptr<EditRecorder::OpenMove> move = BeginSelectionMove()) {
        move->Commit();
    }
}

std::unique_ptr<EditRecorder::OpenMove> PerformerListSingleton::BeginSelectionMove() {
    DrillSetQueries* sets = PlsSets();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    if (_selection.IsEmpty()) {
        return nullptr;
    }
    if (subset > 0) {
        AddSubsetForGroup(set, subset, count, &_selection);
    }
    return EditRecorder::Get().OpenPerformerMove(set, subset, &_selection);
}

void PerformerListSingleton::HideSelection() {
    if (!_selection.IsEmpty()) {
        EditRecorder::Get().RecordHidden(&_selection, true);
        for (int i = 0; i < _selection.GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
                performer->SetShown(false);
            }
        }
        _hasHiddenPerformers = true;
    }
    ClearSelection();
}

void PerformerListSingleton::FlipSelection(int axis) {
    if (_selection.IsEmpty()) {
        return;
    }
    int subset = 0;
    const int set = PlsSets()->GetCurrentSet(&subset);
    EditRecorder::Get().RecordPerformerMove(set, subset, &_selection);
    ReleaseFromBullPen(&_selection, set, subset);
    const VECTOR3 centre(_rotateWidget.GetCentre()[0], _rotateWidget.GetCentre()[1], 0.0f);
    for (int i = 0; i < _selection.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
            performer->FlipPosition(axis, centre, set, subset);
        }
    }
    UpdateSelectionBounds(true, true);
    PerformerFormLinks::Get().TidyBullPen();
}

void PerformerListSingleton::ReleaseFromBullPen(PerformerGroup* group, int set, int subset) {
    if (!group) {
        return;
    }
    prv_ResolveSetSubset(set, subset);
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        std::string penForm;
        if (performer->IsInBullPen(penForm)) {
            PerformerFormLinks::Get().RemoveFromBullPenForm(penForm, performer->GetName());
            continue;
        }
        const std::string form = performer->GetFormName(set, subset);
        if (form.empty()) {
            continue;
        }
        int formSet = 1;
        int formSubset = 0;
        int number = 0;
        if (cdz::misc::ParseFormName(form, formSet, formSubset, number) && formSet == set && formSubset == subset) {
            PerformerFormLinks::Get().RemovePerformerFromSetForm(set, form, performer->GetName());
        }
        performer->RemoveForm(set, subset);
    }
}

void PerformerListSingleton::RevertSelectionTo(int set, int subset, bool stepThrough) {
    DrillSetQueries* sets = PlsSets();
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    if (_selection.IsEmpty()) {
        wxLogDebug("PLS::RevertSelectionTo: Selection is null");
        return;
    }
    if (set == currentSet && subset == currentSubset) {
        wxLogDebug("PLS::RevertSelectionTo: Reverting to current set, don't process");
        return;
    }
    AddSubsetForGroup(currentSet, currentSubset, sets->GetSubsetStartCount(currentSet, currentSubset, 0), &_selection);
    const bool later = set > currentSet || (set == currentSet && subset > currentSubset);
    const bool forward = !(stepThrough && later);
    if (sets->SubsetExists(set, subset)) {
        AddSubsetForGroup(set, subset, sets->GetSubsetStartCount(set, subset, 0), &_selection);
        for (int i = 0; i < _selection.GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
                // Stepping through holds the target's picture from the target on; skipping
                // over gives the current subset the target's picture.
                if (stepThrough) {
                    performer->Revert(set, subset, currentSet, currentSubset, true, forward);
                } else {
                    performer->Revert(currentSet, currentSubset, set, subset, false, forward);
                }
            }
        }
    }
    PerformerFormLinks::Get().RenameFormsOfCurrentSet(currentSet);
    UpdateSelectionBounds(true, true);
}

bool PerformerListSingleton::UpdateSelectionBounds(bool placeRotateHandle, bool fitSlantHandle) {
    Extents box;
    for (int i = 0; i < _selection.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
            box.Add(performer->GetPosition());
        }
    }
    if (placeRotateHandle) {
        VECTOR3 snapped;
        FieldView::Get().SnapToGrid(snapped, box.GetCentre());
        _rotateWidget.SetCentre(VECTOR2(snapped));
        _rotateWidget.SetAngle(0.0);
    }
    const VECTOR2 rightTop(box.GetRight()[0], box.GetTop()[1]);
    const VECTOR2 leftBottom(box.GetLeft()[0], box.GetBottom()[1]);
    _expandWidget.SetFirstCorner(rightTop[0], rightTop[1]);
    _expandWidget.SetSecondCorner(leftBottom[0], leftBottom[1]);
    if (fitSlantHandle) {
        _slantWidget.SetCorners(VECTOR3(rightTop[0], rightTop[1], 0.0f), VECTOR3(leftBottom[0], leftBottom[1], 0.0f));
    }
    return fitSlantHandle;
}

bool PerformerListSingleton::TallyPerformanceEvents(int set, int count, PerformanceEventCount* tally) {
    std::unique_ptr<PerformerGroup> all;
    PerformerGroup* group = &_selection;
    if (_selection.IsEmpty()) {
        all.reset(CreateAllPerformersGroup(1, 0));
        group = all.get();
    }
    bool result = false;
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            result = performer->GetPerformanceEventTally(set, count, tally) || result;
        }
    }
    return result;
}

PerformerGroup* PerformerListSingleton::CreateAllPerformersGroup(int set, int subset) {
    auto* group = new PerformerGroup("", false, false);
    group->Reserve(_performers.size());
    for (const auto& performer : _performers) {
        // The list's names are distinct: no member needs looking for before it is added.
        if (performer->HasSubset(set, subset)) {
            group->AddDistinct(performer);
        }
    }
    return group;
}

std::shared_ptr<PerformerGroup> PerformerListSingleton::CreatePropsGroup() {
    auto group = std::make_shared<PerformerGroup>("Props", false, false);
    for (const auto& performer : _performers) {
        if (performer->IsProp()) {
            group->Add(performer);
        }
    }
    return group;
}

Groups* PerformerListSingleton::CreateInstrumentGroups() {
    auto* groups = new Groups(true);
    groups->SetTrackMembership(false, false);
    for (const auto& performer : _performers) {
        groups->AddToPerformerGroup(performer, std::string(performer->GetInstrument().utf8_str()));
    }
    return groups;
}

void PerformerListSingleton::LoadSetGroups() {
    Groups* subsetGroups = PlsSets()->GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset);
    if (!subsetGroups) {
        return;
    }
    for (Group* group : subsetGroups->GetGroupList()) {
        // Copying over a user's group of the same name would delete it for good
        // when the set groups are removed again: the user's group stands instead.
        if (const Group* existing = _groups.FindGroup(group->GetName()); existing && !existing->IsFromSet()) {
            wxLogWarning("PLS::LoadSetGroups: group %s of the set is hidden by a group of the same name",
                         group->GetName());
            continue;
        }
        group->SetFromSet(true);
        _groups.CopyGroup(group, group->GetName());
        group->SetFromSet(false);
    }
}

void PerformerListSingleton::RemoveSetGroups() {
    std::vector<std::string> marked;
    for (Group* group : _groups.GetGroupList()) {
        if (group->IsFromSet()) {
            marked.push_back(group->GetName());
        }
    }
    for (const std::string& name : marked) {
        _groups.DeleteGroup(name, false);
    }
}

// ---- Font, views and playback ----

void PerformerListSingleton::ChooseLabelFont(wxWindow* parent) {
    wxFont chosen = _labelFont;
    // A cancelled dialog changes nothing, so it leaves no undo step behind.
    if (PromptService::Get().ChooseFont(parent, chosen)) {
        EditRecorder::Get().RecordLabelFont(_labelFont);
        _labelFont = chosen;
    }
}

void PerformerListSingleton::RefreshDrillPanel() {
    DrillListener::Notify([](DrillListener& listener) { listener.OnDrillPageRefresh(); });
}

void PerformerListSingleton::StartPlayback() {
    if (_isPlaying) {
        StopPlayback();
        return;
    }
    DrillSetQueries* sets = PlsSets();
    if (sets->GetNumberOfSets() < 2) {
        GetDebugTextStream() << "NOTHING TO PLAY\n";
        return;
    }
    wxLogStatus("PLS::StartPlayback()");
    if (ToolHandOver::Get().IsToolEditingCanvas()) {
        wxBell();
        return;
    }
    PerformerFormLinks::Get().DeselectAllFormsExcept("");
    SetCountPosition start;
    if (_timeline != nullptr) {
        start = _timeline->GetPlaybackStart();
        _timeline->PushPlaybackRange();
    }
    sets->SetCurrentSetAndSubset(start.set, start.subset, 0);
    if (_timeline != nullptr) {
        _timeline->PopPlaybackRange();
    }
    _isPlaying = true;
    if (_timeline != nullptr) {
        _timeline->OnPlaybackStarted();
    }
    _functionList.DeleteGroup("PLS", true);
    _functionList.AddToObjectGroup(
        std::make_shared<GOFunction>(&PerformerListSingleton::RefreshDisplayedPerformers, "update"), "PLS");
    const bool rendering = _playbackOutput != nullptr && _playbackOutput->IsRendering();
    if (!rendering) {
        if (_playbackOutput != nullptr && _playbackOutput->HasMusic() && _playbackSpeed == 0 && _timeline != nullptr) {
            _playbackOutput->StartMusic(_timeline->GetCurrentTime());
        }
        _lastUpdateTime = Clock::Get().Now();
        _referenceTime = _lastUpdateTime;
    }
    _lastFromMusic = false;
    const int set = sets->GetCurrentSet();
    _startTime = _timeline != nullptr
                     ? _timeline->GetTimeAtSetAndCount(set, sets->GetSubsetStartCount(start.set, start.subset, 0))
                     : 0;
    _playbackPosition = _startTime.GetValue();
    _timePerCount = sets->GetTempo(set) > 0.0f ? static_cast<long long>(60000.0f / sets->GetTempo(set)) : 0;
    _firstUpdate = true;
    _countAdvanced = true;
}

void PerformerListSingleton::StopPlayback() {
    wxLogStatus("PLS::StopPlayback()");
    // Also silences the metronome and drops a late music start still waiting.
    if (_playbackOutput != nullptr) {
        _playbackOutput->StopMusic();
    }
    DrillSetQueries* sets = PlsSets();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    const bool wasPlaying = _isPlaying;
    _isPlaying = false;
    cdz::misc::DropDelayedCountEvents();
    if (!wasPlaying) {
        return;
    }
    if (_timeline != nullptr) {
        _timeline->OnPlaybackStopped();
    }
    _functionList.DeleteGroup("PLS", true);
    _functionList.AddToObjectGroup(
        std::make_shared<GOFunction>(&PerformerListSingleton::prv_DrawAllPerformers, "DrawAllPerformers"), "PLS");
    if (_timeline != nullptr) {
        _timeline->PushPlaybackRange();
    }
    sets->SetCurrentSetAndSubset(set, subset, 0);
    if (_timeline != nullptr) {
        _timeline->PopPlaybackRange();
    }
    PerformerModels& models = PerformerModels::Get();
    for (const auto& performer : _performers) {
        performer->SetCurrentSetAndCount(set, count, false);
        if (!performer->IsProp()) {
            performer->SetLastAnimation(0);
            performer->MakeModelCurrent(models);
            models.SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
            models.SetAnimationTime(0.0f);
            models.UpdateModelAnimation(0.001, 15);
        }
    }
    models.CatchUpModelAnimations();
    // Playback left the handles alone: they come to where the selection stands now.
    UpdateSelectionBounds(true, true);
}

void PerformerListSingleton::update(long long now, bool fromMusic) {
    if (!_isPlaying) {
        return;
    }
    DrillSetQueries* sets = PlsSets();
    int subset = 0;
    int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    bool restartAtSet = false;
    bool restartAtSubset = false;
    if (_firstUpdate) {
        (subset > 0 ? restartAtSubset : restartAtSet) = true;
    }

    // The source of time changed (music started or stopped): carry the show
    // position over so that it neither jumps nor ends the run. On the music the
    // position is the music's own.
    if (fromMusic != _lastFromMusic && !_firstUpdate) {
        const long long sinceLast = _lastFromMusic ? 0 : Clock::Get().Now() - _lastUpdateTime.GetValue();
        _referenceTime = fromMusic ? _startTime : wxLongLong(now - (_playbackPosition - _startTime.GetValue()));
        _lastUpdateTime = now - sinceLast;
    } else if (fromMusic && _firstUpdate) {
        _referenceTime = _startTime;
        _lastUpdateTime = now;
    }
    _lastFromMusic = fromMusic;

    long long elapsed = now - _referenceTime.GetValue();
    long long delta = now - _lastUpdateTime.GetValue();
    if (now < _referenceTime.GetValue()) {
        _lastUpdateTime = now;
        return;
    }
    if (delta < 4 && !_firstUpdate) {
        return;
    }
    // On the music the position is the music's, whatever the speed.
    if (!fromMusic) {
        if (_playbackSpeed == 2) {
            elapsed *= 4;
            delta *= 4;
        } else if (_playbackSpeed == 1) {
            elapsed /= 4;
            delta /= 4;
        }
    }
    const long long position = elapsed + _startTime.GetValue();
    _playbackPosition = position;

    bool advanced = false;
    const long long nextCountTime = _timeline != nullptr ? _timeline->GetTimeAtSetAndCount(set, count + 1) : position;
    if (_timeline != nullptr && position >= nextCountTime) {
        advanced = true;
        if (count + 1 >= sets->GetCountsForSet(set)) {
            ++set;
            sets->SetCurrentSetAndCount(set, 0);
        } else {
            sets->SetCurrentSetAndCount(set, count + 1);
            if (count + 1 == 1) {
                float tempo = sets->GetTempo(set);
                if (tempo == 0.0f) {
                    tempo = 1.0f;
                }
                restartAtSet = true;
                _tempoRatio = tempo / 120.0;
                _timePerCount = static_cast<long long>(60000.0f / tempo);
                if (_timeline->IsMetronomeOn() && _playbackOutput != nullptr) {
                    _playbackOutput->OnSetStarted(tempo, sets->GetCountsForSet(set), position - nextCountTime);
                }
            } else if (sets->GetCountInCurrentSubset() == 1) {
                restartAtSubset = true;
            }
        }
        _countAdvanced = true;
        const SetCountPosition current = sets->GetCurrentPosition();
        const SetCountPosition end = _timeline->GetPlaybackEnd();
        const bool atEnd = current == end || end.IsBefore(current) ||
                           (current.set == end.set && current.count == end.count && current.subset > end.subset);
        if (set >= sets->GetNumberOfSets() || atEnd) {
            StopPlayback();
            if (_timeline->IsLooping()) {
                StartPlayback();
            }
            return;
        }
    }
    if (!advanced && !restartAtSet) {
        _countAdvanced = false;
    }

    const long long setStart = _timeline != nullptr ? _timeline->GetTimeAtSetAndCount(set, 0) : 0;
    const long long setEnd = _timeline != nullptr ? _timeline->GetTimeAtSetAndCount(set + 1, 0) : 0;
    _setPercent = setEnd != setStart ? static_cast<double>(position - setStart) / static_cast<double>(setEnd - setStart)
                                     : 0.0;
    _setPercent = std::clamp(_setPercent, 0.0, 1.0);
    const double step = static_cast<double>(delta) / 1000.0;

    PerformerModels& models = PerformerModels::Get();
    if (restartAtSet || restartAtSubset) {
        for (const auto& performer : _performers) {
            performer->MakeModelCurrent(models);
            models.SetAnimationTimeFactor(1.0f);
            models.SetAnimationTime(_firstUpdate ? 0.0f : 0.5f);
            models.SetAnimationTimeFactor(performer->GetStepRate(set, subset) * static_cast<float>(_tempoRatio));
        }
    }
    // Each body takes the step when it is next drawn or posed: the 2D view draws none.
    models.StepModelAnimations(step);
    PlaceAllAtPercent(set, _setPercent);
    _lastUpdateTime = now;
    _firstUpdate = false;
}

void PerformerListSingleton::RefreshDisplayedPerformers(int arg) {
    if (arg != -1) {
        return;
    }
    DrillSetQueries* sets = PlsSets();
    const int counts = sets->GetCountsForSet(sets->GetCurrentSet());
    const float fraction =
        static_cast<float>(counts) * static_cast<float>(_setPercent) - static_cast<float>(sets->GetCurrentCount());
    for (const auto& performer : _performers) {
        if (performer->IsDisplayed()) {
            performer->AnimateAt(static_cast<float>(_setPercent), fraction);
        }
    }
}

// ---- Following a performer ----

bool PerformerListSingleton::SetFollowPerformer(bool on) {
    if (on && !_performers.empty()) {
        _followPerformer = true;
        if (!GetFollowedPerformer()) {
            std::shared_ptr<Performer> first = _selection.GetCount() > 0 ? _selection.GetPerformerAt(0) : nullptr;
            if (!first) {
                first = _performers.front();
            }
            _followedName = first ? first->GetName() : std::string();
        }
        FieldView::Get().SetCameraFollowing(true);
    } else {
        _followPerformer = false;
        FieldView::Get().SetCameraFollowing(false);
    }
    return _followPerformer;
}

std::shared_ptr<Performer> PerformerListSingleton::GetFollowedPerformer() const {
    if (_followedName.empty()) {
        return nullptr;
    }
    return GetPerformerByName(_followedName);
}

// ---- Drawing on the field canvas ----

void PerformerListSingleton::prv_DrawAllPerformers(int) { DrawAllPerformers(Painter::kRender, cdz::kCurrentSet, cdz::kCurrentSubset); }

namespace {
DisplaySettings& PlsDisplay() { return GlobalSettings::Instance()->GetCurrentDisplaySettings(); }
}  // namespace

void PerformerListSingleton::DrawAllPerformers(int, int set, int subset) {
    unsigned int mode = Painter::kRender;
    DrillSetQueries* sets = PlsSets();
    if (set == cdz::kSelectPass) {
        mode = Painter::kSelect;
        set = sets->GetCurrentSet(&subset);
    } else if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet(&subset);
    }
    if (subset == cdz::kCurrentSubset) {
        subset = 0;
    }
    Painter& painter = Painter::Get();
    painter.PushName(cdz::kPickPerformerGroup);
    if (PlsDisplay().IsShowGroups()) {
        DrawGroups(mode);
    }
    if (_drawOptions.toolMode == cdz::kToolModePerformers && _selection.GetCount() > 1 && _showSelectionWidgets) {
        painter.LoadName(cdz::kPickExpandWidget);
        if (!_drawOptions.hideExpandWidget) {
            _expandWidget.Draw(mode);
        }
        painter.LoadName(cdz::kPickRotateWidget);
        if (!_drawOptions.hideRotateWidget) {
            _rotateWidget.Draw(mode, true, _drawOptions.pivotOnly);
        }
    }
    DrawPaths(mode, set, subset, true);
    if (_drawOptions.hidePerformers) {
        painter.PopName();
        return;
    }
    painter.LoadName(cdz::kPickPerformer);
    painter.PushName(0);
    for (size_t i = 0; i < _performers.size(); ++i) {
        const std::shared_ptr<Performer>& performer = _performers[i];
        if (!performer) {
            wxLogError("PLS::DrawAllPerformers performer doesn't exist!: %i", int(i));
            continue;
        }
        painter.LoadName(static_cast<unsigned int>(i));
        if (performer->IsDisplayed()) {
            performer->Draw(mode, cdz::kCurrentSet, cdz::kCurrentSubset);
        }
    }
    painter.PopName();
    painter.PopName();
}

void PerformerListSingleton::DrawGroups(unsigned int) {
    Painter& painter = Painter::Get();
    Groups* registries[2] = {&_groups, PlsSets()->GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset)};
    float height = 0.7f;
    painter.PushName(0);
    for (int r = 0; r < 2; ++r) {
        painter.LoadName(r);
        painter.PushName(0);
        const std::vector<Group*> groups = registries[r] ? registries[r]->GetGroupList() : std::vector<Group*>();
        for (size_t g = 0; g < groups.size(); ++g) {
            Group* group = groups[g];
            if (group->GetName() == "SELECTION2" || group->GetName() == "COPY") {
                continue;
            }
            std::shared_ptr<Performer> previous = group->GetPerformerAt(0);
            if (!previous) {
                wxLogError("PLS::DrawGroups: Performer doesn't exist");
                continue;
            }
            painter.LoadName(static_cast<unsigned int>(g));
            height -= 0.05f;
            const VECTOR4 colour = group->GetColour();
            painter.Colour(colour[0], colour[1], colour[2], colour[3]);
            painter.PushMatrix();
            painter.LoadIdentity();
            painter.LineWidth(_selectedGroup[0] == r && _selectedGroup[1] == int(g) ? 8.0f : 4.0f);
            painter.PushName(0);
            for (int k = 0; k + 1 < group->GetCount(); ++k) {
                std::shared_ptr<Performer> member = group->GetPerformerAt(k + 1);
                if (!member) {
                    wxLogError("PLS::DrawGroups: Performer doesn't exist");
                    continue;
                }
                painter.LoadName(static_cast<unsigned int>(k));
                const VECTOR3 from = previous->GetPosition();
                const VECTOR3 to = member->GetPosition();
                painter.Begin(Painter::Shape::LineStrip);
                painter.Vertex(from[0], from[1], height);
                painter.Vertex(to[0], to[1], height);
                painter.End();
                previous = member;
            }
            painter.PopName();
            painter.PopMatrix();
        }
        painter.PopName();
    }
    painter.PopName();
}

namespace {
// The longest step into each subset, kept while nothing it is read from changes: the moves
// (which also stand for every performer's set records), the performers of the list, in
// order, and the members of the selection. A step and every frame ask for it again.
class PlsLongestSteps {
public:
    struct Found {
        int index = -1;  // in the list, or in the selection when one is made; -1: none
        float largest = 0.0f;
    };
    // The kept answer for (set, subset), whose previous subset is (ps, pu); null when
    // it must be found (then Keep it).
    const Found* Find(const std::vector<std::shared_ptr<Performer>>& performers, const PerformerGroup& selection,
                      int set, int subset, int ps, int pu) {
        prv_Check(performers, selection);
        if (set < 1 || subset < 0 || static_cast<std::size_t>(set) > _sets.size()) {
            return nullptr;
        }
        const std::vector<Entry>& subsets = _sets[static_cast<std::size_t>(set - 1)];
        if (static_cast<std::size_t>(subset) >= subsets.size()) {
            return nullptr;
        }
        const Entry& entry = subsets[static_cast<std::size_t>(subset)];
        return entry.keptAt == _generation && entry.previousSet == ps && entry.previousSubset == pu ? &entry.found
                                                                                                    : nullptr;
    }
    void Keep(int set, int subset, int ps, int pu, const Found& found) {
        if (set < 1 || subset < 0 || set > kMostSets || subset > kMostSubsets) {
            return;
        }
        if (static_cast<std::size_t>(set) > _sets.size()) {
            _sets.resize(static_cast<std::size_t>(set));
        }
        std::vector<Entry>& subsets = _sets[static_cast<std::size_t>(set - 1)];
        if (static_cast<std::size_t>(subset) >= subsets.size()) {
            subsets.resize(static_cast<std::size_t>(subset) + 1);
        }
        subsets[static_cast<std::size_t>(subset)] = Entry{_generation, ps, pu, found};
    }

private:
    static constexpr int kMostSets = 10000;
    static constexpr int kMostSubsets = 1000;
    struct Entry {
        unsigned long long keptAt = 0;
        int previousSet = 0;
        int previousSubset = 0;
        Found found;
    };
    static bool prv_SameOwner(const std::weak_ptr<Performer>& a, const std::weak_ptr<Performer>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }
    // Forgets every answer once anything it was read from has changed.
    void prv_Check(const std::vector<std::shared_ptr<Performer>>& performers, const PerformerGroup& selection) {
        bool same = _movesAt == MoveChanges::Get() && _order.size() == performers.size() &&
                    _selection.size() == static_cast<std::size_t>(selection.GetCount());
        for (std::size_t i = 0; same && i < performers.size(); ++i) {
            same = _order[i] == performers[i].get();
        }
        std::size_t member = 0;
        for (auto item = selection.begin(); same && item != selection.end(); ++item) {
            same = prv_SameOwner(_selection[member++], item->performer);
        }
        if (same) {
            return;
        }
        ++_generation;
        _movesAt = MoveChanges::Get();
        _order.clear();
        for (const auto& performer : performers) _order.push_back(performer.get());
        _selection.clear();
        for (const GroupItem& item : selection) _selection.push_back(item.performer);
    }

    std::vector<std::vector<Entry>> _sets;
    unsigned long long _generation = 1;
    unsigned long long _movesAt = 0;
    std::vector<const Performer*> _order;
    std::vector<std::weak_ptr<Performer>> _selection;
};

PlsLongestSteps& PlsLongestStepsKept() {
    static PlsLongestSteps kept;
    return kept;
}
}  // namespace

std::shared_ptr<Performer> PerformerListSingleton::FindLongestStep(int set, int subset, float* largestStep) {
    DrillSetQueries* sets = PlsSets();
    int ps = set;
    int pu = subset;
    sets->GetPreviousSubset(set, subset, &ps, &pu);
    PlsLongestSteps& kept = PlsLongestStepsKept();
    PlsLongestSteps::Found found;
    if (const PlsLongestSteps::Found* known = kept.Find(_performers, _selection, set, subset, ps, pu)) {
        found = *known;
    } else {
        auto consider = [&](const std::shared_ptr<Performer>& performer, int index) {
            PerformerSetData* record = performer ? performer->GetSetData(ps) : nullptr;
            if (!record) {
                return;
            }
            const float step = record->GetMotionControl()->GetMaxStepSizeOfSubset(pu);
            if (found.index < 0 || step > found.largest) {
                found.index = index;
                found.largest = step;
            }
        };
        // The selection, or else every performer with the subset.
        if (_selection.IsEmpty()) {
            for (std::size_t i = 0; i < _performers.size(); ++i) {
                const std::shared_ptr<Performer>& performer = _performers[i];
                if (performer && performer->HasSubset(set, subset))
                    consider(performer, static_cast<int>(i));
            }
        } else {
            for (int i = 0; i < _selection.GetCount(); ++i) consider(_selection.GetPerformerAt(i), i);
        }
        kept.Keep(set, subset, ps, pu, found);
    }
    if (largestStep != nullptr) {
        *largestStep = found.largest;
    }
    if (found.index < 0) {
        return {};
    }
    return _selection.IsEmpty() ? _performers[static_cast<std::size_t>(found.index)]
                                : _selection.GetPerformerAt(found.index);
}

void PerformerListSingleton::RefreshLargestStep() {
    if (IsPlaying() || !PlsSets()->HasSetList()) {
        return;
    }
    DrillSetQueries* sets = PlsSets();
    if (sets->GetNumberOfSets() < 1) {
        return;
    }
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    if (set <= 1 && subset <= 0) {
        return;
    }
    float largest = 0.0f;
    if (!FindLongestStep(set, subset, &largest)) {
        return;
    }
    // The text depends on the step and on the wording asked for, nothing else.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &largest, sizeof bits);
    const std::uint64_t key = std::uint64_t(bits) << 1 | (GlobalSettings::Instance()->IsColloquialStepSize() ? 1 : 0);
    auto kept = _largestStepTexts.find(key);
    if (kept == _largestStepTexts.end()) {
        if (_largestStepTexts.size() >= kPlsKeptStepTexts) {
            _largestStepTexts.clear();
        }
        kept = _largestStepTexts.emplace(key, std::string(GetStepSizeText(largest).utf8_str())).first;
    }
    sets->SetLargestStepText(kept->second);
}

VECTOR4 PerformerListSingleton::GetStepColour(float step) {
    if (step >= 0.25f) {
        const float t = (std::min(step, 0.375f) - 0.25f) / 0.125f;
        return VECTOR4(1.0f, 1.0f - t, 0.3f, 1.0f);
    }
    const float u = step / 0.25f;
    return VECTOR4(0.75f - 0.2f * u, 0.75f - 0.2f * u, 0.6f + 0.4f * u, 1.0f);
}

void PerformerListSingleton::DrawPaths(unsigned int mode, int set, int subset, bool drawPathsTo) {
    const bool pathMode = _drawOptions.toolMode == cdz::kToolModePaths;
    DrillSetQueries* sets = PlsSets();
    std::shared_ptr<Performer> longest;
    // The longest step into the subset drawn in red; its read-out is shown where the position changes.
    if ((set > 1 || subset > 0) && mode != Painter::kSelect) {
        longest = FindLongestStep(set, subset);
    }
    const bool selectedOnly = !_selection.IsEmpty();
    // Every performer with a first set, in list order; its place among them is its pick name.
    // Walked in place each frame: a group of them would cost more than the drawing.
    auto forEachDrawn = [this](auto visit) {
        unsigned int i = 0;
        for (const auto& performer : _performers) {
            if (performer && performer->HasSubset(1, 0)) visit(i++, performer);
        }
    };
    Painter& painter = Painter::Get();
    painter.LoadName(cdz::kPickPathNext);
    if (mode != Painter::kRender && !pathMode) {
        return;
    }
    const DisplaySettings& display = PlsDisplay();
    const VECTOR4 dark(0.2f, 0.2f, 0.2f, 1.0f);
    if (display.IsShowPathsTo() && drawPathsTo) {
        painter.PushName(0);
        forEachDrawn([&](unsigned int i, const std::shared_ptr<Performer>& performer) {
            if (selectedOnly && !performer->IsSelected()) {
                return;
            }
            painter.LoadName(i);
            performer->DrawPathOutOf(set, subset, mode, pathMode, &dark);
        });
        painter.PopName();
    }
    painter.LoadName(cdz::kPickPathPrevious);
    if (display.IsShowPathsFrom()) {
        int ps = set;
        int pu = subset;
        sets->GetPreviousSubset(set, subset, &ps, &pu);
        const int previousStart = sets->GetSubsetStartCount(ps, pu, 0);
        const bool stepColours = display.IsShowPathColours();
        painter.PushName(0);
        forEachDrawn([&](unsigned int i, const std::shared_ptr<Performer>& performer) {
            painter.LoadName(i);
            if (selectedOnly && !performer->IsSelected()) {
                return;
            }
            VECTOR4 colour(0.7f, 0.7f, 0.8f, 1.0f);
            if (stepColours) {
                colour = GetStepColour(performer->GetStepSizeAtCount(ps, previousStart));
            } else if (performer == longest) {
                colour = VECTOR4(0.9f, 0.0f, 0.0f, 1.0f);
            }
            performer->DrawPathInto(set, subset, mode, pathMode, &colour);
        });
        painter.PopName();
    }
}

void PerformerListSingleton::DrawHighlights(unsigned int) {
    Painter& painter = Painter::Get();
    painter.Colour(0.0f, 1.0f, 1.0f);
    for (const auto& performer : _performers) {
        if (performer && performer->GetSelectedEventCount() > 0) {
            const VECTOR3 at = performer->GetPosition();
            painter.PushMatrix();
            painter.Translate(at[0], at[1], at[2]);
            painter.DrawSelectionHighlight();
            painter.PopMatrix();
        }
    }
}

void PerformerListSingleton::DrawSelectionGroup(int) {
    const int n = _selection.GetCount();
    if (n == 0) {
        return;
    }
    const float w = float(n + n / 4 + 1);
    Painter& painter = Painter::Get();
    painter.PushMatrix();
    painter.LoadIdentity();
    painter.LineWidth(4.0f);
    painter.Begin(Painter::Shape::LineStrip);
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        if (!performer) {
            wxLogError("PLS::DrawSelectionGroup Performer at selection %i does not exist", i);
            continue;
        }
        const float b = float(i) / w;
        painter.Colour(1.0f, b, b);
        painter.Vertex(performer->GetPosition());
    }
    painter.End();
    painter.PopMatrix();
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        const float b = float(i) / w;
        const VECTOR3 at = performer->GetPosition();
        painter.PushMatrix();
        painter.Colour(1.0f, b, b);
        painter.Translate(at[0], at[1], at[2]);
        painter.DrawHighlight();
        painter.PopMatrix();
    }
}

void PerformerListSingleton::DrawAllPaths(unsigned int mode) {
    DrillSetQueries* sets = PlsSets();
    if (sets->GetNumberOfSets() < 2 || _performers.empty() || !PlsDisplay().IsShowAllPaths() ||
        mode != Painter::kRender) {
        return;
    }
    // The components above 1 are clamped by the painter: white at half opacity.
    const VECTOR4 colour(40.0f, 40.0f, 40.0f, 0.5f);
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    int set = 1;
    int subset = 0;
    const int total = sets->GetTotalSubsetCount();
    for (int drawn = 0; drawn < total - 1; ++drawn) {
        std::unique_ptr<PerformerGroup> group(CreateAllPerformersGroup(set, subset));
        for (int i = 0; i < group->GetCount(); ++i) {
            std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
            if (PerformerSetData* record = performer ? performer->GetSetData(set) : nullptr) {
                record->GetMotionControl()->SetPathColour(colour);
                record->GetMotionControl()->DrawPaths(mode, false);
            }
        }
        int nextSet = set;
        int nextSubset = subset;
        sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
        if (nextSet == currentSet && nextSubset == currentSubset) {
            break;
        }
        set = nextSet;
        subset = nextSubset;
    }
}

void PerformerListSingleton::DrawLabels(int) {
    if (!PlsDisplay().IsShowLabels()) {
        return;
    }
    int subset = 0;
    const int set = PlsSets()->GetCurrentSet(&subset);
    const VECTOR4 text = GlobalSettings::Instance()->GetLabelColour();
    Painter& painter = Painter::Get();
    painter.DepthTest(false);
    // Every leader line in one primitive, then the names over them: a draw per
    // label costs a software renderer far more than its pixels.
    painter.Colour(1.0f, 1.0f, 1.0f);
    painter.LineWidth(1.0f);
    painter.Begin(Painter::Shape::Lines);
    for (const auto& performer : _performers) {
        if (performer && performer->IsDisplayed()) {
            const VECTOR3 p = performer->GetPosition();
            const VECTOR2 d = performer->GetLabelVector(set, subset) * 0.01f;
            painter.Vertex(p);
            painter.Vertex(p[0] - 0.85f * d[0], p[1] - 0.85f * d[1], 0.0f);
        }
    }
    painter.End();
    painter.Colour(text[0], text[1], text[2], text[3]);
    for (const auto& performer : _performers) {
        if (!performer || !performer->IsDisplayed()) {
            continue;
        }
        const VECTOR3 p = performer->GetPosition();
        const VECTOR2 d = performer->GetLabelVector(set, subset) * 0.01f;
        painter.PushMatrix();
        painter.Translate(p[0] - d[0], p[1] - d[1], 0.0f);
        painter.DrawGLChars(wxString::FromUTF8(performer->GetName()));
        painter.PopMatrix();
    }
    painter.DepthTest(true);
}

void PerformerListSingleton::DrawSelectionSquare(int) {
    Painter& painter = Painter::Get();
    const VECTOR3& a = _selectRectStart;
    const VECTOR3& b = _selectRectEnd;
    painter.LineWidth(3.0f);
    painter.Colour(1.0f, 0.7f, 0.7f);
    painter.LineStipple(true, 5, 0x5555);
    painter.Begin(Painter::Shape::LineLoop);
    painter.Vertex(a[0], a[1], a[2]);
    painter.Vertex(a[0], b[1], 0.0f);
    painter.Vertex(b[0], b[1], b[2]);
    painter.Vertex(b[0], a[1], 0.0f);
    painter.End();
    painter.LineStipple(false);
}

void PerformerListSingleton::DrawPerformersOnPage(wxDC& dc, bool pdf, int set, int subset) {
    DrillSetQueries* sets = PlsSets();
    if (subset == cdz::kCurrentSubset) {
        subset = 0;
    }
    if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet(&subset);
    } else {
        sets->SetCurrentSetAndSubset(set, subset, 0);
    }
    const bool printing = DrillPage::Get().IsPrinting();
    wxPen pen(*wxBLACK, 12, wxPENSTYLE_SOLID);
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
    dc.SetBrush(*wxBLUE_BRUSH);
    wxFont font = _labelFont;
    if (pdf && font.IsOk()) {
        font.SetPointSize(font.GetPointSize() + 8);
    }
    if (font.IsOk()) {
        dc.SetFont(font);
    }
    dc.SetTextForeground(*wxBLACK);
    // Props lie under the performers that stand on them.
    for (const bool props : {true, false}) {
        for (const auto& performer : _performers) {
            if (performer && performer->IsProp() == props && performer->IsDisplayed() &&
                performer->HasSubset(set, subset)) {
                performer->Draw(dc, set, subset, printing, pdf);
            }
        }
    }
}

// ---- Mouse input on the field ----

namespace {
bool PlsCtrlOnly() { return FieldView::Get().GetModifiers() == wxMOD_CONTROL; }
}  // namespace

bool PerformerListSingleton::prv_IsAtSubsetStart(int* set, int* subset) const {
    DrillSetQueries* sets = PlsSets();
    *set = sets->GetCurrentSet(subset);
    return sets->GetCurrentCount() == sets->GetSubsetStartCount(*set, *subset, 0);
}

std::shared_ptr<Performer> PerformerListSingleton::prv_PathPerformerAt(int index) {
    std::unique_ptr<PerformerGroup> all(CreateAllPerformersGroup(1, 0));
    return index >= 0 && index < all->GetCount() ? all->GetPerformerAt(index) : nullptr;
}

void PerformerListSingleton::prv_ClickPath(int set, const std::shared_ptr<Performer>& performer, int toolSet,
                                           int toolSubset, const char* failure) {
    int subset = 0;
    const int currentSet = PlsSets()->GetCurrentSet(&subset);
    PerformerSetData* record = performer->GetSetData(set);
    if (!record) {
        return;
    }
    const std::vector<unsigned int> moveNames(_mouseHits.begin() + 2, _mouseHits.end());
    record->GetMotionControl()->HandlePickClick(static_cast<int>(moveNames.size()), moveNames, _selectRectEnd);
    ToolHandOver& tools = ToolHandOver::Get();
    if (tools.GetCurrentToolId() != cdz::kToolPaths && !tools.SetTool(cdz::kToolPaths)) {
        wxLogWarning(failure);
        return;
    }
    tools.SetPathsPerformer(performer->GetName(), toolSet, toolSubset);
    PerformerGroup changed("tempUAChangeGroup", false, false);
    changed.Add(performer);
    EditRecorder::Get().RecordPathChange(currentSet, subset, &changed);
}

bool PerformerListSingleton::ProcessMouseHits(int count, const int* names) {
    int set = 1;
    int subset = 0;
    if (!prv_IsAtSubsetStart(&set, &subset) || count <= 0 || names == nullptr) {
        return false;
    }
    _mouseHits.assign(names, names + count);
    const int second = count > 1 ? names[1] : -1;
    switch (names[0]) {
        case cdz::kPickPerformer: {
            std::shared_ptr<Performer> performer =
                second >= 0 && second < GetPerformerCount() ? _performers[second] : nullptr;
            if (!performer) {
                break;
            }
            if (PlsCtrlOnly()) {
                SetPickedName("");
                if (performer->IsSelected()) {
                    // Nothing is dragged after a deselecting click.
                    DeselectPerformer(performer->GetName());
                    _mouseHits.clear();
                } else {
                    SelectPerformer(performer->GetName(), false);
                }
                UpdateSelectionBounds(true, true);
            } else if (!performer->IsSelected()) {
                SelectPerformer(performer->GetName(), true);
                UpdateSelectionBounds(true, true);
            }
            break;
        }
        case cdz::kPickRotateWidget:
            DrillListener::ShowReadout(DrillListener::Readout::Scale, _rotateWidget.GetAngleText());
            break;
        case cdz::kPickExpandWidget:
            BeginScale();
            break;
        case cdz::kPickPathNext: {
            if (std::shared_ptr<Performer> performer = prv_PathPerformerAt(second)) {
                prv_ClickPath(set, performer, set, subset,
                              "PLS::ProcessMouseHits:Next_Path - Opening PathMode tool failed.");
            }
            return false;
        }
        case cdz::kPickPathPrevious: {
            const int pathSet = subset == 0 ? set - 1 : set;
            std::shared_ptr<Performer> performer = prv_PathPerformerAt(second);
            if (!performer) {
                wxLogError("PLS::ProcessMouseHits PREV_PATH_TOGGLE performer doesn't exist %i", second);
                return false;
            }
            if (!performer->GetSetData(pathSet)) {
                wxLogError("PLS::ProcessMouseHits PREV_PATH_TOGGLE set data doesn't exist %i", pathSet);
                return false;
            }
            int foundSet = pathSet;
            int foundIndex = subset;
            performer->FindMotionObjectAt(set, subset, &foundSet, &foundIndex);
            prv_ClickPath(pathSet, performer, foundSet, foundIndex,
                          "PLS::ProcessMouseHits:Previous_Path - Opening PathMode tool failed.");
            return false;
        }
        case cdz::kPickPerformerGroup: {
            Groups* current = PlsSets()->GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset);
            Groups* registry = second == 0 ? &_groups : (second == 1 ? current : nullptr);
            const std::vector<Group*> groups = registry ? registry->GetGroupList() : std::vector<Group*>();
            const int index = count > 2 ? names[2] : -1;
            if (index < 0 || index >= static_cast<int>(groups.size())) {
                break;
            }
            SelectGroup(groups[index], !PlsCtrlOnly());
            SetPickedName(wxString::FromUTF8(groups[index]->GetName()));
            _selection.SetFromSet(false);
            UpdateSelectionBounds(true, true);
            break;
        }
        default:
            break;
    }
    RefreshLargestStep();
    return true;
}

void PerformerListSingleton::MouseInput(double x, double y) {
    if (_mouseHits.empty()) {
        wxLogError("PLS::MouseInput selectionNames is empty.");
        return;
    }
    int set = 1;
    int subset = 0;
    if (!prv_IsAtSubsetStart(&set, &subset) || _mouseHits[0] == cdz::kPickPerformerGroup) {
        return;
    }
    DrillSetQueries* sets = PlsSets();
    if (_selection.IsEmpty()) {
        if (ToolHandOver::Get().GetCurrentToolId() != cdz::kToolPaths) {
            return;
        }
    } else {
        AddSubsetForGroup(set, subset, sets->GetCurrentCount(), &_selection);
    }
    const VECTOR3 point(float(x), float(y), 0.0f);
    const int h = _mouseHits.size() > 1 ? _mouseHits[1] : -1;
    switch (_mouseHits[0]) {
        case cdz::kPickRotateWidget:
            RotateWidget(point, h);
            UpdateSelectionBounds(false, h != WidgetRotate::PICK_CENTRE);
            DrillListener::ShowReadout(DrillListener::Readout::Scale, _rotateWidget.GetAngleText());
            break;
        case cdz::kPickExpandWidget:
            ScaleSelection(FieldView::Get().SnapToGrid(point), h);
            MoveSelectionBy(VECTOR3());
            UpdateSelectionBounds(false, true);
            DrillListener::ShowReadout(DrillListener::Readout::Scale, _expandWidget.GetPercentText());
            break;
        case cdz::kPickPerformer: {
            std::shared_ptr<Performer> performer = h >= 0 && h < GetPerformerCount() ? _performers[h] : nullptr;
            if (!performer) {
                wxLogError("PLS::MouseInput::PERFORMER performer %i doesn't exist", h);
                return;
            }
            MoveSelectionBy(FieldView::Get().SnapToGrid(_selectRectEnd) - performer->GetPositionAt(set, subset));
            HighlightFormsNear(point);
            break;
        }
        case cdz::kPickPathNext:
        case cdz::kPickPathPrevious: {
            const int pathSet = _mouseHits[0] == cdz::kPickPathNext || subset != 0 ? set : set - 1;
            if (std::shared_ptr<Performer> performer = prv_PathPerformerAt(h)) {
                const std::vector<unsigned int> moveNames(_mouseHits.begin() + 2, _mouseHits.end());
                performer->MouseInput(pathSet, static_cast<int>(moveNames.size()), moveNames, &point);
                performer->MoveToSubsetStart(set, subset);
            }
            break;
        }
        default:
            break;
    }
    RefreshLargestStep();
}

void PerformerListSingleton::EndMouseInput() {
    int set = 1;
    int subset = 0;
    if (_mouseHits.empty() || !prv_IsAtSubsetStart(&set, &subset)) {
        return;
    }
    if (_mouseHits[0] == cdz::kPickExpandWidget) {
        EndScale();
    }
    _mouseHits.clear();
    RefreshLargestStep();
}

void PerformerListSingleton::HighlightFormsNear(const VECTOR3& point) {
    PerformerFormLinks::Get().HighlightFormsNear(point, _selection.GetCount());
}

void PerformerListSingleton::RotateWidget(const VECTOR3& point, int handle) {
    int subset = 0;
    const int set = PlsSets()->GetCurrentSet(&subset);
    if (handle == WidgetRotate::PICK_CENTRE) {
        const VECTOR3 snapped = FieldView::Get().SnapToGrid(point);
        HighlightFormsNear(snapped);
        if (!PlsCtrlOnly()) {
            const VECTOR2 centre = _rotateWidget.GetCentre();
            MoveSelectionBy(VECTOR3(snapped[0] - centre[0], snapped[1] - centre[1], 0.0f));
        }
        _rotateWidget.Drag(snapped, handle, nullptr);
        return;
    }
    std::vector<std::shared_ptr<Performer>> members;
    std::vector<VECTOR3> positions;
    for (int i = 0; i < _selection.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        if (!performer) {
            wxLogWarning("PLS::RotateWidget performer doesn't exist: %i", i);
            continue;
        }
        members.push_back(performer);
        positions.push_back(performer->GetPositionAt(set, subset));
    }
    MoveSelectionBy(VECTOR3());
    std::vector<VECTOR3*> targets;
    for (VECTOR3& p : positions) {
        targets.push_back(&p);
    }
    _rotateWidget.Drag(point, handle, &targets);
    for (size_t i = 0; i < members.size(); ++i) {
        members[i]->SetFieldPosition(positions[i], set, subset);
        members[i]->MoveToSubsetStart(set, subset);
    }
}

void PerformerListSingleton::BeginScale() {
    int subset = 0;
    const int set = PlsSets()->GetCurrentSet(&subset);
    _expandWidget.SaveStart();
    _expandTargets.clear();
    for (int i = 0; i < _selection.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        _expandTargets.push_back(performer ? performer->GetPositionAt(set, subset) : VECTOR3());
    }
    DrillListener::ShowReadout(DrillListener::Readout::Scale, "x: 100%  y: 100%");
}

void PerformerListSingleton::ScaleSelection(const VECTOR3& point, int handle) {
    int subset = 0;
    const int set = PlsSets()->GetCurrentSet(&subset);
    // Every step scales the positions of the drag's start, never the previous step's.
    std::vector<VECTOR3> scaled = _expandTargets;
    std::vector<VECTOR3*> targets;
    for (VECTOR3& p : scaled) {
        targets.push_back(&p);
    }
    _expandWidget.Drag(point, handle, &targets, true);
    for (int i = 0; i < _selection.GetCount() && i < static_cast<int>(scaled.size()); ++i) {
        if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
            performer->SetFieldPosition(scaled[i], set, subset);
            performer->MoveToSubsetStart(set, subset);
        }
    }
}

void PerformerListSingleton::EndScale() { _expandTargets.clear(); }

void PerformerListSingleton::MoveSelectionBy(const VECTOR3& offset) {
    if (_selection.IsEmpty()) {
        return;
    }
    int subset = 0;
    const int set = PlsSets()->GetCurrentSet(&subset);
    ReleaseFromBullPen(&_selection, set, subset);
    for (int i = 0; i < _selection.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
            performer->OffsetPosition(offset, set, subset);
        }
    }
    _rotateWidget.MoveBy(offset);
    _expandWidget.MoveBy(offset);
    _slantWidget.MoveBy(offset);
    PerformerFormLinks::Get().TidyBullPen();
}

void PerformerListSingleton::MouseOver(int count, const int* names) {
    _hoverGroups.assign(names, names + count);
    _selectedGroup[0] = _selectedGroup[1] = -1;
    if (count <= 0) {
        return;
    }
    if (names[0] == cdz::kPickPerformer && count > 1 && names[1] >= 0 && names[1] < GetPerformerCount()) {
        const std::shared_ptr<Performer>& performer = _performers[names[1]];
        FieldView& view = FieldView::Get();
        if ((view.GetModifiers() & wxMOD_SHIFT) != 0 && view.IsLeftButtonDown()) {
            // Sweeping over performers with Shift and the left button paints a selection.
            if (!performer->IsSelected()) {
                SelectPerformer(performer->GetName(), false);
            }
            UpdateSelectionBounds(true, true);
            return;
        }
        ModifierKeySettings::Instance()->SetCurrentContext("Performer", wxString::FromUTF8(performer->GetName()));
    } else if (names[0] == cdz::kPickPerformerGroup) {
        if (ToolHandOver::Get().GetToolMode() == cdz::kToolModeGroupPicking) {
            ToolHandOver::Get().SetOverGroup(true);
        } else if (count > 2) {
            _selectedGroup[0] = static_cast<short>(names[1]);
            _selectedGroup[1] = static_cast<short>(names[2]);
        }
    }
}

void PerformerListSingleton::ClearHoverGroups() {
    _hoverGroups.clear();
    _selectedGroup[0] = _selectedGroup[1] = -1;
    if (ToolHandOver::Get().GetToolMode() == cdz::kToolModeGroupPicking) {
        ToolHandOver::Get().SetOverGroup(false);
    }
}

// ---- Files ----

namespace {
bool ModelThenFolder(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) {
    return std::tie(a.second, a.first) < std::tie(b.second, b.first);
}
}  // namespace

std::shared_ptr<PerformerListSingleton::UsedUniforms> PerformerListSingleton::FindAllUsedUniforms() const {
    auto used = std::make_shared<UsedUniforms>(&ModelThenFolder);
    PerformerModels& models = PerformerModels::Get();
    DrillSetQueries* sets = PlsSets();
    for (int k = 0; k < static_cast<int>(_performers.size()); ++k) {
        const Performer& performer = *_performers[k];
        const wxString model = performer.GetModelName();
        const std::string modelText(model.utf8_str());
        wxLogDebug("PLS::FindAllUsedUniforms k=%i, modelType=%s, uniName=%s", k, model, performer.GetUniform());
        auto insert = [&](const wxString& uniform) {
            const wxString folder = models.GetUniformFolder(model, uniform);
            if (!folder.empty()) {
                used->emplace(std::string(folder.utf8_str()), modelText);
            }
        };
        insert(performer.GetUniform());
        for (int s = 1; s <= sets->GetNumberOfSets() && s <= performer.GetSetDataCount(); ++s) {
            const CountControl* control = performer.GetSetData(s)->GetMotionControl()->GetCountControl();
            const int counts = std::min(sets->GetCountsForSet(s), static_cast<int>(std::numeric_limits<short>::max()));
            if (counts <= 0) {
                continue;
            }
            // The entries the set's counts find: the one in force at count 0, then
            // each one up to the last count (no need to ask count by count).
            const CountControl::CountObjects& entries = control->GetCountObjects();
            auto entry = entries.upper_bound(0);
            if (entry != entries.begin()) {
                --entry;
            }
            for (; entry != entries.end() && entry->first < counts; ++entry) {
                const CountEvent* event =
                    entry->second != nullptr ? entry->second->GetCountEvent(cdz::kEventUniformChange) : nullptr;
                if (event != nullptr) {
                    insert(wxString::FromUTF8(static_cast<const CEUniformChange*>(event)->uniform.Get()));
                }
            }
        }
    }
    return used;
}

namespace {
std::set<wxString> UsedEquipmentTextures(const std::vector<std::shared_ptr<Performer>>& performers, const wxString& model,
                                         int kind) {
    std::set<wxString> names;
    DrillSetQueries* sets = PlsSets();
    for (const auto& performer : performers) {
        if (performer->GetModelName() != model) {
            continue;
        }
        for (int s = 1; s <= sets->GetNumberOfSets() && s <= performer->GetSetDataCount(); ++s) {
            const CountControl* control = performer->GetSetData(s)->GetMotionControl()->GetCountControl();
            for (int c = 0; c < sets->GetCountsForSet(s); ++c) {
                const auto* event =
                    static_cast<const CEEquipmentTexture*>(control->GetCountEventAt(c, cdz::kEventEquipmentTexture));
                if (event != nullptr && event->eqType == kind && !event->name.empty()) {
                    names.insert(event->name.Get());
                }
            }
        }
    }
    return names;
}
}  // namespace

std::set<wxString> PerformerListSingleton::GetUsedFlagNames() const {
    return UsedEquipmentTextures(_performers, PerformerModels::kFemaleModelName, CEEquipmentTexture::TYPE_FLAG);
}

std::set<wxString> PerformerListSingleton::GetUsedDrumSetNames() const {
    return UsedEquipmentTextures(_performers, PerformerModels::kMaleModelName, CEEquipmentTexture::TYPE_DRUMSET);
}

void PerformerListSingleton::SaveUniforms(cdz::files::TextOArchive& ar) const {
    wxLogStatus("PLS::SaveUniforms");
    std::shared_ptr<UsedUniforms> used = FindAllUsedUniforms();
    const int size = static_cast<int>(used->size());
    wxLogStatus("PLS::SaveUniforms uniformSetSize=%i", size);
    GetDebugTextStream() << "uniformSet.size(): " << size << "\n";
    ar << size;
    for (const auto& [folder, model] : *used) {
        wxLogStatus("PLS::SaveUniforms ModelType=%s, modelFilename=%s", wxString::FromUTF8(model),
                    wxString::FromUTF8(folder));
        ar << model << folder;
    }
}

void PerformerListSingleton::LoadUniforms(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    wxLogStatus("PLS::LoadUniforms");
    int size = 0;
    ar >> size;
    wxLogInfo("PLS::LoadUniforms uniformSetsize:%i ", size);
    PerformerModels& models = PerformerModels::Get();
    for (int i = 0; i < size; ++i) {
        wxLogStatus("PLS::LoadUniforms %d", i);
        std::string model(PerformerModels::kMaleModelName.utf8_str());
        if (version >= 3) {
            ar >> model;
        }
        std::string folder;
        ar >> folder;
        const wxString modelName = wxString::FromUTF8(model);
        const wxString folderName = wxString::FromUTF8(folder);
        wxLogStatus("PLS::LoadUniforms ModelType=%s, uniformFilename=%s", modelName, folderName);
        switch (models.LoadUniformByDirectory(modelName, folderName)) {
            case PerformerModels::UniformLoad::NoGroup:
                wxLogError("PLS::LoadUniforms: modelGroup %s does not exist.", modelName);
                break;
            case PerformerModels::UniformLoad::Failed:
                wxLogWarning("PLS::LoadUniforms The Uniform \"%s\" Failed to load", folderName);
                break;
            case PerformerModels::UniformLoad::Loaded:
                break;
        }
    }
}

void PerformerListSingleton::WriteToArchive(cdz::files::TextOArchive& ar) const { ar << *this; }

namespace {

// The performers of the drill being replaced while a new one is read (null otherwise).
std::vector<std::shared_ptr<Performer>>* gRetiringPerformers = nullptr;

struct RetiringPerformersScope {
    explicit RetiringPerformersScope(std::vector<std::shared_ptr<Performer>>* performers) {
        gRetiringPerformers = performers;
    }
    ~RetiringPerformersScope() { gRetiringPerformers = nullptr; }
};

}  // namespace

void PerformerListSingleton::ReadFromArchive(cdz::files::CheckedTextIArchive& ar) {
    // The drill going out is let go one performer for each performer read: the
    // new record then takes the small blocks the old one freed, where freeing the
    // whole drill first would leave the allocator hundreds of thousands of them to
    // sort at the read's first large block.
    std::vector<std::shared_ptr<Performer>> retiring;
    retiring.swap(_performers);
    Reset();
    const RetiringPerformersScope scope(&retiring);
    ar >> *this;
}

void PerformerListSingleton::save(cdz::files::TextOArchive& ar, unsigned int version) const {
    wxLogStatus("PLS::save");
    const int count = static_cast<int>(_performers.size());
    ar << count;
    for (const auto& performer : _performers) {
        const Performer* record = performer.get();
        ar << record;
    }
    const std::vector<Group*> groups = _groups.GetGroupList();
    const int groupCount = static_cast<int>(groups.size());
    ar << groupCount;
    for (int i = 0; i < groupCount; ++i) {
        if (groups[i] == nullptr) {
            wxLogDebug("PLS::save: My Group doesn't exist i=%d", i);
            const PerformerGroup empty("", false, false);
            const int none = 0;
            ar << empty << none;
            continue;
        }
        PerformerGroup copy("", false, false);
        copy.CopyFrom(*groups[i]);
        ar << static_cast<const PerformerGroup&>(copy);
        // The copy took the group's tracking with its settings: freed while tracking, it
        // would strike the group from its members' own group names.
        copy.SetTrackMembership(false);
        const int members = groups[i]->GetCount();
        ar << members;
        for (int m = 0; m < members; ++m) {
            std::shared_ptr<GroupableObject> member = groups[i]->GetObjectAt(m);
            const std::string name = member ? member->GetName() : std::string();
            ar << name;
        }
    }
    SaveUniforms(ar);
    ar << _drawPerformers << _showProps << _showEquipment << _lastPerformerNumber;
    if (version >= 7) {
        ar << _labelFont;
    }
    wxLogStatus("PLS::save End");
}

void PerformerListSingleton::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    wxLogStatus("PLS::load");
    if (version >= 5) {
        int count = 0;
        ar >> count;
        wxLogDebug("performerListSize: %d", count);
        cdz::files::CheckLimit(count, 0, cdz::files::ArchiveLimits::kMostPerformers, "performers");
        // A damaged count must not reserve the memory before the records prove it.
        _performers.reserve(std::min(count, 4096));
        std::set<int> numbers;
        std::vector<std::shared_ptr<Performer>> renamed;
        for (int i = 0; i < count; ++i) {
            Performer* record = cdz::files::LoadPointer<Performer>(ar);
            if (record == nullptr) {
                throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                        "null performer");
            }
            std::shared_ptr<Performer> performer(record);
            if (gRetiringPerformers != nullptr && !gRetiringPerformers->empty()) {
                gRetiringPerformers->pop_back();
            }
            const int number = std::atoi(performer->GetName().c_str());
            if (number == 0) {
                wxLogError("PLS::Load unable to convert performer name \"%s\" to int",
                           wxString::FromUTF8(performer->GetName()));
                renamed.push_back(performer);
            } else if (numbers.insert(number).second) {
                wxLogDebug("Performer: %s", wxString::FromUTF8(performer->GetName()));
                _performers.push_back(performer);
            } else {
                wxLogDebug("Found Duplicate Performer: %s, %s", wxString::FromUTF8(performer->GetTag()),
                           wxString::FromUTF8(performer->GetName()));
                renamed.push_back(performer);
            }
        }
        // Performers without a number of their own (or with a taken one) follow the highest;
        // in a file with no numbered performer at all they are numbered from 1, never dropped.
        _lastPerformerNumber = numbers.empty() ? 0 : *numbers.rbegin();
        for (const auto& performer : renamed) {
            ++_lastPerformerNumber;
            performer->SetName(std::to_string(_lastPerformerNumber));
            _performers.push_back(performer);
        }
        ResetPerformerHashMap();

        int groupCount = 0;
        ar >> groupCount;
        cdz::files::CheckLimit(groupCount, 0, cdz::files::ArchiveLimits::kMostGroups, "groups of performers");
        for (int g = 0; g < groupCount; ++g) {
            auto group = std::make_unique<PerformerGroup>("", true, false);
            if (version >= 6) {
                ar >> *group;
            } else {
                GroupData data;
                ar >> data;
                group->CopySettingsFrom(data);
            }
            int members = 0;
            ar >> members;
            cdz::files::CheckLimit(members, 0, cdz::files::ArchiveLimits::kMostPerformers, "members of a group");
            std::vector<std::string> names;
            for (int m = 0; m < members; ++m) {
                std::string name;
                ar >> name;
                names.push_back(std::move(name));
            }
            if (group->GetName() == "SELECTION") {
                continue;
            }
            const std::string groupName = group->GetName();
            _groups.AddGroup(group.release());
            prv_AddPerformersToGroup(names, groupName);
        }
    }
    LoadUniforms(ar, version);
    if (version == 0) {
        bool ignored = false;
        for (int i = 0; i < 5; ++i) ar >> ignored;
    }
    ar >> _drawPerformers >> _showProps >> _showEquipment;
    if (version >= 2) {
        int ignored = 0;
        ar >> ignored;
    }
    if (version >= 7) {
        ar >> _labelFont;
    }
    UpdateHiddenFlag();
    SetFollowPerformer(false);
    UpdateAllPositions();
}

void PerformerListSingleton::prv_AddPerformersToGroup(const std::vector<std::string>& names,
                                                      const std::string& groupName) {
    for (const std::string& name : names) {
        if (std::shared_ptr<Performer> performer = GetPerformerByName(name)) {
            _groups.AddToPerformerGroup(performer, groupName);
        }
    }
}

void PerformerListSingleton::EmitJson(JsonValue& root) const {
    if (_performers.empty()) {
        wxLogMessage("PerformerListSingleton::EmitJson: No performers to emit.");
        return;
    }
    JsonValue performers = JsonValue::array();
    JsonValue positions = JsonValue::array();
    for (const auto& performer : _performers) {
        performer->EmitMetadataJson(performers);
        performer->EmitJson(positions);
    }
    root["performers"] = performers;
    root["positionData"] = positions;
}

void PerformerListSingleton::EmitEnsembleJson(JsonValue& root) const {
    if (_performers.empty()) {
        wxLogMessage("PerformerListSingleton::EmitEnsembleJson: No performers to emit.");
        return;
    }
    JsonValue performers = JsonValue::array();
    for (const auto& performer : _performers) {
        performer->EmitMetadataJson(performers);
    }
    root["performers"] = performers;
}

void PerformerListSingleton::ConvertJson(const JsonValue& root) {
    Reset();
    if (!_performers.empty()) {
        wxLogMessage("PerformerListSingleton::ConvertJson: Should only be populating an empty list.");
        return;
    }
    if (!root.is_object() || !root.contains("performers") || !root["performers"].is_array()) {
        return;
    }
    const JsonValue& performers = root["performers"];
    const JsonValue none;
    const JsonValue& positions =
        root.contains("positionData") && root["positionData"].is_array() ? root["positionData"] : none;
    for (size_t i = 0; i < performers.size(); ++i) {
        auto performer = std::make_shared<Performer>();
        performer->ConvertJson(performers[i], i < positions.size() ? positions[i] : none);
        _performers.push_back(performer);
    }
    ResetPerformerHashMap();
    _lastPerformerNumber = 0;
    for (const auto& performer : _performers) {
        _lastPerformerNumber = std::max(_lastPerformerNumber, std::atoi(performer->GetName().c_str()));
    }
}
