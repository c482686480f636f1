/*
 * Finds a drill's music file and stores the timeline's record. Each load must extract the fields
 * in the order its save wrote them.
 */
#include "documents/TimelineRecord.h"

#include "documents/MusicLink.h"
#include "foundation/Misc.h"

#include <boost/serialization/vector.hpp>
#include <wx/filefn.h>
#include <wx/filename.h>

wxString FindLinkedMusic(const TimelineRecord& timeline) {
    const wxString& musicPath = timeline.musicPath;
    if (!timeline.hasMusic || musicPath.empty()) {
        return wxString();
    }
    if (wxFileExists(musicPath)) {
        return musicPath;
    }
    // A drill brought from another machine names the music where it was there.
    const wxString inMusic = cdz::misc::GetMusicDir(true) + wxFileName(musicPath).GetFullName();
    return wxFileExists(inMusic) ? inMusic : wxString();
}

void TimelineRecord::SaveMusic(cdz::files::TextOArchive& ar) const {
    ar << hasMusic;
    if (hasMusic) {
        ar << musicPath;
    }
    ar << showLength << musicStart;
}

void TimelineRecord::LoadMusic(cdz::files::CheckedTextIArchive& ar) {
    ar >> hasMusic;
    // The path is stored only when hasMusic is true; without this an earlier path would survive.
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
    // Version 0 records end after setTimes, so the music fields are left untouched here.
    if (version >= 1) {
        LoadMusic(ar);
    }
}
