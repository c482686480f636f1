/*
 * Carries the performer list to and from a text archive and JSON, and works out which uniforms,
 * flags and drum sets a drill uses. ReadFromArchive sets the old performers aside and starts the
 * archive read, which ends up in load; load has to take the fields in the order save wrote them,
 * with version telling which ones are there. Performers come first, then their numbering and the
 * lookup by name, and only then the groups, because group members are stored as names. ConvertJson
 * rebuilds the same list, lookup and highest number from JSON.
 */
#include "performers/PerformerListSingleton.h"

#include "archive/ArchiveLimits.h"
#include "archive/LoadPointer.h"
#include "foundation/DebugTextStream.h"
#include "foundation/Ids.h"
#include "foundation/PerformerModels.h"
#include "foundation/RecordHeap.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountEvent.h"
#include "performers/DrillSetQueries.h"
#include "performers/GroupData.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "props/PropBase.h"

#include <boost/serialization/string.hpp>
#include <wx/log.h>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {
// The pairs hold the folder first and the model second, so comparing second before first sorts by
// model and then by folder. Two pairs count as equal only if both parts match, so one folder used
// by two models is kept twice.
bool ModelThenFolder(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) {
    return std::tie(a.second, a.first) < std::tie(b.second, b.first);
}
}  // namespace

// Collects (folder, model) pairs from two sources for each performer: the uniform he starts with
// and each uniform change in his sets. The set drops repeats, so a hundred performers in one
// uniform give one entry.
std::shared_ptr<PerformerListSingleton::UsedUniforms> PerformerListSingleton::FindAllUsedUniforms() const {
    auto used = std::make_shared<UsedUniforms>(&ModelThenFolder);
    PerformerModels& models = PerformerModels::Get();
    DrillSetQueries* sets = PerformerSets();
    for (int k = 0; k < static_cast<int>(_performers.size()); ++k) {
        const Performer& performer = *_performers[k];
        const wxString model = performer.GetModelName();
        const std::string modelText(model.utf8_str());
        wxLogDebug("PLS::FindAllUsedUniforms k=%i, modelType=%s, uniName=%s", k, model, performer.GetUniform());
        // Looks the folder up under this performer's model. A uniform without a folder is left
        // out, so it never reaches the table that SaveUniforms writes.
        auto insert = [&](const wxString& uniform) {
            const wxString folder = models.GetUniformFolder(model, uniform);
            if (!folder.empty()) {
                used->emplace(std::string(folder.utf8_str()), modelText);
            }
        };
        insert(performer.GetUniform());
        // Sets count from 1, and the loop stops at the smaller of the drill's number of sets and
        // the performer's own, so GetSetData is asked only for sets that both have.
        for (int s = 1; s <= sets->GetNumberOfSets() && s <= performer.GetSetDataCount(); ++s) {
            const CountControl* control = performer.GetSetData(s)->GetMotionControl()->GetCountControl();
            const int counts = std::min(sets->GetCountsForSet(s), static_cast<int>(std::numeric_limits<short>::max()));
            if (counts <= 0) {
                continue;
            }
            // The entries the set's counts find: the one in force at count 0, then
            // each one up to the last count (no need to ask count by count).
            const CountControl::CountObjects& entries = control->GetCountObjects();
            // upper_bound(0) finds the first entry after count 0, and one step back gives the
            // entry in force at 0. With entries at 0, 8 and 16 and 16 counts, the loop visits 0
            // and 8 and stops at 16, since 16 < 16 fails. If the first entry lies after 0 there is
            // nothing to step back to, and the walk starts with that entry.
            auto entry = entries.upper_bound(0);
            if (entry != entries.begin()) {
                --entry;
            }
            for (; entry != entries.end() && entry->first < counts; ++entry) {
                const CountEvent* event =
                    entry->second != nullptr ? entry->second->GetCountEvent(cdz::kEventUniformChange) : nullptr;
                // The cast relies on GetCountEvent having been asked for the uniform change kind.
                // An entry without a count object, or without such an event, adds nothing.
                if (event != nullptr) {
                    insert(wxString::FromUTF8(static_cast<const CEUniformChange*>(event)->uniform.Get()));
                }
            }
        }
    }
    return used;
}

namespace {
// Asks every count of every set for the equipment event there and gathers the names. An event met
// again on later counts or on other performers adds no second name, as the result is a set.
std::set<wxString> UsedEquipmentTextures(const std::vector<std::shared_ptr<Performer>>& performers, const wxString& model,
                                         int kind) {
    std::set<wxString> names;
    DrillSetQueries* sets = PerformerSets();
    for (const auto& performer : performers) {
        if (performer->GetModelName() != model) {
            continue;
        }
        for (int s = 1; s <= sets->GetNumberOfSets() && s <= performer->GetSetDataCount(); ++s) {
            const CountControl* control = performer->GetSetData(s)->GetMotionControl()->GetCountControl();
            for (int c = 0; c < sets->GetCountsForSet(s); ++c) {
                const auto* event =
                    static_cast<const CEEquipmentTexture*>(control->GetCountEventAt(c, cdz::kEventEquipmentTexture));
                // Flags and drum sets share one kind of event, so eqType has to separate them.
                // Events with an empty name are passed over.
                if (event != nullptr && event->eqType == kind && !event->name.empty()) {
                    names.insert(event->name.Get());
                }
            }
        }
    }
    return names;
}
}  // namespace

