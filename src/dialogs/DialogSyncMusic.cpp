/*
 * Times a drill's sets against its music: Play starts a clock, taps on the space bar put set times
 * into the timeline's list, and Stop applies that list and stores the change as one undo step. The
 * dialog keeps no times of its own, only pixel positions that UpdateFlagPositions derives from the
 * times, the zoom and the scroll. While playing, OnIdle drives pruning, scrolling and repainting
 * from the clock. Flag drags go onto a private undo stack, which prv_CommitStep clears once the
 * drill's own list has taken them over. OnClose stops, commits and finishes in that order, and the
 * destructor applies and finishes if closing never ran.
 */
#include "dialogs/DialogSyncMusic.h"

#include "foundation/ImageFile.h"
#include "widgets/DialogEnd.h"
#include "foundation/Clock.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/PanelTimeline.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/myStaticText.h"
#include "undo/UAMoveSetFlag.h"
#include "undo/UASetTimes.h"
#include "undo/UndoSingleton.h"
#include "view/InterfaceBitmaps.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// Returns null unless the player exists, has a window and has loaded something. Callers then skip
// the player and go on with the clock, so recording also works without music.
DrillMediaCtrl* Music() {
    if (!DrillMediaCtrl::HasInstance()) {
        return nullptr;
    }
    DrillMediaCtrl* media = DrillMediaCtrl::Instance();
    return media->HasWindow() && media->IsLoaded() ? media : nullptr;
}

// The timeline's pictures; a missing one leaves its part in plain colours.
wxImage SyncMusicPicture(const char* file) {
    // Silences wxWidgets' error messages while this function runs, so a missing picture shows no
    // message box; callers test IsOk() instead.
    wxLogNull quiet;
    wxImage image;
    cdz::image::LoadImageFile(image, file, wxBITMAP_TYPE_GIF);
    return image;
}

// The set flags look as on the timeline; locked sets are greyed.
const wxColour kSyncSetFlag(179, 0, 0);
const wxColour kSyncLockedFlag(128, 128, 128);

}  // namespace

