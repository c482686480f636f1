/*
 * Runs the on-screen drill page: it keeps the page geometry, turns mouse events into edits and
 * schedules repaints. Page size and margins give a pixel scale, which combines with the drill
 * set's zoom and translation to convert between field, page and window coordinates. A left press
 * offers its point to the active tool, then to labels, arrow nodes, text boxes and performers, and
 * motion and release carry on what it began. Handlers change the model first, then repaint at once
 * and often ask a shared, mutex-guarded state for one later repaint. SetPageSize must run before
 * conversions, since they read the scale it sets.
 */
#include "foundation/Ids.h"
#include "printing/DrillPanel.h"
#include "printing/PrintHelpers.h"
#include "view/PixelHeightFont.h"

#include "view/FrameAccess.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/PagePainter.h"
#include "motion/Bezier.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "printing/HighlightTextCtrl.h"
#include "printing/PageTextBoxControl.h"
#include "printing/ToolPrintArrow.h"
#include "printing/ToolPrintTxtCtrl.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "tools/ToolSingleton.h"
#include "tools/performers/ToolPerformerLabel.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"
#include "widgets/PictureFile.h"

#include <wx/cmndata.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Limits of the stored page zoom. Zoom assigns these exact values when it clamps, which is why it
// can test for having reached a limit with ==.
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 0.5;
// A press this close (squared, in field units) hits a performer, a label or an arrow node.
constexpr float kHitRadiusSquared = 0.03515625f;

// Compares squared distances, so no root is needed; the radius is 0.1875 field units. An offset of
// (0.15, 0.10) gives 0.0325 and hits, while (0.15, 0.15) gives 0.045 and misses.
bool IsHit(const VECTOR3& a, const VECTOR3& b) {
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    return dx * dx + dy * dy < kHitRadiusSquared;
}

}  // namespace

// What the page and its deferred-redraw thread share. The thread holds it too, so
// a page that goes while a thread waits leaves the thread nothing to call.
struct PageRedrawState {
    // Guards the three plain fields below. The GUI thread and the redraw thread both read and
    // write them, so take it for every access.
    std::mutex mutex;
    // Signalled by OnExit once running is false; the page's destructor waits on it.
    std::condition_variable ended;
    // Not owned. Null once the page is being destroyed, and the thread must test it under the
    // mutex before each use.
    DrillPanel* owner = nullptr;
    // True from just before the thread is created until its OnExit, so at most one redraw is
    // pending for a page.
    bool running = false;
    // Set by a request that arrives while a thread is already running; the thread clears it and
    // sleeps once more.
    bool extend = false;
};

// Waits out a burst of redraw requests, then asks the page to repaint once.
class wxDrawUpdateThread : public wxThread {
public:
    // Detached, so the object deletes itself after its run and nobody may join it or keep a
    // pointer to it once Run has succeeded.
    wxDrawUpdateThread(std::shared_ptr<PageRedrawState> state, int delay)
        : wxThread(wxTHREAD_DETACHED), _state(std::move(state)), _delay(delay) {
        wxLogDebug("wxDrawUpdateThread::wxDrawUpdateThread");
    }

protected:
    ExitCode Entry() override {
        {
            std::lock_guard<std::mutex> lock(_state->mutex);
            _state->running = true;
        }
        wxThread::Sleep(_delay);
        if (TestDestroy()) {
            return nullptr;
        }
        // Each pass uses up one flag, however many requests set it: five requests during the first
        // sleep lengthen the wait by one kRedrawExtendMs, not five. The loop ends after a sleep in
        // which no request came. The lock is dropped before sleeping, or DelayedWXDraw would block
        // the GUI thread.
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(_state->mutex);
                if (!_state->extend) break;
                _state->extend = false;
            }
            wxThread::Sleep(DrillPanel::kRedrawExtendMs);
        }
        std::lock_guard<std::mutex> lock(_state->mutex);
        // The mutex is held across the test and the CallAfter, so the destructor can't clear owner
        // and go on between the two. CallAfter only queues the call and returns, so the lock is
        // held briefly.
        if (_state->owner != nullptr) {
            // The repaint itself runs on the GUI thread.
            _state->owner->CallAfter([owner = _state->owner] { owner->OnDeferredRedraw(); });
        }
        return nullptr;
    }
    // wxThread calls this in the thread itself after Entry returns, so running is cleared on the
    // early return as well. It is not called for a thread that never started; DelayedWXDraw clears
    // the flag itself then.
    void OnExit() override {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->running = false;
        _state->ended.notify_all();
    }

private:
    std::shared_ptr<PageRedrawState> _state;
    int _delay;
};

wxBEGIN_EVENT_TABLE(DrillPanel, wxPanel)
    EVT_ERASE_BACKGROUND(DrillPanel::OnEraseBackground)
    EVT_LEFT_DOWN(DrillPanel::LeftMouseDown)
    EVT_LEFT_UP(DrillPanel::LeftMouseUp)
    EVT_MIDDLE_DOWN(DrillPanel::MiddleMouseDown)
    EVT_RIGHT_DOWN(DrillPanel::RightMouseDown)
    EVT_RIGHT_UP(DrillPanel::RightMouseUp)
    EVT_MOTION(DrillPanel::MouseMotion)
    EVT_MOUSEWHEEL(DrillPanel::MouseWheel)
    EVT_PAINT(DrillPanel::OnPaint)
    EVT_SET_FOCUS(DrillPanel::OnFocus)
    EVT_SIZE(DrillPanel::OnSize)
wxEND_EVENT_TABLE()

