#include "timeline/DrillMediaCtrl.h"

#include "archive/RegularFile.h"
#include "foundation/Clock.h"
#include "foundation/Ids.h"
#include "performers/PerformerListSingleton.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
DrillMediaCtrl* gDrillMediaCtrlInstance = nullptr;

// The media back end accepts any file whose first bytes look like audio and reports it
// loaded; whether the rest can be played shows only when it plays. The structure of the
// file is checked here instead: what a header announces must be in the file, and the
// data after it must be of the kind the header names.

uint32_t Little32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Little16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Reads up to size bytes at offset; the count read.
size_t ReadAt(wxFile& file, wxFileOffset offset, unsigned char* into, size_t size) {
    if (file.Seek(offset) == wxInvalidOffset) {
        return 0;
    }
    const ssize_t got = file.Read(into, size);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

// A WAV file: a format chunk that names a sound, and a data chunk that is all in the file.
wxString CheckWav(wxFile& file, wxFileOffset length) {
    unsigned char head[12];
    if (ReadAt(file, 0, head, sizeof head) != sizeof head) {
        return _("The WAV file is cut short.");
    }
    // A RIFF file of an odd length may lack its last pad byte.
    if (static_cast<wxFileOffset>(Little32(head + 4)) + 8 > length + 1) {
        return wxString::Format(_("The WAV file announces %u bytes but holds %lld: it is damaged or cut short."),
                                Little32(head + 4) + 8u, static_cast<long long>(length));
    }
    bool format = false;
    wxFileOffset at = 12;
    while (at + 8 <= length) {
        unsigned char chunk[24];
        const size_t got = ReadAt(file, at, chunk, sizeof chunk);
        if (got < 8) {
            break;
        }
        const uint32_t size = Little32(chunk + 4);
        const wxFileOffset left = length - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || got < 24 || static_cast<wxFileOffset>(size) > left) {
                return _("The WAV file has a damaged format chunk.");
            }
            const uint16_t channels = Little16(chunk + 10);
            const uint32_t rate = Little32(chunk + 12);
            const uint16_t blockAlign = Little16(chunk + 20);
            if (Little16(chunk + 8) == 0 || channels == 0 || rate == 0 || blockAlign == 0) {
                return _("The WAV file does not say what sound it holds.");
            }
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) {
                return _("The WAV file has no format before its sound.");
            }
            if (static_cast<wxFileOffset>(size) > left) {
                return wxString::Format(_("The WAV file announces %u bytes of sound but holds %lld: it is damaged "
                                          "or cut short."),
                                        size, static_cast<long long>(left));
            }
            return wxString();
        }
        at += 8 + static_cast<wxFileOffset>(size) + (size & 1u);
    }
    return _("The WAV file holds no sound.");
}

// The length of the MPEG audio frame whose header is at p; 0 when it is no header.
// The frame's kind goes to kind.
int MpegFrameLength(const unsigned char* p, unsigned* kind) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) {
        return 0;
    }
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return 0;
    }
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2 and 2.5, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2 and 2.5, II and III
    };
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool one = version == 3;
    const int table = one ? 3 - layer : (layer == 3 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex] * 1000;
    const int rate = kRates[version][rateIndex];
    const int padding = (p[2] >> 1) & 1;
    // Version, layer and sampling rate: what every frame of a stream shares.
    *kind = static_cast<unsigned>((p[1] & 0xFE) << 8 | (p[2] & 0x0C));
    if (layer == 3) {
        return (12 * bitrate / rate + padding) * 4;
    }
    return (layer == 1 && !one ? 72 : 144) * bitrate / rate + padding;
}