DialogSyncMusic::DialogSyncMusic(PanelTimeline* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                 const wxSize& size, long style, const wxString& name)
    : wxDialog(parent != nullptr && parent->GetHandle() != nullptr ? parent : nullptr, id, title, position, size,
               style | wxRESIZE_BORDER, name),
      _timeline(parent),
      _undoStack(std::make_unique<UndoSingleton>()) {
    auto text = [this](const wxString& label) {
        return new myStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    };
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    for (const wxString& line : {_("Move the first set to the beginning of"), _("the music. (Useful if you have"),
                                 _("sets before the beginning"), _("of the music)")}) {
        left->Add(text(line), 0, wxLEFT, 5);
    }
    _buttonMove = new myPropertiesButtonHalf(this, kMoveId, _("Move"));
    left->Add(_buttonMove, 0, wxALL, 5);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    for (const wxString& line :
         {_("Press play to begin recording"), _("When recording, press space bar to add a set"),
          _("Click anywhere in the timeline to start playback from there"),
          _("Move the Timeline like you would the real Timeline, Zooming and Dragging")}) {
        middle->Add(text(line), 0, wxALIGN_CENTER_HORIZONTAL);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    _buttonPlay = new myPropertiesButtonHalf(this, kPlayId, _("Play"));
    _buttonStop = new myPropertiesButtonHalf(this, kStopId, _("Stop"));
    _buttonClose = new myPropertiesButtonHalf(this, kCloseId, _("Close"));
    _checkLockSets = new mySkinCheckBox(this, wxID_ANY, _("Lock Sets"));
    _checkAlignFollowing = new mySkinCheckBox(this, wxID_ANY, _("Align Following"));
    for (wxWindow* control : {_buttonPlay, _buttonStop, _buttonClose}) {
        buttons->Add(control, 0, wxALL, 5);
    }
    for (mySkinCheckBox* box : {_checkLockSets, _checkAlignFollowing}) {
        buttons->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
    middle->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    columns->Add(left, 1, wxALL, 5);
    columns->Add(middle, 6, wxALL, 5);
    // The empty right column has the same weight as the left one, which keeps the middle column
    // centred.
    columns->Add(new wxBoxSizer(wxVERTICAL), 1, wxALL, 5);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(columns, 0, wxEXPAND);
    main->AddStretchSpacer();
    SetSizer(main);
    // Minimum and maximum height are both 250, so only the width can change, between 600 and 1500.
    SetMinSize(wxSize(600, 250));
    SetMaxSize(wxSize(1500, 250));
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Centre(wxBOTH);

    // Captured before any times are filled in below, so prv_Finish can use it to give the drill
    // back as it was.
    _step = std::make_unique<UASetTimes>();
    if (_timeline->GetSetTimes().empty()) {
        // Every set shows from the start, where the drill's tempos put it now; the tempos stay
        // as they are until a recording changes the times.
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        std::vector<long> times;
        for (int set = 1; set <= sets->GetNumberOfSets(); ++set) {
            times.push_back(_timeline->GetTimeAtSetAndCount(set, 0));
        }
        // A drill without sets still gets one flag, at the start of the music.
        if (times.empty()) {
            times.push_back(0);
        }
        _timeline->EditSetTimes() = times;
        _scroll = 25;
        _timeline->SetScrollOffset(25);
        _timeline->SetUseMusicTempo(true);
        _timeline->CalculateSetAndCount();
        // Captured after the filling in. As long as the drill still matches it, prv_CommitStep
        // knows that the user has changed nothing.
        _seeded = std::make_unique<UASetTimes>();
    }
    // From here the order counts: UpdateFlagPositions computes pixels from the zoom and scroll, so
    // both must be set first.
    prv_BuildStripImages();
    _zoom = 0.5;
    _scroll = 25;
    UpdateFlagPositions();

    Bind(wxEVT_CLOSE_WINDOW, &DialogSyncMusic::OnClose, this);
    Bind(wxEVT_IDLE, &DialogSyncMusic::OnIdle, this);
    Bind(wxEVT_CHAR_HOOK, &DialogSyncMusic::OnKeyDown, this);
    Bind(wxEVT_BUTTON, &DialogSyncMusic::OnButtonPlay, this, kPlayId);
    Bind(wxEVT_BUTTON, &DialogSyncMusic::OnButtonStop, this, kStopId);
    Bind(wxEVT_BUTTON, &DialogSyncMusic::OnButtonClose, this, kCloseId);
    Bind(wxEVT_BUTTON, &DialogSyncMusic::OnButtonMove, this, kMoveId);
    Bind(wxEVT_PAINT, &DialogSyncMusic::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &DialogSyncMusic::LeftMouseDown, this);
    Bind(wxEVT_LEFT_UP, &DialogSyncMusic::LeftMouseUp, this);
    Bind(wxEVT_RIGHT_DOWN, &DialogSyncMusic::RightMouseDown, this);
    Bind(wxEVT_MOTION, &DialogSyncMusic::MouseMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &DialogSyncMusic::MouseWheel, this);
    Bind(wxEVT_SIZE, &DialogSyncMusic::OnSize, this);
    // Ends a capture when the right button goes up or the focus is lost. Skip() lets the default
    // handling go on.
    auto release = [this](wxEvent& event) {
        if (HasCapture()) {
            ReleaseMouse();
        }
        event.Skip();
    };
    Bind(wxEVT_RIGHT_UP, release);
    Bind(wxEVT_KILL_FOCUS, release);
    // wxWidgets asserts when a window that captured the mouse loses it without handling this
    // event, so even an empty handler is needed.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    _checkLockSets->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(DialogSyncMusic::OnCheckLockSets), nullptr, this);
    _checkAlignFollowing->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(DialogSyncMusic::OnCheckAlignFollowing),
                                  nullptr, this);
    // The player is not owned by the dialog and can outlive it, so _listensToMusic records that
    // the destructor has a handler to remove.
    if (DrillMediaCtrl::HasInstance() && DrillMediaCtrl::Instance()->HasWindow()) {
        DrillMediaCtrl::Instance()->Bind(wxEVT_MEDIA_FINISHED, &DialogSyncMusic::prv_OnMusicFinished, this);
        _listensToMusic = true;
    }
}

DialogSyncMusic::~DialogSyncMusic() {
    // OnClose sets _finished through prv_Finish. Without it, times still waiting are applied
    // first, so that prv_Finish commits them along with the rest.
    if (!_finished) {
        if (_timeline->HasUnappliedSetTimes()) {
            prv_ApplyRecording();
        }
        prv_Finish();
    }
    if (_listensToMusic && DrillMediaCtrl::HasInstance()) {
        DrillMediaCtrl::Instance()->Unbind(wxEVT_MEDIA_FINISHED, &DialogSyncMusic::prv_OnMusicFinished, this);
    }
    _checkLockSets->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(DialogSyncMusic::OnCheckLockSets), nullptr, this);
    _checkAlignFollowing->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(DialogSyncMusic::OnCheckAlignFollowing),
                                     nullptr, this);
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void DialogSyncMusic::prv_BuildStripImages() {
    const int width = std::max(1, GetClientSize().x);
    _stripImage = wxBitmap(width, kStripHeight);
    {
        // The inner block ends this DC before the bitmap is used elsewhere; a bitmap must not stay
        // selected into a memory DC while another one draws it.
        wxMemoryDC dc(_stripImage);
        dc.SetBackground(wxBrush(wxColour(232, 234, 238)));
        dc.Clear();
        const wxImage rows[] = {SyncMusicPicture("bitmaps/Timeline/TimeRow.gif"),
                                SyncMusicPicture("bitmaps/Timeline/DarkRow.gif"),
                                SyncMusicPicture("bitmaps/Timeline/LightRow.gif")};
        const wxColour plain[] = {wxColour(196, 200, 208), wxColour(214, 216, 222), wxColour(232, 234, 238)};
        // Every column shows the row pictures' first column: stretched once, not drawn per pixel.
        auto drawRow = [&](int row, int y) {
            if (rows[row].IsOk()) {
                const wxImage column = rows[row].GetSubImage(wxRect(0, 0, 1, rows[row].GetHeight()));
                dc.DrawBitmap(wxBitmap(column.Scale(width, column.GetHeight())), 0, y, false);
            } else {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(plain[row]));
                dc.DrawRectangle(0, y, width, 18);
            }
        };
        // The time row lies on top, then dark and light rows take turns every 18 pixels. With a
        // height of 72 this gives dark at 18, light at 36 and dark at 54.
        drawRow(0, 0);
        for (int y = 18; y < kStripHeight; y += 36) {
            drawRow(1, y);
            if (y + 18 < kStripHeight) {
                drawRow(2, y + 18);
            }
        }
        for (int y = 0; y < kStripHeight; y += 18) {
            dc.SetPen(*wxMEDIUM_GREY_PEN);
            dc.DrawLine(0, y + 16, width, y + 16);
            dc.SetPen(*wxGREY_PEN);
            dc.DrawLine(0, y + 17, width, y + 17);
        }
    }
    _musicBarImage = wxBitmap(width, 8);
    wxMemoryDC dc(_musicBarImage);
    const wxImage fade = SyncMusicPicture("bitmaps/Timeline/MediaFade.gif");
    if (fade.IsOk()) {
        const wxBitmap piece(fade);
        for (int x = 0; x < width; x += 2) {
            dc.DrawBitmap(piece, x, 0, false);
        }
    } else {
        dc.GradientFillLinear(wxRect(0, 0, width, 8), wxColour(120, 160, 220), wxColour(60, 100, 170), wxSOUTH);
    }
}