DrillPanel::DrillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), _redrawState(std::make_shared<PageRedrawState>()) {
    _redrawState->owner = this;
    if (cdz::misc::IsChineseLocale()) {
        _textFont = cdz::print::ChineseFont(20.0);
    } else {
        _textFont = cdz::view::PixelHeightFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    }
    RemoveSelectionGroup();
    // wxAutoBufferedPaintDC, used in OnPaint, requires this style. It also stops the system from
    // erasing the background before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Gives the scale and printable area usable values before any event or conversion reads them;
    // the first paint replaces them with the window's real size.
    SetPageSize(800, 600);
    _notesEditor = new HighlightTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(25, 475), wxSize(480, 80),
                                         wxTE_MULTILINE | wxTE_NO_VSCROLL, wxDefaultValidator, "text");
    ShowNotesEditor(false);
    _notesEditor->Bind(wxEVT_TEXT, &DrillPanel::OnNotesText, this);
    _notesEditor->Bind(wxEVT_KILL_FOCUS, &DrillPanel::OnNotesFocusLost, this);
    // Registered last, when the editor and the geometry exist, because from here on other code can
    // reach the page through the listener and DrillPage.
    DrillListener::Add(this);
    DrillPage::Set(this);
}

DrillPanel::~DrillPanel() {
    {
        // A waiting redraw thread finds no page to call; it is waited for (a fraction
        // of a second), so that none outlives the program's own shutdown.
        std::unique_lock<std::mutex> lock(_redrawState->mutex);
        // Done under the mutex: the thread either queued its call before this point or finds null
        // and queues nothing. Clearing extend as well keeps it from starting another sleep while
        // the page waits for it.
        _redrawState->owner = nullptr;
        _redrawState->extend = false;
        // The wait releases the mutex, which OnExit needs to clear running. The two seconds are an
        // upper bound, so a stuck thread can't hang the closing of the page.
        _redrawState->ended.wait_for(lock, std::chrono::seconds(2), [this] { return !_redrawState->running; });
    }
    // The notes editor is a child window too and is destroyed after this body. An event from it
    // then would reach a handler whose members are already gone.
    _notesEditor->Unbind(wxEVT_TEXT, &DrillPanel::OnNotesText, this);
    _notesEditor->Unbind(wxEVT_KILL_FOCUS, &DrillPanel::OnNotesFocusLost, this);
    _groups.DeleteGroup("DrillPanel", true);
    // The editors outlive this body (the base destroys the children): let go of them first.
    for (const auto& control : _textBoxControls) {
        control->GetControl()->Unbind(wxEVT_DESTROY, &DrillPanel::OnTextBoxControlDestroyed, this);
    }
    _textBoxControls.clear();
    DrillListener::Remove(this);
    // Cleared only if this page is still the registered one, so that a page created later keeps
    // its registration.
    if (&DrillPage::Get() == this) {
        DrillPage::Set(nullptr);
    }
}

// ---- State ----

void DrillPanel::prv_ReadPictures() {
    // Read when the page is first drawn, not while the window starts.
    if (_picturesRead) return;
    // Set before reading, so a missing picture is tried once and not again at every paint. The
    // drawing code tests IsOk on each bitmap.
    _picturesRead = true;
    // A missing picture is left out of the page, not reported.
    wxLogNull quiet;
    _deskTexture = cdz::misc::ReadBitmap("bitmaps/Desk_Texture.jpg", wxBITMAP_TYPE_JPEG);
    _logo = cdz::misc::ReadBitmap("bitmaps/Cadenzia.png", wxBITMAP_TYPE_PNG);
    _lockIcon = cdz::misc::ReadBitmap("bitmaps/lockbig.png", wxBITMAP_TYPE_PNG);
}

// Keeps a pointer the panel does not own, and it may be null. Drawing, focus and a change of set
// all look it up again, so don't rely on it staying the same across those events.
void DrillPanel::SetDrillSet(int set) { _drillSet = DrillSetListSingleton::GetInstance()->GetDrillSetAt(set); }

void DrillPanel::SetFocus() {
    wxLogStatus("DrillPanel::SetFocus SetFocus()");
    wxPanel::SetFocus();
}

void DrillPanel::ShowNotesEditor(bool show) { _notesEditor->Show(show); }

void DrillPanel::RemoveSelectionGroup() { _groups.DeleteGroup("DrillPanel", true); }

// Queues a member function that DrawDrillPage calls after the page content, with the device
// context still scaled to page units and clipped to the field area. It stays queued until it is
// removed by name or its group is deleted.
void DrillPanel::AddDrawFunction(const std::string& name, void (DrillPanel::*draw)(wxDC&)) {
    _groups.AddToObjectGroup(std::make_shared<DrillPanelGOFunction>(name, draw), "DrillPanel");
}

void DrillPanel::SetCopiedTextBox(const DrillTextCtrlObj& box, const SetCountPosition& page) {
    if (!_copiedTextBox) _copiedTextBox.emplace(false);
    _copiedTextBox->CopyFrom(box, true);
    _copiedFrom = page;
}

void DrillPanel::SetTextBoxDefaults(const DrillTextCtrlObj& box) {
    if (!_textBoxDefaults) _textBoxDefaults.emplace(false);
    _textBoxDefaults->CopyFrom(box, false);
}

// Returns a reference to shared data, not a snapshot. Without a frame, every call synchronizes the
// same static object again, so values kept by reference can change at the next call.
const wxPageSetupDialogData& DrillPanel::GetPageSetup() {
    if (FrameAccess* frame = FrameAccess::Get(); frame != nullptr && frame->GetPageSetupData() != nullptr) {
        return *frame->GetPageSetupData();
    }
    // Without a frame (tests, tools) the stored print setup and margins.
    static wxPageSetupDialogData fallback;
    cdz::print::SyncPageSetup(fallback);
    return fallback;
}

// ---- Geometry ----

void DrillPanel::prv_FieldMeasures(float& fx, float& fy, float& gy) const {
    // Half the field's width and depth and its first major distance, in field units. The origin of
    // field coordinates is the centre, so x runs from -fx to fx.
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    fx = field.GetHalfWidth();
    fy = field.GetHalfDepth();
    gy = field.GetMajorDistance(1);
}

