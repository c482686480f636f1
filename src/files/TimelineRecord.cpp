/*
 * Stores a timeline's settings and music in a boost text archive, where save and load must keep
 * the same field order.
 */
#include "files/TimelineRecord.h"

#include "foundation/Misc.h"

#include <boost/serialization/vector.hpp>

void TimelineRecord::SaveMusic(boost::archive::text_oarchive& ar) const {
    ar << hasMusic;
    // The path is written only when the flag before it is true; LoadMusic relies on that.
    if (hasMusic) {
        ar << musicPath;
    }
    ar << showLength << musicStart;
}

void TimelineRecord::LoadMusic(boost::archive::text_iarchive& ar) {
    ar >> hasMusic;
    musicPath.clear();
    if (hasMusic) {
        ar >> musicPath;
        cdz::misc::FixPathSeparators(musicPath);
    }
    ar >> showLength >> musicStart;
}

void TimelineRecord::save(boost::archive::text_oarchive& ar, unsigned int /*version*/) const {
    ar << useMusicTempo << countPositions << setTimes;
    SaveMusic(ar);
}

void TimelineRecord::load(boost::archive::text_iarchive& ar, unsigned int version) {
    ar >> useMusicTempo >> countPositions >> setTimes;
    // Version 0 records end here, so the music fields keep their values.
    if (version >= 1) {
        LoadMusic(ar);
    }
}