// The strip hangs from the bottom edge: a client height of 220 puts its top at 148.
int DialogSyncMusic::GetStripTop() const { return GetClientSize().y - kStripHeight; }

long DialogSyncMusic::GetMusicPosition() const {
    if (!_playing) {
        return _position;
    }
    // Started at 10000 with 2500 ms passed on the clock, the position is 12500. The player itself
    // is not asked.
    return _position + static_cast<long>(Clock::Get().Now() - _playClock);
}

void DialogSyncMusic::prv_SeekTo(long ms) {
    _position = std::max(0L, ms);
    // The clock restarts together with the position; otherwise the time played before the seek
    // would be counted again.
    _playClock = Clock::Get().Now();
    if (DrillMediaCtrl* music = Music()) {
        music->Seek(_position);
    }
}

// Pruning comes first and uses the old _recordFrom, so old flags passed since the last tap are
// dropped before the new one goes in. Moving _recordFrom to ms + 1 then protects the new time:
// after a tap at 4000, later pruning starts at 4001.
void DialogSyncMusic::AddSetTime(long ms) {
    PrunePassedSetTimes();
    std::vector<long>& times = _timeline->EditSetTimes();
    times.push_back(ms);
    std::sort(times.begin(), times.end());
    _recordFrom = ms + 1;
}