// Derives all page measures from the height alone; the width follows from the paper's proportions.
// With a height of 600 and landscape paper of 297 x 210 mm, a millimetre is 2.857 pixels and the
// page is 848 pixels wide. Margins of 10 mm on each side leave a printable area of 790 x 542.
void DrillPanel::SetPageSize(int /*width*/, int height) {
    const wxPageSetupDialogData& setup = GetPageSetup();
    wxSize paper = setup.GetPaperSize();
    if (GlobalSettings::Instance()->GetPrintOrientation() == wxLANDSCAPE) {
        paper = wxSize(paper.y, paper.x);
    }
    // The height divides just below; a paper without one would otherwise make the scale infinite.
    if (paper.y == 0) paper.y = 1;
    const wxPoint topLeft = setup.GetMarginTopLeft();
    const wxPoint bottomRight = setup.GetMarginBottomRight();
    _pixelsPerMM = double(height) / paper.y;
    _pageHeight = height;
    _pageWidth = int(paper.x * _pixelsPerMM);
    _printableHeight = int(height - (topLeft.y + bottomRight.y) * _pixelsPerMM);
    _printableWidth = int(_pageWidth - (topLeft.x + bottomRight.x) * _pixelsPerMM);
    float fx = 0, fy = 0, gy = 0;
    prv_FieldMeasures(fx, fy, gy);
    // At a zoom of 0.1 a field unit takes 10 * _pageScale pixels, so the full depth 2 * fy takes
    // 20 * fy of these units. The added 4.5 * gy is room around it. With fy = 5 and gy = 1, d is
    // 104.5, and the field fills about 96% of the printable height at that zoom.
    const double d = 20.0 * fy + 4.5 * gy;
    _pageScale = d != 0.0 ? _printableHeight / d : 1.0;
}

void DrillPanel::CenterPage() {
    float fx = 0, fy = 0, gy = 0;
    prv_FieldMeasures(fx, fy, gy);
    // The fitted view must be stored first. Writing only a translation would end the fitted state
    // and leave the zoom at its 0.1 marker.
    prv_ArrangePageView();
    const wxSize half = PageToPixels(fx, fy);
    const wxPageSetupDialogData& setup = GetPageSetup();
    double tx = _printableWidth / 2 - half.x + setup.GetMarginTopLeft().x * _pixelsPerMM;
    double ty = _printableHeight / 2 - half.y + setup.GetMarginTopLeft().y * _pixelsPerMM;
    // Translations are stored divided by the page scale, so the same value fits the page at any
    // window size and on paper.
    if (_pageScale != 0.0) {
        tx /= _pageScale;
        ty /= _pageScale;
    } else {
        tx = ty = 0.0;
    }
    if (_drillSet != nullptr) {
        _drillSet->SetPageTranslation(VECTOR2(float(tx), float(ty)));
    }
    SetRedraw(true);
    Refresh(true);
}

namespace {
// A new subset's page view: a page that still holds it was never arranged.
constexpr double kUnarrangedZoom = 0.1;
// Room above and below the field for its "Back" and "Front", in page units.
constexpr double kFieldTextRoom = 60.0;
// The share of the field area left free on each side of a fitted field.
constexpr double kFitMargin = 0.02;
}  // namespace

// The fitted state has no flag of its own: it is this exact pair of zoom and translation. FitPage
// writes the same constants, so comparing with == works. A missing drill set counts as fitted,
// which lets GetPageView use the pointer without a further test.
bool DrillPanel::IsPageFittedToPaper() const {
    if (_drillSet == nullptr) return true;
    const auto [zx, zy] = _drillSet->GetPageZoom();
    const VECTOR2 t = _drillSet->GetPageTranslation();
    return zx == kUnarrangedZoom && zy == kUnarrangedZoom && t[0] == 0.0f && t[1] == 0.0f;
}

// Works out the view without storing it, so a page never moved by hand follows changes of paper,
// margins and window size. With no usable area or scale it returns a default PageView.
DrillPanel::PageView DrillPanel::GetFittedPageView() const {
    float fx = 0, fy = 0, gy = 0;
    prv_FieldMeasures(fx, fy, gy);
    // The field as the canvas draws it in page units: its width, and its depth with the
    // strips beyond both sidelines and the words above and below.
    const double x0 = 0.0, x1 = fx * 200.0;
    const double y0 = -kFieldTextRoom, y1 = fy * 200.0 + 2.0 * gy * 10.0 + kFieldTextRoom;
    const wxPageSetupDialogData& setup = GetPageSetup();
    const double left = int(setup.GetMarginTopLeft().x * _pixelsPerMM);
    const double top = int(setup.GetMarginTopLeft().y * _pixelsPerMM);
    const int h10 = _printableHeight / 10;
    const double width = _printableWidth, depth = _printableHeight - 2 * h10;
    PageView view;
    const double s = _pageScale;
    if (s <= 0.0 || width <= 0.0 || depth <= 0.0 || x1 <= x0) return view;
    // The tighter direction decides, with 2% free on each side. For an area of 790 x 434 pixels
    // and a field of 2000 x 1140 page units, the width allows 0.379 and the depth 0.365, so z is
    // 0.365 and the field is centred across the width.
    const double z = std::min(width * (1.0 - 2 * kFitMargin) / (x1 - x0), depth * (1.0 - 2 * kFitMargin) / (y1 - y0));
    // The stored zoom leaves out the page scale, because drawing and the conversions multiply it
    // back in.
    const double zoom = z / s;
    view.zoom = {zoom, zoom};
    // Pixels: x = tx·s + z·X and y = gap + ty·s + z·Y; the field area starts gap below the header band.
    view.translation = VECTOR2(float((left + width / 2 - z * (x0 + x1) / 2) / s),
                               float((top + h10 + depth / 2 - z * (y0 + y1) / 2) / s));
    return view;
}

// The one source of the view for drawing and for the conversions, which keeps presses in step with
// the picture. Reading the drill set's zoom directly would give the 0.1 marker on a fitted page.
DrillPanel::PageView DrillPanel::GetPageView() const {
    if (IsPageFittedToPaper()) return GetFittedPageView();
    return PageView{_drillSet->GetPageZoom(), _drillSet->GetPageTranslation()};
}

