#include "timeline/DrillMediaCtrl.h"

#include "foundation/Clock.h"
#include "foundation/Ids.h"
#include "performers/PerformerListSingleton.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstring>

namespace {
DrillMediaCtrl* gDrillMediaCtrlInstance = nullptr;
}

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
    wxFile file;
    {
        wxLogNull quiet;
        if (!wxFileName::IsFileReadable(path) || !file.Open(path)) {
            return _("The music file cannot be read.");
        }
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
    return wxString();
}

bool DrillMediaCtrl::Load(const wxString& fileName, wxString* error) {
    wxFileName name(fileName);
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    _fileName = name.GetFullPath();
    wxLogStatus("DrillMediaCtrl::Load: Filename=%s", _fileName);
    const wxString problem = CheckMusicFile(_fileName);
    if (!problem.empty()) {
        wxLogError("DrillMediaCtrl::Load %s (%s)", problem, _fileName);
        if (error != nullptr) {
            *error = problem;
        }
        return false;
    }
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