void DialogSyncMusic::PrunePassedSetTimes() {
    if (_lockSets) {
        return;
    }
    std::vector<long>& times = _timeline->EditSetTimes();
    const long now = GetMusicPosition();
    // Removes the times from _recordFrom up to now, both included. Walking backwards keeps the
    // remaining indexes valid while erasing, and since the list is sorted the walk can stop at the
    // first time before _recordFrom. With _recordFrom 3000 and now 5000, the list 2000, 3500,
    // 5000, 8000 becomes 2000, 8000.
    for (int i = static_cast<int>(times.size()) - 1; i >= 0; --i) {
        if (times[i] < _recordFrom) {
            break;
        }
        // A flag at the very moment of a tap is that tap's set: it goes as well.
        if (times[i] <= now) {
            times.erase(times.begin() + i);
        }
    }
}

void DialogSyncMusic::UpdateFlagPositions() {
    _flagPositions.clear();
    for (long ms : _timeline->GetSetTimes()) {
        // Without music tempo the times have no place on the strip, so the flags all stand at its
        // origin.
        _flagPositions.push_back(_timeline->IsUsingMusicTempo() ? PixelAt(ms) : _scroll);
    }
}

void DialogSyncMusic::prv_RepaintTimeline() {
    const wxSize client = GetClientSize();
    RefreshRect(wxRect(0, client.y - 140, client.x, 140), false);
}

void DialogSyncMusic::OnButtonPlay(wxCommandEvent&) {
    // Drags and moves before this recording are a step of their own.
    if (!_timeline->HasUnappliedSetTimes()) {
        prv_CommitStep();
    }
    // This mark is what makes OnKeyDown accept taps and OnButtonStop apply the list.
    _timeline->MarkSetTimesUnapplied();
    // Read before prv_SeekTo restarts the clock, so pressing Play during playback goes on from the
    // current position.
    _recordFrom = GetMusicPosition();
    prv_SeekTo(_recordFrom);
    _playing = true;
    if (DrillMediaCtrl* music = Music()) {
        music->Play();
        music->Seek(_recordFrom);
    }
}

void DialogSyncMusic::prv_EndRecording() {
    // OnButtonStop ignores its event, so an empty one will do.
    wxCommandEvent stop;
    OnButtonStop(stop);
}

void DialogSyncMusic::prv_OnMusicFinished(wxMediaEvent& event) {
    // The recording may already have been ended by OnIdle or the Stop button; this check keeps the
    // stop steps from running twice.
    if (_playing) {
        prv_EndRecording();
    }
    event.Skip();
}

void DialogSyncMusic::OnButtonStop(wxCommandEvent&) {
    // The position must be read while _playing is still true, because GetMusicPosition leaves out
    // the clock once it is false.
    _recordFrom = GetMusicPosition();
    _playing = false;
    _position = _recordFrom;
    if (DrillMediaCtrl* music = Music()) {
        music->Stop();
        music->Seek(_position);
    }
    // Applying comes before committing, so the undo step compares and stores the drill with its
    // new times. A Stop with nothing waiting adds no step.
    if (_timeline->HasUnappliedSetTimes()) {
        prv_ApplyRecording();
        prv_CommitStep();
    }
    UpdateFlagPositions();
    prv_RepaintTimeline();
}

void DialogSyncMusic::prv_ApplyRecording() {
    // A time past the drill's last set times no set: the flags not reached keep their sets only.
    std::vector<long>& times = _timeline->EditSetTimes();
    // Twelve taps in a drill of ten sets keep the first ten times. At least one time is kept even
    // when the drill has no sets.
    const std::size_t sets = static_cast<std::size_t>(std::max(1, DrillSetListSingleton::GetInstance()->GetNumberOfSets()));
    if (times.size() > sets) {
        times.resize(sets);
    }
    _timeline->ApplySetTimes();
}