// Call this before changing zoom or translation by hand. It turns the computed fit into stored
// values, so the change starts from what the user sees; on a page already arranged it does
// nothing.
void DrillPanel::prv_ArrangePageView() {
    if (_drillSet == nullptr || !IsPageFittedToPaper()) return;
    const PageView view = GetFittedPageView();
    _drillSet->SetPageZoom(view.zoom.first, view.zoom.second);
    _drillSet->SetPageTranslation(view.translation);
}

// Writes the marker values instead of a computed view, so the page goes on following the paper
// afterwards.
void DrillPanel::FitPage() {
    if (_drillSet != nullptr) {
        _drillSet->SetPageZoom(kUnarrangedZoom, kUnarrangedZoom);
        _drillSet->SetPageTranslation(VECTOR2());
    }
    SetRedraw(true);
    Refresh(true);
}

// Call it before the change, while the subset still holds its old state. Without a current subset
// nothing is recorded.
void DrillPanel::prv_RecordSubsetUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subsetIndex = 0;
    const int set = sets->GetCurrentSet(&subsetIndex);
    if (Subset* subset = sets->GetSubset(set, subsetIndex)) {
        UndoSingleton::Instance()->AddAction(new UASubsetChange(subset, set, subsetIndex));
    }
}

// Scales by 1 + step about the middle of the printable area: a step of 0.0667 enlarges by 6.67%, a
// negative one shrinks.
void DrillPanel::Zoom(float step) {
    prv_RecordSubsetUndo();
    if (_drillSet == nullptr) return;
    prv_ArrangePageView();
    const float factor = step + 1.0f;
    auto [zx, zy] = _drillSet->GetPageZoom();
    // Already at the limit in the wanted direction: leaving here keeps the page from shifting when
    // its size can't change.
    if ((zx == kMinZoom && step < 0) || (zx == kMaxZoom && step > 0)) return;
    double nx = zx * factor, ny = zy * factor;
    // If one axis passes a limit, both are set to it, so clamping ends with equal zooms.
    if (nx < kMinZoom || ny < kMinZoom) {
        nx = ny = kMinZoom;
    } else if (nx > kMaxZoom || ny > kMaxZoom) {
        nx = ny = kMaxZoom;
    }
    const double s = _pageScale;
    const VECTOR2 t = _drillSet->GetPageTranslation();
    const double W = _printableWidth, H = _printableHeight;
    // The page point now at the middle, which must stay there. With W = 800, s = 5, t = 10 and a
    // zoom of 0.1, cx is (400 - 50) / 0.5 = 700. At zoom 0.2 the new translation is (400 - 700) /
    // 5 = -60, and -60 * 5 + 700 is 400 again.
    double cx = 0, cy = 0;
    if (s != 0.0) {
        cx = zx * s != 0.0 ? (W / 2 - t[0] * s) / (zx * s) : 0.0;
        cy = zy * s != 0.0 ? (H / 2 - t[1] * s) / (zy * s) : 0.0;
    }
    _drillSet->SetPageZoom(nx, ny);
    VECTOR2 moved;
    if (s != 0.0) {
        moved = VECTOR2(float((W / 2 - nx * s * cx) / s), float((H / 2 - ny * s * cy) / s));
    }
    _drillSet->SetPageTranslation(moved);
    // Box rectangles and font heights are held in values that depend on the zoom, so they are
    // redone before the repaint.
    LayoutTextBoxes();
    DelayedWXDraw();
    Refresh(true);
    Update();
}

// ---- Conversions ----

VECTOR3 DrillPanel::FieldToPage(const VECTOR3& field) const {
    // Page units are 100 to a field unit with y pointing down, before zoom and scale. Use this for
    // drawing into the scaled context, and FieldToScreen for comparing with mouse positions.
    const wxPoint offset = PagePainter::Get().GetCanvasImageOffset();
    return VECTOR3(field[0] * 100.0f + offset.x, -field[1] * 100.0f + offset.y, 0.0f);
}

wxPoint DrillPanel::FieldToPagePoint(float x, float y) const {
    const VECTOR3 page = FieldToPage(VECTOR3(x, y, 0.0f));
    return wxPoint(int(page[0]), int(page[1]));
}

wxRect DrillPanel::FieldToPageRect(float x1, float y1, float x2, float y2) const {
    // wxRect built from two points sorts them and counts both as inside, so corners may come in
    // either order and the size is one more than their difference: points 40 apart give 41.
    return wxRect(FieldToPagePoint(x1, y1), FieldToPagePoint(x2, y2));
}

// Shifts the origin from the field's centre to the picture's top left, flips y, then applies zoom,
// scale and translation. With fx = 10, fy = 5, gy = 1, zoom 0.1, scale 5 and no translation, the
// field's centre lands at (500, 255): gy / 10 adds the strip above the field.
VECTOR3 DrillPanel::FieldToScreen(const VECTOR3& field) const {
    float fx = 0, fy = 0, gy = 0;
    prv_FieldMeasures(fx, fy, gy);
    const PageView view = GetPageView();
    const auto [zx, zy] = view.zoom;
    const VECTOR2 t = view.translation;
    const float sx = field[0] + fx;
    const float sy = (gy / 10.0f + fy) - field[1];
    const double s = _pageScale;
    return VECTOR3(float(sx * 100.0 * (zx * s) + t[0] * s), float(sy * 100.0 * (zy * s) + t[1] * s), 0.0f);
}

wxPoint DrillPanel::FieldToScreenPoint(float x, float y) const {
    const VECTOR3 p = FieldToScreen(VECTOR3(x, y, 0.0f));
    return wxPoint(int(p[0]), int(p[1]));
}

wxRect DrillPanel::FieldToScreenRect(float x1, float y1, float x2, float y2) const {
    return wxRect(FieldToScreenPoint(x1, y1), FieldToScreenPoint(x2, y2));
}