// MPEG audio (after an ID3 tag, if any): frames that follow one another, each where the
// one before ends, near the start of the data.
wxString CheckMpeg(wxFile& file, wxFileOffset length) {
    wxFileOffset start = 0;
    unsigned char tag[10];
    while (ReadAt(file, start, tag, sizeof tag) == sizeof tag && std::memcmp(tag, "ID3", 3) == 0) {
        const wxFileOffset size =
            (tag[6] & 0x7F) << 21 | (tag[7] & 0x7F) << 14 | (tag[8] & 0x7F) << 7 | (tag[9] & 0x7F);
        start += 10 + size + ((tag[5] & 0x10) != 0 ? 10 : 0);
    }
    // Encoders may pad the tag and start a little later; a decoder looks as far.
    std::vector<unsigned char> data(256 * 1024);
    data.resize(ReadAt(file, start, data.data(), data.size()));
    const size_t searched = std::min<size_t>(data.size(), 64 * 1024);
    const bool wholeFile = start + static_cast<wxFileOffset>(data.size()) >= length;
    constexpr int kFramesInARow = 4;
    for (size_t at = 0; at + 4 <= searched; ++at) {
        unsigned kind = 0;
        size_t frame = at;
        int found = 0;
        while (found < kFramesInARow && frame + 4 <= data.size()) {
            unsigned next = 0;
            const int size = MpegFrameLength(&data[frame], &next);
            if (size < 4 || (found > 0 && next != kind)) {
                break;
            }
            kind = next;
            ++found;
            frame += static_cast<size_t>(size);
        }
        // A short file may hold fewer frames, as long as they end with it.
        if (found == kFramesInARow || (found > 0 && wholeFile && frame == data.size())) {
            return wxString();
        }
    }
    return _("The file holds no MPEG audio that can be played: it is damaged or not music.");
}

// Ogg: a first page that begins a stream of a sound codec the back end knows.
wxString CheckOgg(wxFile& file) {
    unsigned char page[27 + 255 + 8];
    const size_t got = ReadAt(file, 0, page, sizeof page);
    if (got < 28 || page[4] != 0 || (page[5] & 0x02) == 0) {
        return _("The Ogg file is damaged.");
    }
    const size_t packet = 27 + page[26];
    static const char* const kCodecs[] = {"\001vorbis", "OpusHead", "\177FLAC", "Speex   "};
    for (const char* codec : kCodecs) {
        const size_t size = std::strlen(codec);
        if (packet + size <= got && std::memcmp(page + packet, codec, size) == 0) {
            return wxString();
        }
    }
    return _("The Ogg file holds no sound that can be played.");
}

// FLAC: its stream information first, and audio frames after the last metadata block.
wxString CheckFlac(wxFile& file, wxFileOffset length) {
    wxFileOffset at = 4;
    bool first = true;
    for (;;) {
        unsigned char block[4];
        if (ReadAt(file, at, block, sizeof block) != sizeof block) {
            return _("The FLAC file is cut short.");
        }
        const uint32_t size = static_cast<uint32_t>(block[1]) << 16 | static_cast<uint32_t>(block[2]) << 8 | block[3];
        if (first && ((block[0] & 0x7F) != 0 || size != 34)) {
            return _("The FLAC file does not say what sound it holds.");
        }
        first = false;
        at += 4 + size;
        if (at > length) {
            return _("The FLAC file is cut short.");
        }
        if ((block[0] & 0x80) != 0) {
            break;
        }
    }
    unsigned char sync[2];
    if (ReadAt(file, at, sync, sizeof sync) != sizeof sync || sync[0] != 0xFF || (sync[1] & 0xFE) != 0xF8) {
        return _("The FLAC file holds no sound that can be played.");
    }
    return wxString();
}
}  // namespace

DrillMediaCtrl* DrillMediaCtrl::Instance() {
    if (gDrillMediaCtrlInstance == nullptr) {
        gDrillMediaCtrlInstance = new DrillMediaCtrl;
    }
    return gDrillMediaCtrlInstance;
}

bool DrillMediaCtrl::HasInstance() { return gDrillMediaCtrlInstance != nullptr; }

void DrillMediaCtrl::DeleteInstance() {
    DrillMediaCtrl* control = gDrillMediaCtrlInstance;
    gDrillMediaCtrlInstance = nullptr;
    if (control == nullptr) {
        return;
    }
    if (control->_hasWindow) {
        control->Stop();
        control->Destroy();
    } else {
        delete control;
    }
}

DrillMediaCtrl::~DrillMediaCtrl() {
    if (gDrillMediaCtrlInstance == this) {
        gDrillMediaCtrlInstance = nullptr;
    }
}