void DialogSyncMusic::prv_CommitStep() {
    // Nothing changed since the last step, or since the dialog filled in the sets' times.
    if (_step->MatchesDrill() || (_seeded && _seeded->MatchesDrill())) {
        return;
    }
    // This is the program's shared undo list, not _undoStack. The step moves into it, so a new one
    // is captured at once as the starting point for the next change.
    UndoSingleton::Instance()->AddAction(std::move(_step));
    _step = std::make_unique<UASetTimes>();
    _seeded.reset();
    // The dialog's own drags are part of that step now.
    _undoStack->Clear();
}

void DialogSyncMusic::prv_Finish() {
    _finished = true;
    // Commit first: a real change resets _seeded, which makes the test below fail and keeps the
    // change. Without a change _seeded survives, and undoing _step takes the filled-in times out
    // again.
    prv_CommitStep();
    // Opened and closed without a change: the drill keeps no times the dialog filled in.
    if (_seeded && _seeded->MatchesDrill()) {
        _step->HandleUndo();
    }
}

void DialogSyncMusic::OnButtonClose(wxCommandEvent&) { Close(false); }

void DialogSyncMusic::OnClose(wxCloseEvent&) {
    wxCommandEvent stop;
    OnButtonStop(stop);
    prv_Finish();
    wxLogStatus("MyDlgRecordSets::OnClose closing.");
    cdz::misc::EndDialog(this, wxID_CANCEL);
}

// Puts the first set at 0 and spreads out the following ones that would crowd it, at least 3000 ms
// apart, up to the first that is already late enough. For example 500, 1000, 2000, 10000 becomes
// 0, 3000, 6000, 10000.
void DialogSyncMusic::OnButtonMove(wxCommandEvent&) {
    std::vector<long>& times = _timeline->EditSetTimes();
    if (times.empty()) {
        AddSetTime(0);
        return;
    }
    times[0] = 0;
    long threshold = 3000;
    for (size_t i = 1; i < times.size() && times[i] <= threshold; ++i) {
        times[i] = threshold;
        threshold += 3000;
    }
    UpdateFlagPositions();
    prv_RepaintTimeline();
}

void DialogSyncMusic::OnCheckLockSets(wxCommandEvent& event) {
    _lockSets = event.IsChecked();
    Refresh();
}

void DialogSyncMusic::OnCheckAlignFollowing(wxCommandEvent& event) {
    _alignFollowing = event.IsChecked();
    Refresh();
}

void DialogSyncMusic::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE) {
        // Taps count only while a recording is open and the sets are not locked.
        if (!_lockSets && _timeline->HasUnappliedSetTimes()) {
            AddSetTime(GetMusicPosition());
            // The first time in an empty list also switches the timeline to music tempo; otherwise
            // UpdateFlagPositions would leave the flag at the origin.
            if (_timeline->GetSetTimes().size() == 1) {
                _scroll = 25;
                _timeline->SetScrollOffset(25);
                _timeline->SetUseMusicTempo(true);
            }
            UpdateFlagPositions();
            prv_RepaintTimeline();
        }
        return;  // the space bar never presses a focused button here
    }
    // Undo and redo here reach only the flag drags since the last committed step. The comparison
    // is exact, so Ctrl+Shift+Z is passed on.
    if (event.GetModifiers() == wxMOD_CONTROL && (key == 'Z' || key == 'Y')) {
        key == 'Z' ? Undo() : Redo();
        UpdateFlagPositions();
        prv_RepaintTimeline();
        return;
    }
    event.Skip();
}

void DialogSyncMusic::Undo() { _undoStack->Undo(); }

void DialogSyncMusic::Redo() { _undoStack->Redo(); }

void DialogSyncMusic::OnIdle(wxIdleEvent& event) {
    if (!_playing) {
        return;
    }
    // The music's state is no sign of its end: just after Play the back end is still starting
    // it. The recording ends with the music's last millisecond on the dialog's clock.
    if (const long length = _timeline->GetMusicLength(); Music() != nullptr && length > 0 &&
                                                         GetMusicPosition() >= length) {
        prv_EndRecording();
        return;
    }
    PrunePassedSetTimes();
    // Asks for another idle event, which keeps the cursor moving while no input arrives.
    event.RequestMore();
    prv_KeepCursorVisible();
    UpdateFlagPositions();
    prv_RepaintTimeline();
}