// The inverse of FieldToScreen: with the values of its example, (500, 255) gives (0, 0) again. A
// zero zoom or scale yields the top left corner instead of a division by zero. Change both methods
// together, or presses miss what is drawn.
VECTOR3 DrillPanel::ScreenToField(const VECTOR3& point) const {
    float fx = 0, fy = 0, gy = 0;
    prv_FieldMeasures(fx, fy, gy);
    const PageView view = GetPageView();
    const auto [zx, zy] = view.zoom;
    const VECTOR2 t = view.translation;
    const double s = _pageScale;
    const double X = zx * s != 0.0 ? (point[0] - t[0] * s) / (zx * s * 100.0) : 0.0;
    const double Y = zy * s != 0.0 ? (point[1] - t[1] * s) / (zy * s * 100.0) : 0.0;
    return VECTOR3(float(X - fx), float((gy / 10.0f + fy) - Y), 0.0f);
}

VECTOR3 DrillPanel::EventToField(const wxMouseEvent& event) const {
    return ScreenToField(VECTOR3(float(event.GetX()), float(event.GetY()), 0.0f));
}

// Converts a size, not a position: no translation or offset goes in, and fractions are cut off.
wxSize DrillPanel::PageToPixels(float width, float height) const {
    const auto [zx, zy] = GetPageView().zoom;
    return wxSize(int(width * 100.0 * zx * _pageScale), int(height * 100.0 * zy * _pageScale));
}

// Uses the vertical zoom, as it serves font heights. At zoom 0.1 and scale 5, a font of 20 pixels
// is 0.4 field units high.
float DrillPanel::PixelsToField(float pixels) const {
    const double zy = GetPageView().zoom.second;
    if (_pageScale == 0.0 || zy == 0.0) return 0.0f;
    return float(pixels / (zy * _pageScale * 100.0));
}

// ---- Text boxes ----

wxTextCtrl* DrillPanel::GetTextBoxEditor(const DrillTextCtrlObj& box) const {
    for (const auto& control : _textBoxControls) {
        if (box.IsLinkedTo(control.get())) return control->GetControl();
    }
    return nullptr;
}

wxRect DrillPanel::prv_BoxScreenRect(const DrillTextCtrlObj& box) const {
    const float* hi = box.GetMaxCorner();
    const float* lo = box.GetMinCorner();
    return FieldToScreenRect(hi[0], hi[1], lo[0], lo[1]);
}

// Recomputes each box's rectangle and font height from the current view, and repaints. The linked
// editors are visible only during the synchronous Update, and all of them are hidden on return, so
// code that needs one open must show it afterwards.
void DrillPanel::LayoutTextBoxes() {
    Subset* subset = DrillSetListSingleton::GetInstance()->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    if (subset == nullptr) return;
    std::vector<wxTextCtrl*> shown;
    for (DrillTextCtrlObj& box : subset->GetTextCtrlList()) {
        const wxRect rect = prv_BoxScreenRect(box);
        wxFont font = box.GetFont();
        box.SetFontHeight(PixelsToField(float(font.GetPixelSize().GetHeight())));
        box.SetRect(rect);
        if (wxTextCtrl* editor = GetTextBoxEditor(box)) {
            editor->SetSize(rect, wxSIZE_AUTO);
            editor->Show();
            shown.push_back(editor);
        }
    }
    Refresh(false);
    Update();
    for (wxTextCtrl* editor : shown) editor->Hide();
}

// Expects the box to carry its window rectangle already, since the editor takes its place and size
// from it. The panel owns the window as its child, and the list holds the wrapper until the window
// is destroyed.
void DrillPanel::OnCreateTextBoxControl(DrillTextCtrlObj& box) {
    const wxRect& rect = box.GetRect();
    auto* text = new wxTextCtrl(this, kTextBoxControlId, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                                wxBORDER_SIMPLE | wxTE_RICH | wxTE_MULTILINE | wxTE_NO_VSCROLL, wxDefaultValidator,
                                wxTextCtrlNameStr);
    text->Bind(wxEVT_DESTROY, &DrillPanel::OnTextBoxControlDestroyed, this);
    auto control = std::make_shared<PageTextBoxControl>(text);
    _textBoxControls.push_back(control);
    box.LinkControl(control);
    // Shown only while the text-box tool edits the box.
    text->Hide();
}

void DrillPanel::prv_HideEditorsOfGoneBoxes() {
    // An undone creation takes the box off its page but keeps its editor for a redo:
    // an editor that no box of the page links to any more is hidden.
    Subset* subset = DrillSetListSingleton::GetInstance()->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    for (const auto& control : _textBoxControls) {
        wxTextCtrl* editor = control->GetControl();
        if (!editor->IsShown()) continue;
        bool onPage = false;
        if (subset != nullptr) {
            for (const DrillTextCtrlObj& box : subset->GetTextCtrlList()) onPage = onPage || box.IsLinkedTo(control.get());
        }
        if (!onPage) editor->Hide();
    }
}

void DrillPanel::OnTextBoxControlDestroyed(wxWindowDestroyEvent& event) {
    const wxObject* gone = event.GetEventObject();
    // Compares addresses only, because the window is already being destroyed. Without this the
    // list would keep wrappers around dead windows, which GetTextBoxEditor would hand out.
    std::erase_if(_textBoxControls, [gone](const auto& control) { return control->GetControl() == gone; });
    event.Skip();
}

// ---- Events ----

void DrillPanel::OnEraseBackground(wxEraseEvent& /*event*/) {}

void DrillPanel::OnPaint(wxPaintEvent& /*event*/) {
    // The page is composed in memory where the platform doesn't buffer windows itself, so the
    // layers drawn one after another don't flicker.
    wxAutoBufferedPaintDC dc(this);
    dc.SetMapMode(wxMM_TEXT);
    DrawDrillPage(dc);
}

void DrillPanel::OnFocus(wxFocusEvent& /*event*/) { SetDrillSet(cdz::kCurrentSet); }

void DrillPanel::OnSize(wxSizeEvent& event) {
    Refresh(true);
    event.Skip();
}