bool DrillMediaCtrl::CreateWindow(wxWindow* parent) {
    wxLogStatus("DrillFrame::CreateMediaCtrl");
    if (_hasWindow) {
        return true;
    }
    if (!Create(parent, cdz::kMediaCtrlId, wxEmptyString, wxDefaultPosition, wxSize(1, 1), 0, wxMEDIABACKEND_GSTREAMER,
                wxDefaultValidator, "mediaCtrl")) {
        wxLogError("DrillFrame::CreateMediaCtrl Failed to create wxMediaCtrl");
        return false;
    }
    Hide();
    _hasWindow = true;
    Bind(wxEVT_MEDIA_LOADED, &DrillMediaCtrl::prv_OnLoaded, this);
    return true;
}

wxString DrillMediaCtrl::CheckMusicFile(const wxString& path) {
    if (path.empty() || !wxFileName::FileExists(path)) {
        return _("The music file does not exist.");
    }
    // Only a regular file: a device or a pipe under a music file's name would never end.
    wxFile file(cdz::files::RegularFile(std::string(path.fn_str())).Release());
    if (!file.IsOpened()) {
        return _("The music file cannot be read.");
    }
    unsigned char head[12] = {};
    const ssize_t got = file.Read(head, sizeof(head));
    const bool wav = got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    const bool id3 = got >= 3 && std::memcmp(head, "ID3", 3) == 0;
    const bool mpegFrame = got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    const bool ogg = got >= 4 && std::memcmp(head, "OggS", 4) == 0;
    const bool flac = got >= 4 && std::memcmp(head, "fLaC", 4) == 0;
    if (!(wav || id3 || mpegFrame || ogg || flac)) {
        return _("The file is not music (MP3 or WAV).");
    }
    const wxFileOffset length = file.Length();
    if (wav) {
        return CheckWav(file, length);
    }
    if (ogg) {
        return CheckOgg(file);
    }
    if (flac) {
        return CheckFlac(file, length);
    }
    return CheckMpeg(file, length);
}

bool DrillMediaCtrl::Load(const wxString& fileName, wxString* error) {
    wxFileName name(fileName);
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    const wxString path = name.GetFullPath();
    wxLogStatus("DrillMediaCtrl::Load: Filename=%s", path);
    // A file that cannot be played leaves the music as it was, its name too.
    const wxString problem = CheckMusicFile(path);
    if (!problem.empty()) {
        wxLogError("DrillMediaCtrl::Load %s (%s)", problem, path);
        if (error != nullptr) {
            *error = problem;
        }
        return false;
    }
    _fileName = path;
    if (!_hasWindow && _parentWindow != nullptr) {
        CreateWindow(_parentWindow);
    }
    if (!_hasWindow) {
        if (error != nullptr) {
            *error = _("The program cannot play music on this system.");
        }
        return false;
    }
    _loaded = false;
    _pending = false;
    if (!wxMediaCtrl::Load(_fileName)) {
        if (error != nullptr) {
            *error = _("The music file cannot be played.");
        }
        return false;
    }
    _pending = true;
    return true;
}

void DrillMediaCtrl::UnloadMedia() {
    _delayedPlayAt = -1;
    if (!_loaded && !_pending) {
        return;
    }
    const bool wasLoaded = _loaded;
    _loaded = false;
    _pending = false;
    if (_hasWindow) {
        Stop();
        // Loading no file releases the old one in the back end.
        wxMediaCtrl::Load(wxEmptyString);
    }
    // A load still under way keeps its file's name; loaded music leaves the name of the
    // "unload.mp3" that stands in its place.
    if (wasLoaded) {
        wxFileName name("unload.mp3");
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG);
        _fileName = name.GetFullPath();
    }
}

void DrillMediaCtrl::DelayedPlay(long long delayMs) { _delayedPlayAt = Clock::Get().Now() + delayMs; }

void DrillMediaCtrl::PollDelayedPlay() {
    if (_delayedPlayAt < 0 || Clock::Get().Now() < _delayedPlayAt) {
        return;
    }
    _delayedPlayAt = -1;
    if (!PerformerListSingleton::GetInstance()->IsPlaying() || !_hasWindow) {
        return;
    }
    Seek(0, wxFromStart);
    Play();
}

bool DrillMediaCtrl::IsPlaying() { return _hasWindow && _loaded && GetState() == wxMEDIASTATE_PLAYING; }

void DrillMediaCtrl::prv_OnLoaded(wxMediaEvent& event) {
    _loaded = true;
    _pending = false;
    Stop();
    wxLogStatus("DrillFrame::OnMediaLoaded OnMediaLoaded");
    event.Skip();
}
