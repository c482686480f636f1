#include "documents/TimelineRecord.h"

#include "foundation/Misc.h"

#include <boost/serialization/vector.hpp>

void TimelineRecord::SaveMusic(cdz::files::TextOArchive& ar) const {
    ar << hasMusic;
    if (hasMusic) {
        ar << musicPath;
    }
    ar << showLength << musicStart;
}

void TimelineRecord::LoadMusic(cdz::files::CheckedTextIArchive& ar) {
    ar >> hasMusic;
    musicPath.clear();
    if (hasMusic) {
        ar >> musicPath;
        cdz::misc::FixPathSeparators(musicPath);
    }
    ar >> showLength >> musicStart;
}

void TimelineRecord::save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    ar << useMusicTempo << countPositions << setTimes;
    SaveMusic(ar);
}

void TimelineRecord::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    ar >> useMusicTempo >> countPositions >> setTimes;
    if (version >= 1) {
        LoadMusic(ar);
    }
}