// Runs for edits by the user: the paint routine fills the editor with ChangeValue, which sends no
// text event, so painting adds no undo steps.
void DrillPanel::OnNotesText(wxCommandEvent& /*event*/) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subsetIndex = 0;
    const int set = sets->GetCurrentSet(&subsetIndex);
    Subset* subset = sets->GetSubset(set, subsetIndex);
    if (subset == nullptr) return;
    // One undo step for a run of typing: a new one when the run's step is no
    // longer the newest (undone, or another change came after it) or the page changed.
    UndoSingleton* undo = UndoSingleton::Instance();
    const SetCountPosition page(set, subsetIndex, 0);
    // Typing "abc" adds one step at "a"; at "b" and "c" its serial is still the newest, so they
    // join it. Zero means that no run is open.
    if (_notesStep == 0 || undo->GetNewestSerial() != _notesStep || !(page == _notesPage)) {
        undo->AddAction(new UASubsetChange(subset, set, subsetIndex));
        _notesStep = undo->GetNewestSerial();
        _notesPage = page;
    }
    subset->SetNotes(_notesEditor->GetValue());
}

void DrillPanel::OnNotesFocusLost(wxFocusEvent& event) {
    // Closes the run, so that typing after a return to the editor starts a new undo step even on
    // the same page.
    _notesStep = 0;
    event.Skip();
}

void DrillPanel::OnCurrentSetChanged(int set) {
    SetDrillSet(set);
    SetRedraw(true);
}

void DrillPanel::OnDrillPageRefresh() {
    // Before the repaint, or an editor whose box was undone would stay visible over the page.
    prv_HideEditorsOfGoneBoxes();
    Refresh(true, nullptr);
    Update();
}

// ---- Deferred redraw ----

bool DrillPanel::IsThreadRunning() const {
    std::lock_guard<std::mutex> lock(_redrawState->mutex);
    return _redrawState->running;
}

void DrillPanel::SetThreadRunning(bool running) {
    std::lock_guard<std::mutex> lock(_redrawState->mutex);
    _redrawState->running = running;
}

void DrillPanel::DelayedWXDraw() {
    {
        // The inner scope releases the lock before SetThreadRunning takes it again; std::mutex is
        // not recursive, so holding it there would hang.
        std::lock_guard<std::mutex> lock(_redrawState->mutex);
        if (_redrawState->running) {
            wxLogDebug("wxDrawUpdateThread::Extend");
            _redrawState->extend = true;
            return;
        }
    }
    auto thread = std::make_unique<wxDrawUpdateThread>(_redrawState, kRedrawDelayMs);
    // Running from here on, so that a page going before the thread starts still waits for it.
    SetThreadRunning(true);
    // A thread that fails to be created or started never reaches OnExit. The flag is therefore
    // cleared by hand on both failures, or every later request would only set extend and no redraw
    // would follow.
    if (thread->Create() != wxTHREAD_NO_ERROR) {
        thread.reset();
        SetThreadRunning(false);
        wxLogError("Can't create drillPanel thread!");
        return;
    }
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        thread.reset();
        SetThreadRunning(false);
        wxLogError("Can't start drillPanel thread!");
        return;
    }
    // A running detached thread deletes itself when it ends.
    thread.release();
}

// Called through CallAfter on the GUI thread, so the counter needs no lock.
void DrillPanel::OnDeferredRedraw() {
    SetRedraw(true);
    ++_deferredRefreshes;
    Refresh(true);
}

// Update makes the paint happen before this returns, which keeps a drag in step with the mouse.
// The deferred request adds one more repaint after the movement settles.
void DrillPanel::prv_RefreshNow(bool deferred) {
    if (deferred) DelayedWXDraw();
    Refresh(true);
    Update();
}

// ---- Mouse ----