// Only performers of the female model are searched here and only those of the male model for drum
// sets, so such an event on a performer of the other model is not counted.
std::set<wxString> PerformerListSingleton::GetUsedFlagNames() const {
    return UsedEquipmentTextures(_performers, PerformerModels::kFemaleModelName, CEEquipmentTexture::TYPE_FLAG);
}

std::set<wxString> PerformerListSingleton::GetUsedDrumSetNames() const {
    return UsedEquipmentTextures(_performers, PerformerModels::kMaleModelName, CEEquipmentTexture::TYPE_DRUMSET);
}

// Writes the number of pairs and then each pair with the model before the folder, the reverse of
// how the pair holds them. LoadUniforms reads in that same order, so the two must change together.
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

// Reads the table of SaveUniforms and loads each uniform by its folder. A uniform that fails is
// only logged; both of its strings have been read by then, so the next entry still starts at the
// right place in the archive.
void PerformerListSingleton::LoadUniforms(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    wxLogStatus("PLS::LoadUniforms");
    int size = 0;
    ar >> size;
    wxLogInfo("PLS::LoadUniforms uniformSetsize:%i ", size);
    PerformerModels& models = PerformerModels::Get();
    for (int i = 0; i < size; ++i) {
        wxLogStatus("PLS::LoadUniforms %d", i);
        // Before version 3 the table held folders only, so the male model stands for each of those
        // entries. It is set afresh on every pass.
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

// Clears the global pointer on every way out of the read, an exception included, so that a later
// load never sees a vector that is gone.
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
    // Swapped out ahead of Reset, so the old performers live on in retiring while the rest of the
    // list is reset, and _performers starts empty for load.
    retiring.swap(_performers);
    Reset();
    // load has a fixed signature, so the old performers reach it through the global pointer. The
    // scope is declared after retiring and therefore ends before it. If the old drill had 100
    // performers and the new one has 60, load drops 60 and the other 40 go when this method
    // returns.
    const RetiringPerformersScope scope(&retiring);
    ar >> *this;
}

void PerformerListSingleton::save(cdz::files::TextOArchive& ar, unsigned int version) const {
    wxLogStatus("PLS::save");
    const int count = static_cast<int>(_performers.size());
    ar << count;
    for (const auto& performer : _performers) {
        // Written through a pointer because load takes each record back with LoadPointer.
        const Performer* record = performer.get();
        ar << record;
    }
    const std::vector<Group*> groups = _groups.GetGroupList();
    const int groupCount = static_cast<int>(groups.size());
    ar << groupCount;
    for (int i = 0; i < groupCount; ++i) {
        // A missing group still gets an empty record and a member count of 0, so the number of
        // records matches the groupCount already written.
        if (groups[i] == nullptr) {
            wxLogDebug("PLS::save: My Group doesn't exist i=%d", i);
            const PerformerGroup empty("", false, false);
            const int none = 0;
            ar << empty << none;
            continue;
        }
        // The list hands out Group pointers while load reads PerformerGroup records, so the
        // settings go through a PerformerGroup copy. The members are taken from the original group
        // below.
        PerformerGroup copy("", false, false);
        copy.CopyFrom(*groups[i]);
        ar << static_cast<const PerformerGroup&>(copy);
        // The copy took the group's tracking with its settings: freed while tracking, it
        // would strike the group from its members' own group names.
        copy.SetTrackMembership(false);
        const int members = groups[i]->GetCount();
        ar << members;
        for (int m = 0; m < members; ++m) {
            // A member that is gone is written as an empty name, which keeps the number of names
            // equal to the count before them.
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

// Each version check must mirror what was written at that version: below 5 no performers or groups
// are read here, version 5 holds group settings as GroupData, and from 6 on they are
// PerformerGroup records. The flags, positions and follow state are brought up to date at the end,
// when everything they could draw on has been read.
void PerformerListSingleton::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    wxLogStatus("PLS::load");
    if (version >= 5) {
        int count = 0;
        ar >> count;
        wxLogDebug("performerListSize: %d", count);
        cdz::files::CheckLimit(count, 0, cdz::files::ArchiveLimits::kMostPerformers, "performers");
        // A damaged count must not reserve the memory before the records prove it.
        _performers.reserve(std::min(count, 4096));
        // Holds the numbers already taken. It is ordered, so its last element is the highest
        // number.
        std::set<int> numbers;
        std::vector<std::shared_ptr<Performer>> renamed;
        // In the order read: they take their bodies afterwards, here, in that order.
        std::vector<std::shared_ptr<Performer>> read;
        const auto readPerformers = [&] {
            // Lives only as long as the reading loop, so it has ended before TakeBodyAfterRead is
            // called below.
            const Performer::BodiesAfterRead bodies;
            for (int i = 0; i < count; ++i) {
                Performer* record = cdz::files::LoadPointer<Performer>(ar);
                if (record == nullptr) {
                    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                            "null performer");
                }
                // Takes ownership at once, so the record is freed if a later one makes the read
                // throw.
                std::shared_ptr<Performer> performer(record);
                read.push_back(performer);
                // One old performer is released for each new one read, from the back, until none
                // are left.
                if (gRetiringPerformers != nullptr && !gRetiringPerformers->empty()) {
                    gRetiringPerformers->pop_back();
                }
                // atoi gives 0 for a name that does not begin with a number, and also for "0", so
                // both are renamed. It reads only the leading digits, so "12a" counts as 12 and
                // clashes with "12".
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
        };
        // The performers' records are nearly every block of a drill: they are made where the
        // read lays the drill out, unless the drill going out is let go on the way.
        if (gRetiringPerformers == nullptr || gRetiringPerformers->empty()) {
            cdz::misc::RecordHeap::Run(readPerformers);
        } else {
            readPerformers();
        }
        // Goes over read and not _performers, which does not yet hold the performers waiting to be
        // renamed.
        for (const auto& performer : read) {
            performer->TakeBodyAfterRead();
        }
        // Performers without a number of their own (or with a taken one) follow the highest;
        // in a file with no numbered performer at all they are numbered from 1, never dropped.
        _lastPerformerNumber = numbers.empty() ? 0 : *numbers.rbegin();
        // Names read as 3, x, 3, 7 leave 3 and 7 as they are. The highest is 7, so x becomes 8 and
        // the second 3 becomes 9, and both now stand behind the others in the list.
        for (const auto& performer : renamed) {
            ++_lastPerformerNumber;
            performer->SetName(std::to_string(_lastPerformerNumber));
            _performers.push_back(performer);
        }
        // Has to wait until the names are final and must come before the groups, whose members are
        // looked up by name.
        ResetPerformerHashMap();

        int groupCount = 0;
        ar >> groupCount;
        cdz::files::CheckLimit(groupCount, 0, cdz::files::ArchiveLimits::kMostGroups, "groups of performers");
        for (int g = 0; g < groupCount; ++g) {
            // Owned here until AddGroup takes it over, so a group that is skipped, or a read that
            // throws, leaves nothing behind.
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
            // Tested only after all the member names are read, since leaving earlier would make
            // the next group start in the middle of this one.
            if (group->GetName() == "SELECTION") {
                continue;
            }
            // Copied because group is null after release. The group must be registered before its
            // members are added, as they are added by its name.
            const std::string groupName = group->GetName();
            _groups.AddGroup(group.release());
            prv_AddPerformersToGroup(names, groupName);
        }
    }
    LoadUniforms(ar, version);
    // Version 0 has five flags at this place that are no longer kept. They are read and dropped to
    // reach the ones below.
    if (version == 0) {
        bool ignored = false;
        for (int i = 0; i < 5; ++i) ar >> ignored;
    }
    ar >> _drawPerformers >> _showProps >> _showEquipment;
    if (version >= 2) {
        // save puts _lastPerformerNumber here. It is dropped because, from version 5 on, the
        // number has already been worked out from the names.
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

// A name without a performer is passed over, so a group can end up with fewer members than were
// stored, for instance when a member was renamed while loading.
void PerformerListSingleton::prv_AddPerformersToGroup(const std::vector<std::string>& names,
                                                      const std::string& groupName) {
    for (const std::string& name : names) {
        if (std::shared_ptr<Performer> performer = GetPerformerByName(name)) {
            _groups.AddToPerformerGroup(performer, groupName);
        }
    }
}

// Fills both arrays in one loop because ConvertJson matches a performer to his positions by index.
// With no performers, root is left untouched.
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

// Writes the performers without positionData, which ConvertJson accepts.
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

// Replaces the list with what root holds. The reset comes first, so a root without a performers
// array leaves the list as Reset left it.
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
        // Positions may be missing or too short. With 10 performers and 4 position entries, the
        // performers at 4 to 9 are given the empty value.
        performer->ConvertJson(performers[i], i < positions.size() ? positions[i] : none);
        _performers.push_back(performer);
    }
    ResetPerformerHashMap();
    _lastPerformerNumber = 0;
    for (const auto& performer : _performers) {
        // Names that are not numbers give 0 and so cannot raise the maximum. Unlike load, this
        // keeps every name as it came.
        _lastPerformerNumber = std::max(_lastPerformerNumber, std::atoi(performer->GetName().c_str()));
    }
}