void DialogSyncMusic::prv_KeepCursorVisible() {
    // The user is dragging the strip with the right button; following the cursor would fight that
    // movement.
    if (HasCapture() && wxGetMouseState().RightIsDown()) {
        return;
    }
    const int width = std::max(1, GetClientSize().x);
    const int cursor = PixelAt(GetMusicPosition()) - 5;
    // In a width of 1000, a cursor at 850 scrolls the strip by 50 and stays at 800. One at -30 is
    // brought back to 200, unless the limit of 25 on the scroll stops it earlier.
    if (cursor > 0.8 * width) {
        _scroll -= cursor - static_cast<int>(0.8 * width);
    } else if (cursor < 0) {
        _scroll = std::min(25, _scroll + static_cast<int>(0.2 * width) - cursor);
    }
}

void DialogSyncMusic::LeftMouseDown(wxMouseEvent& event) {
    wxLogStatus("MyDlgRecordSets::LeftMouseDown SetFocus()");
    SetFocus();
    if (!HasCapture()) {
        CaptureMouse();
    }
    _pressPoint = event.GetPosition();
    if (_pressPoint.y < GetStripTop()) {
        return;
    }
    for (size_t i = 0; i < _flagPositions.size(); ++i) {
        // Painting takes its rectangle from the same function, so a flag is grabbed where it is
        // drawn.
        const wxRect flag = PanelTimeline::GetSetFlagRect(true, _flagPositions[i], GetStripTop());
        if (flag.Contains(_pressPoint)) {
            _pressScroll = _scroll;
            // The distance from the flag's left edge to the pointer, which DragSetFlag subtracts
            // so that the flag does not jump when grabbed.
            _grabOffset = _pressPoint.x - flag.x;
            _previousX = flag.x;
            _flagTime = _timeline->GetSetTimes()[i];
            _dragSet = static_cast<int>(i) + 1;
            _dragMode = kDragFlag;
            // The flag's set and the one before it change their tempos (the first flag: sets 1 and 2).
            _undoStack->AddAction(std::make_unique<UAMoveSetFlag>(_timeline, std::max(1, _dragSet - 1)));
            break;
        }
        // Holds only until a later flag in the loop contains the point, which then replaces it
        // with kDragFlag.
        _dragMode = kDragScrub;
    }
    prv_RepaintTimeline();
}

void DialogSyncMusic::LeftMouseUp(wxMouseEvent&) {
    if (HasCapture()) {
        ReleaseMouse();
    }
    _dragMode = kDragNone;
    prv_RepaintTimeline();
}

void DialogSyncMusic::RightMouseDown(wxMouseEvent& event) {
    wxLogStatus("MyDlgRecordSets::RightMouseDown SetFocus()");
    SetFocus();
    if (!HasCapture()) {
        CaptureMouse();
    }
    _pressPoint = event.GetPosition();
}

void DialogSyncMusic::MouseMotion(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    _lastMotion = point;
    if (event.RightIsDown()) {
        // Scrolls by the movement since the last event, which is why _pressPoint is moved along.
        // The limit of 25 keeps the start of the music from being dragged further right.
        _scroll = std::min(25, point.x + _scroll - _pressPoint.x);
        _pressPoint = point;
        UpdateFlagPositions();
    } else if (event.LeftIsDown() && _dragMode == kDragScrub) {
        _pressPoint = point;
        _cursorX = point.x;
        // Pruning must start at the new place. With the old value, jumping ahead from 5000 to
        // 20000 while playing would erase every set time in between.
        _recordFrom = TimeAt(point.x);
        prv_SeekTo(_recordFrom);
    } else if (event.LeftIsDown() && _dragMode == kDragFlag) {
        DragSetFlag(point.x);
    }
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        prv_RepaintTimeline();
    }
}