void DrillPanel::LeftMouseDown(wxMouseEvent& event) {
    wxLogStatus("DrillPanel::LeftMouseDown SetFocus()");
    SetFocus();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // The same press is kept twice: p in field units for model objects, _anchor in window pixels
    // for rectangles, handles and panning.
    const VECTOR3 p = EventToField(event);
    performers->SetSelectRectStart(p);
    _anchor = event.GetPosition();
    ToolSingleton* tools = ToolSingleton::Instance();
    if (tools->GetCurrentToolId() == cdz::kToolPrintTxtCtrl) {
        auto* textTool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool());
        if (textTool != nullptr) {
            // The old selection is dropped before the hit tests; a press on a box selects it again
            // below.
            if (textTool->HasSelection()) {
                textTool->SetCurrentSelection(nullptr, 0);
                wxLogStatus("DrillPanel::LeftMouseDown 2 SetFocus()");
                SetFocus();
            }
            if (textTool->IsPlacing()) {
                textTool->BeginNewTextBox(_anchor.x, _anchor.y, p);
            }
        }
    } else if (tools->GetCurrentToolId() == cdz::kToolPrintArrow) {
        auto* arrowTool = dynamic_cast<ToolPrintArrow*>(tools->GetActiveTool());
        if (arrowTool != nullptr && arrowTool->IsPlacing()) {
            arrowTool->BeginNewArrow(_anchor.x, _anchor.y, p);
            Refresh(true);
            Update();
            return;
        }
    }
    Subset* subset = sets->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    // Labels: a press on one drags it with the label tool, and selects nobody. An arrow node or
    // a text box under it still takes the press.
    const bool labelHit = prv_BeginLabelDrag(p);
    // Arrow nodes.
    if (subset != nullptr) {
        // A null arrow fails the inner loop's condition and is skipped. The first node within the
        // hit radius wins, not the nearest.
        for (const auto& arrow : subset->GetArrows()) {
            for (int i = 0; arrow && i < arrow->GetNodeCount(); ++i) {
                const VECTOR3* node = arrow->GetNodePosition(i);
                if (node == nullptr || !IsHit(*node, p)) continue;
                // Recorded before the drag moves the node, so one undo restores its place from
                // before the press.
                prv_RecordSubsetUndo();
                if (!tools->SetTool(cdz::kToolPrintArrow)) {
                    wxLogWarning("DrillPanel::LeftMouseDown - setting tool print arrow failed.");
                    return;
                }
                if (auto* arrowTool = dynamic_cast<ToolPrintArrow*>(tools->GetActiveTool())) {
                    arrowTool->BeginNodeDrag(arrow, i);
                }
                return;
            }
        }
        // Text boxes: a handle, else the inside.
        for (DrillTextCtrlObj& box : subset->GetTextCtrlList()) {
            const wxRect rect = prv_BoxScreenRect(box);
            int pick = 0;
            // Handles are tested before the inside, so a press where they overlap takes the
            // handle. The test fills in pick, which tells the tool which handle was taken; 0
            // stands for the inside.
            if (box.GetExpand().HitTestOnPage(*this, _anchor, pick) ||
                box.GetRotate().HitTestOnPage(*this, _anchor, pick, true)) {
                tools->SetTool(cdz::kToolPrintTxtCtrl);
                if (auto* textTool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool())) {
                    textTool->SetCurrentSelection(&box, pick);
                }
                Refresh(true);
                Update();
                return;
            }
            if (rect.Contains(_anchor)) {
                // The page may have been panned since the rectangle was last laid out, so editor
                // and box get the current one before the tool takes over.
                if (wxTextCtrl* editor = GetTextBoxEditor(box)) editor->SetSize(rect, wxSIZE_AUTO);
                box.SetRect(rect);
                tools->SetTool(cdz::kToolPrintTxtCtrl);
                if (auto* textTool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool())) {
                    textTool->SetCurrentSelection(&box, 0);
                }
                Refresh(true);
                Update();
                return;
            }
        }
    }
    // Performers.
    bool hit = labelHit;
    const auto& list = PerformerListSingleton::GetPerformerList();
    for (size_t i = 0; i < list.size() && !labelHit; ++i) {
        if (list[i] && IsHit(list[i]->GetPosition(), p)) {
            // One hit of two names: the performers pass and the performer's index.
            const int names[2] = {cdz::kPickPerformer, int(i)};
            // The page has no drag to complete: the move is recorded at once.
            if (performers->ProcessMouseHits(2, names)) {
                performers->RecordSelectionMove();
            }
            hit = true;
            break;
        }
    }
    if (!hit) {
        // Only Ctrl alone keeps the selection; Ctrl with Shift clears it. In both cases the rubber
        // band is drawn from now on, until LeftMouseUp removes it.
        if (event.GetModifiers() != wxMOD_CONTROL) {
            performers->ClearSelection();
        }
        AddDrawFunction("DrawSelectionSquare", &DrillPanel::DrawSelectionSquare);
    }
    Refresh(true);
    Update();
}

// Looks for the first drawn label under p, switches to the label tool and starts its drag. It
// returns true only once the drag has begun; if the tool can't be set, the press goes on to the
// other tests as if no label was there.
bool DrillPanel::prv_BeginLabelDrag(const VECTOR3& p) {
    int subsetIndex = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subsetIndex);
    // Labels are measured as the page draws them: in page units, in the label font.
    wxBitmap scratch(1, 1);
    // A memory context can measure text only with a bitmap selected, so one pixel is enough.
    wxMemoryDC dc(scratch);
    const wxFont& font = PerformerListSingleton::GetInstance()->GetLabelFont();
    if (font.IsOk()) dc.SetFont(font);
    const VECTOR3 at = FieldToPage(p);
    // Rounded down rather than cut towards zero, so -0.5 becomes -1; a cast alone would give 0 and
    // shift presses at negative coordinates by one.
    const wxPoint pressed(int(std::floor(at[0])), int(std::floor(at[1])));
    const auto& list = PerformerListSingleton::GetPerformerList();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<Performer>& performer = list[i];
        // Only the labels the page draws, where it draws them: a label too short to clear its
        // marker is drawn beyond it, and a press on the marker selects the performer.
        if (!performer || !performer->IsDisplayed() || !performer->HasSubset(set, subsetIndex)) continue;
        if (!performer->GetPageLabelBox(dc, set, subsetIndex).Contains(pressed)) continue;
        ToolSingleton* tools = ToolSingleton::Instance();
        if (!tools->SetTool(cdz::kToolPerformerLabel)) return false;
        auto* labelTool = dynamic_cast<ToolPerformerLabel*>(tools->GetActiveTool());
        if (labelTool == nullptr) return false;
        // The callback refers to the local dc, so it is good only until this method returns.
        labelTool->BeginLabelDrag(performer, int(i), [&dc, set, subsetIndex](const Performer& moving) {
            VECTOR2 shown;
            moving.GetPageLabelBox(dc, set, subsetIndex, &shown);
            return shown;
        });
        return true;
    }
    return false;
}

