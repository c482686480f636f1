#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/wxStringBoostSerialization.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <vector>

// What a drill file keeps of the timeline: the set times taken from the music,
// the count positions and the music link. The timeline panel reads it after a
// load and fills it before a save; the document writes it as the timeline's record.
class TimelineRecord {
public:
    void Reset() { *this = TimelineRecord(); }

    bool useMusicTempo = false;
    std::vector<long> countPositions;
    // The music time of set n at index n-1, in milliseconds.
    std::vector<long> setTimes;
    bool hasMusic = false;
    wxString musicPath;
    int showLength = 0;
    int musicStart = 0;

    bool operator==(const TimelineRecord& other) const = default;

    // The music part: written inside the record, and after it in the oldest files.
    void SaveMusic(cdz::files::TextOArchive& ar) const;
    void LoadMusic(cdz::files::CheckedTextIArchive& ar);

    void save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

BOOST_CLASS_VERSION(TimelineRecord, 1)
BOOST_CLASS_TRACKING(TimelineRecord, boost::serialization::track_never)