// Moves the grabbed flag while keeping it 500 ms from its neighbours, then recalculates the tempos
// around it. _dragSet counts from 1, so times[p - 1] is the flag itself, times[p - 2] the one
// before and times[p] the one after.
void DialogSyncMusic::DragSetFlag(int pointerX) {
    std::vector<long>& times = _timeline->EditSetTimes();
    const int n = static_cast<int>(times.size());
    const int p = _dragSet;
    if (p < 1 || p > n) {
        return;
    }
    const int newX = pointerX - _grabOffset;
    const int delta = newX - _previousX;
    _previousX = newX;
    long t = 0;
    if (p == 1) {
        // Measured from the scroll at the moment of the press, since _scroll itself moves during
        // this drag. Ten pixels at zoom 0.5 are 500 ms.
        t = newX > _pressScroll ? static_cast<long>((newX - _pressScroll) * 25.0 / _zoom) : 0;
        // The strip slides against the pointer, so the first flag keeps its place on screen and
        // the music moves under it.
        _scroll -= delta;
        _timeline->SetScrollOffset(_timeline->GetScrollOffset() - delta);
        // With a single flag the bound works out as t + 1 and limits nothing.
        const long upper = (n > 1 ? times[1] : t + 501) - 500;
        t = std::min(t, upper);
    } else {
        t = TimeAt(newX);
        // Between neighbours at 2000 and 5000 the time stays within 2500 to 4500. With Align
        // Following on there is no upper bound, as the later sets are shifted too.
        if (!_alignFollowing && p < n) {
            t = std::min(t, times[p] - 500);
        }
        t = std::max(t, times[p - 2] + 500);
    }
    // Taken before SetSetTime, while the list still holds the old time.
    const long change = t - times[p - 1];
    _timeline->SetSetTime(p, t);
    if (_alignFollowing) {
        _timeline->ShiftSetTimesFrom(p, -change, true);
    }
    if (p == 1) {
        _timeline->CalculateTempoForSet(1);
        if (!_alignFollowing) {
            _timeline->CalculateTempoForSet(2);
        }
    } else {
        _timeline->CalculateTempoForSet(p - 1);
        if (!_alignFollowing) {
            _timeline->CalculateTempoForSet(p);
        }
    }
    _flagTime = t;
    UpdateFlagPositions();
}

// Zooms around pixel x, so the moment under the pointer stays there. At zoom 0.5 and scroll 25,
// one step at x = 225 gives zoom 0.525 and a scroll of about 15, and 10000 ms still lies at 225.
// Near the start the limit of 25 on the scroll can shift it.
void DialogSyncMusic::Zoom(double steps, int x) {
    const double factor = steps * 0.05 * (wxGetMouseState().GetModifiers() == wxMOD_CONTROL ? 2 : 1) + 1;
    const double u = (x - _scroll) / _zoom;
    _zoom = std::clamp(_zoom * factor, 0.05, 10.0);
    _scroll = std::min(25, static_cast<int>(x - u * _zoom));
    UpdateFlagPositions();
    Refresh();
}

void DialogSyncMusic::MouseWheel(wxMouseEvent& event) {
    // One wheel notch is usually 120 / 120 = 1 step. The division is done in double, so finer
    // wheels zoom by fractions, and a delta of zero cannot divide.
    Zoom(static_cast<double>(event.GetWheelRotation()) / std::max(1, event.GetWheelDelta()), event.GetX());
}

void DialogSyncMusic::OnSize(wxSizeEvent& event) {
    Refresh();
    event.Skip();
}

