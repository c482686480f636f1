/*
 * Stores one subset as archive text and puts it back by building a new Subset from that text.
 * HandleUndo parses the kept record, writes a record of the live subset, replaces the live one and
 * then keeps the new record for the opposite step. Views and the timeline are refreshed last, once
 * the drill holds the restored subset.
 */
#include "undo/UASubsetChange.h"

#include "archive/ArchiveNumbers.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "forms/Form.h"
#include "foundation/DrillListener.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/log.h>

#include <memory>
#include <sstream>

UASubsetChange::UASubsetChange(Subset* subset, int set, int subsetIndex) : _set(set), _subsetIndex(subsetIndex) {
    if (subset) {
        _record = RecordOf(*subset);
    }
}

UASubsetChange::~UASubsetChange() = default;

std::string UASubsetChange::RecordOf(const Subset& subset) {
    std::ostringstream out;
    // SubsetFrom imbues its stream in the same way, so numbers are read in the format they were
    // written in.
    cdz::files::ArchiveNumbers::Imbue(out);
    {
        // The inner block destroys the archive before the text is taken, so anything it writes on
        // closing is included. The no_header flag must match the one in SubsetFrom.
        cdz::files::TextOArchive archive(out, boost::archive::no_header);
        archive << subset;
    }
    return out.str();
}

std::unique_ptr<Subset> UASubsetChange::SubsetFrom(const std::string& record) {
    auto subset = std::make_unique<Subset>();
    try {
        std::istringstream in(record);
        cdz::files::ArchiveNumbers::Imbue(in);
        cdz::files::CheckedTextIArchive archive(in, boost::archive::no_header);
        archive >> *subset;
    } catch (const std::exception& error) {
        wxLogError("UASubsetChange::SubsetFrom the subset record cannot be read: %s", error.what());
        return nullptr;
    }
    return subset;
}

void UASubsetChange::HandleUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // The record is empty when the constructor was given a null subset.
    if (_record.empty() || !sets->SubsetExists(_set, _subsetIndex)) {
        wxLogError("UASubsetChange::HandleUndo subset %i of set %i does not exist", _subsetIndex, _set);
        return;
    }
    DrillSet* drillSet = sets->GetDrillSetAt(_set);
    // Parsed before anything live is touched: an unreadable record leaves both the drill and this
    // step unchanged.
    std::unique_ptr<Subset> restored = SubsetFrom(_record);
    if (!restored) {
        return;
    }
    Subset* live = drillSet->GetSubset(_subsetIndex);
    // Must be taken before ReplaceSubsetAt puts another subset in this place.
    std::string current = RecordOf(*live);
    // The replaced forms leave the performers' records alone: the restored ones name them.
    for (const auto& form : live->GetForms()) {
        if (form) {
            form->SetReleasePerformers(false);
        }
    }
    drillSet->ReplaceSubsetAt(_subsetIndex, std::move(restored));
    _record = std::move(current);
    DrillListener::Notify([](DrillListener& listener) { listener.OnDrillPageRefresh(); });
    sets->RefreshTimeline();
}
