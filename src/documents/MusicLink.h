#pragma once

#include <wx/string.h>

class TimelineRecord;

// The music file a drill's music link leads to: the linked file, or, when that is
// gone, the file of its name in the documents' Music folder; empty when neither exists.
wxString FindLinkedMusic(const TimelineRecord& timeline);