void DialogSyncMusic::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    // The wizard's background, tiled across.
    const wxBitmap& background = InterfaceBitmaps::Instance()->WizardStrip();
    if (background.IsOk() && background.GetWidth() > 0) {
        for (int x = 0; x < client.x; x += background.GetWidth()) {
            dc.DrawBitmap(background, x, 0, false);
        }
    } else {
        dc.SetBackground(wxBrush(wxColour(223, 230, 239)));
        dc.Clear();
    }
    // A bitmap cannot be created with an empty size. The paint DC above must still exist, or the
    // window would remain marked as needing a repaint.
    if (client.x <= 0 || client.y <= 0) {
        return;
    }
    // The strip is drawn off screen and its rows copied to the foot of the dialog.
    wxBitmap strip(client.x, std::max(client.y, kStripHeight));
    wxMemoryDC mem(strip);
    static const wxFont font(wxFontInfo(wxSize(0, 10)).Family(wxFONTFAMILY_SWISS).Bold());
    mem.SetFont(font);
    mem.SetTextForeground(*wxBLACK);
    for (int x = 0; x < client.x; x += std::max(1, _stripImage.GetWidth())) {
        mem.DrawBitmap(_stripImage, x, 0, false);
    }
    // The music bar, from the start of the music to its end.
    const int musicEnd = PixelAt(_timeline->GetMusicLength());
    if (musicEnd > _scroll) {
        // The tiles run across the whole width, and the clip cuts them to the length of the music.
        // It ends with this block, so the ruler is drawn unclipped.
        wxDCClipper clip(mem, wxRect(_scroll, 7, musicEnd - _scroll, 8));
        for (int x = 0; x < client.x; x += std::max(1, _musicBarImage.GetWidth())) {
            mem.DrawBitmap(_musicBarImage, x, 7, false);
        }
    }
    // The ruler.
    mem.SetPen(*wxBLACK_PEN);
    // Labels are spaced in seconds and grow sparser as the zoom shrinks: at 0.5 every 5 seconds,
    // which is 100 pixels apart.
    const int step = _zoom > 0.1 ? 5 : _zoom > 0.05 ? 10 : _zoom > 0.025 ? 30 : _zoom > 0.01 ? 60 : 300;
    for (long second = std::max(0L, TimeAt(-10) / 1000); second <= TimeAt(client.x) / 1000; ++second) {
        // 40 pixels per second at zoom 1 is the same scale as PixelAt with its 25 ms per pixel, so
        // ruler and flags line up.
        const int x = static_cast<int>(second * 40 * _zoom) + _scroll;
        if (second % step == 0) {
            mem.DrawLine(x, 0, x, 8);
            const long minutes = second / 60;
            const long seconds = second % 60;
            // Labels fall on multiples of 5, so 0 and 5 are the only single digits to pad: 5
            // seconds reads ":05" and 65 reads "1:05".
            mem.DrawText(wxString::Format("%s:%s%ld", minutes > 0 ? wxString::Format("%ld", minutes) : wxString(),
                                          seconds <= 5 ? "0" : "", seconds),
                         x + 2, 1);
        } else if (_zoom > 0.15) {
            mem.DrawLine(x, 0, x, 5);
        }
    }
    // The set flags with the counts between them.
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const wxColour flagColour = _lockSets ? kSyncLockedFlag : kSyncSetFlag;
    for (size_t i = 0; i < _flagPositions.size(); ++i) {
        const int x = _flagPositions[i];
        if (x < -30 || x > client.x) {
            continue;
        }
        mem.SetPen(wxPen(flagColour));
        mem.DrawLine(x, 16, x, kStripHeight);
        const wxRect flag = PanelTimeline::GetSetFlagRect(true, x, 0);
        mem.SetPen(*wxTRANSPARENT_PEN);
        mem.SetBrush(wxBrush(flagColour));
        mem.DrawRectangle(flag);
        mem.SetTextForeground(*wxWHITE);
        mem.DrawText(wxString::Format("%zu", i + 1), flag.x + 2, flag.y - 1);
        mem.SetTextForeground(*wxBLACK);
        // The count belongs to the set between this flag and the next. During a recording there
        // can be more flags than sets, so the index is checked before asking for it.
        if (i + 1 < _flagPositions.size() && static_cast<int>(i) < sets->GetNumberOfSets()) {
            const int middle = (x + _flagPositions[i + 1]) / 2 - (_zoom >= 0.2 ? 3 : 2);
            mem.DrawText(wxString::Format("%d", sets->GetCountsForSet(static_cast<int>(i) + 1)), middle, 36);
        }
    }
    // The playback cursor.
    _cursorX = PixelAt(GetMusicPosition()) - 5;
    const wxPoint triangle[] = {wxPoint(-5, 0), wxPoint(0, -8), wxPoint(5, 0)};
    mem.SetPen(*wxBLACK_PEN);
    mem.SetBrush(*wxBLACK_BRUSH);
    mem.DrawPolygon(3, triangle, _cursorX + 5, 33);
    dc.Blit(0, client.y - kStripHeight, client.x, kStripHeight, &mem, 0, 0);
}