void DrillPanel::MouseMotion(wxMouseEvent& event) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    if (performers->IsPlaying()) return;
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const VECTOR3 p = EventToField(event);
    performers->SetSelectRectEnd(p);
    wxString depth;
    const wxString width = Gui::Instance()->GetReadablePosition(p, depth, false);
    sets->SetPositionText(width, depth);
    ToolSingleton* tools = ToolSingleton::Instance();
    Subset* subset = sets->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    // Dragging with the right button pans, unless the page view is locked or a text box is
    // selected but not being dragged. The undo step was recorded at the press, so the whole drag
    // is undone at once.
    if (event.RightIsDown()) {
        if (subset == nullptr || subset->IsPageViewLocked() || _drillSet == nullptr) return;
        if (tools->GetCurrentToolId() == cdz::kToolPrintTxtCtrl) {
            auto* textTool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool());
            if (textTool != nullptr && textTool->HasSelection() && !textTool->IsDragging()) return;
        }
        prv_ArrangePageView();
        VECTOR2 t = _drillSet->GetPageTranslation();
        if (_pageScale != 0.0) {
            // Pixels become stored translation by dividing by the scale, not the zoom: 30 pixels
            // at scale 5 add 6. The anchor moves along after each event, so each adds only its own
            // part.
            t = VECTOR2(float(t[0] + (event.GetX() - _anchor.x) / _pageScale),
                        float(t[1] + (event.GetY() - _anchor.y) / _pageScale));
        } else {
            t = VECTOR2();
        }
        _drillSet->SetPageTranslation(t);
        _anchor = event.GetPosition();
        prv_RefreshNow(true);
        return;
    }
    if (!event.LeftIsDown()) {
        // Rebuilt at each move without a button pressed; the paint routine draws handles on the
        // boxes listed here.
        _hoveredBoxes.clear();
        if (subset != nullptr) {
            for (const DrillTextCtrlObj& box : subset->GetTextCtrlList()) {
                if (prv_BoxScreenRect(box).Contains(event.GetPosition())) _hoveredBoxes.insert(box.GetId());
            }
        }
        prv_RefreshNow(true);
        return;
    }
    // A tool that is in the middle of its work takes the move and returns. An idle one falls
    // through, and the drag becomes a rubber band.
    const int toolId = tools->GetCurrentToolId();
    if (toolId == cdz::kToolPerformerLabel) {
        auto* labelTool = dynamic_cast<ToolPerformerLabel*>(tools->GetActiveTool());
        if (labelTool != nullptr && labelTool->HasPerformer()) {
            labelTool->OnMouseMotion(p);
            prv_RefreshNow(true);
            return;
        }
    } else if (toolId == cdz::kToolPrintTxtCtrl) {
        auto* textTool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool());
        if (textTool != nullptr && textTool->IsDragging()) {
            textTool->OnMouseMotion(p);
            prv_RefreshNow(true);
            return;
        }
    } else if (toolId == cdz::kToolPrintArrow) {
        auto* arrowTool = dynamic_cast<ToolPrintArrow*>(tools->GetActiveTool());
        if (arrowTool != nullptr && (arrowTool->IsPlacing() || arrowTool->IsDraggingNode())) {
            arrowTool->OnMouseMotion(p);
            prv_RefreshNow(true);
            return;
        }
    }
    // The rubber band.
    const VECTOR3& start = performers->GetSelectRectStart();
    const float loX = std::min(start[0], p[0]), hiX = std::max(start[0], p[0]);
    const float loY = std::min(start[1], p[1]), hiY = std::max(start[1], p[1]);
    Groups& groups = performers->GetGroups();
    // The members of the previous band are deselected before the new ones are collected, so a
    // performer drops out of the selection when the band shrinks past it.
    if (auto* band = dynamic_cast<PerformerGroup*>(groups.FindGroup("SELECTION2"))) {
        performers->DeselectGroup(band);
        groups.DeleteGroup("SELECTION2", false);
    }
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        if (!performer) continue;
        const VECTOR3 at = performer->GetPosition();
        // Strict on all sides, so a band without width or height takes nobody.
        if (at[0] > loX && at[0] < hiX && at[1] > loY && at[1] < hiY) {
            groups.AddToPerformerGroup(performer, "SELECTION2");
        }
    }
    if (Group* band = groups.FindGroup("SELECTION2")) {
        performers->SelectGroup(band, false);
    }
    prv_RefreshNow(true);
}

void DrillPanel::LeftMouseUp(wxMouseEvent& event) {
    _groups.RemoveFromGroup("DrawSelectionSquare", "DrillPanel", true);
    // The temporary group goes without a DeselectGroup call, unlike during the drag, so those last
    // inside the band stay selected.
    PerformerListSingleton::GetInstance()->GetGroups().DeleteGroup("SELECTION2", false);
    ToolSingleton* tools = ToolSingleton::Instance();
    const int toolId = tools->GetCurrentToolId();
    if (toolId == cdz::kToolPerformerLabel) {
        if (Tool* labelTool = tools->GetActiveTool()) labelTool->OnMouseUp(VECTOR3());
    } else if (toolId == cdz::kToolPrintTxtCtrl) {
        auto* textTool = dynamic_cast<ToolPrintTxtCtrl*>(tools->GetActiveTool());
        if (textTool != nullptr && (textTool->IsPlacing() || textTool->IsDragging())) {
            textTool->OnMouseUp(event.GetX(), event.GetY(), EventToField(event));
        }
    } else if (toolId == cdz::kToolPrintArrow) {
        auto* arrowTool = dynamic_cast<ToolPrintArrow*>(tools->GetActiveTool());
        if (arrowTool != nullptr && (arrowTool->IsPlacing() || arrowTool->IsDraggingNode())) {
            arrowTool->OnMouseUp(event.GetX(), event.GetY(), EventToField(event));
        }
    }
    tools->UpdateToolDisplay();
    // A click beside everyone or a band may have changed the selection: its count and largest step show.
    PerformerListSingleton::GetInstance()->ShowSelectedCount();
    PerformerListSingleton::GetInstance()->RefreshLargestStep();
    prv_RefreshNow(true);
}

void DrillPanel::RightMouseDown(wxMouseEvent& event) {
    // Recorded here and not in MouseMotion, which would otherwise add a step for each move of the
    // pan.
    prv_RecordSubsetUndo();
    _anchor = event.GetPosition();
    wxLogStatus("DrillPanel::RightMouseDown SetFocus()");
    SetFocus();
}

void DrillPanel::RightMouseUp(wxMouseEvent& /*event*/) { DelayedWXDraw(); }

void DrillPanel::MiddleMouseDown(wxMouseEvent& event) {
    _anchor = event.GetPosition();
    wxLogStatus("DrillPanel::MiddleMouseDown SetFocus()");
    SetFocus();
}

void DrillPanel::MouseWheel(wxMouseEvent& event) {
    Subset* subset = DrillSetListSingleton::GetInstance()->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    if (subset == nullptr || subset->IsPageViewLocked() || event.GetWheelDelta() == 0) return;
    // One notch, a rotation equal to the delta, gives 1/15, or 6.7% of zoom; with Ctrl it gives
    // 1/300. Turning the other way makes the step negative. The zero test above protects this
    // division.
    float step = float(event.GetWheelRotation()) / float(event.GetWheelDelta()) / 15.0f;
    if (event.ControlDown()) step /= 20.0f;
    Zoom(step);
}
