#pragma once

#include <wx/string.h>

namespace cdz::music {

// The playing time of a music file in milliseconds, read from its own headers: exact for
// WAV, from the frame count or the first frame's bit rate for MP3. 0 when unknown. The
// media back end tells the length only once the music has played.
long ReadMusicFileLength(const wxString& path);

}  // namespace cdz::music
