/*
 * Runs the OpenGL canvas of the field: draws its frames and turns mouse and key events into camera
 * moves, picks and edits of the drill. A frame starts with the background, from a cache where
 * possible, and lays the drill, the tool and the performers over it. A left press draws the scene
 * in OpenGL's selection mode and keeps the winning pass in _pickName, by which the motion and
 * release handlers route the drag. The press also opens a gesture that gathers the edits until the
 * release completes it or a lost mouse capture reverts it. Nothing is drawn before InitGL has made
 * the context.
 */
#include "view/GL_Window.h"

#include "foundation/FieldView.h"
#include "foundation/Ids.h"

#include "view/FieldFrameStore.h"
#include "view/FrameAccess.h"
#include "view/GLExtensions.h"
#include "performers/Group.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "forms/Form.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "undo/UndoSingleton.h"
#include "view/CanvasTools.h"
#include "view/MainView.h"
#include "view/GLBitmapFont.h"
#include "performers/GOFunction.h"
#include "view/GUI.h"
#include "view/PriorityHitList.h"
#include "view/Selection.h"
#include "view/Tool.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <cstdlib>
#include <stdexcept>

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace {
// Redraws asked for and not yet begun, shared by all canvases. display takes one off, and
// mouseMotion asks for no further camera redraw while one is outstanding.
int gGlPendingRedraws = 0;

// The forms of the current subset, or none.
const std::vector<std::shared_ptr<Form>>* CurrentForms(DrillSet* drillSet) {
    // A missing set and a missing subset both give null, so callers have one test to make. The
    // pointer leads into the subset and holds no longer than the subset does.
    Subset* subset = drillSet != nullptr ? drillSet->GetSubset(cdz::kCurrentSubset) : nullptr;
    return subset != nullptr ? &subset->GetForms() : nullptr;
}

// In performer mode a press on a performer takes the performer, even where it stands on a
// form's dot (which would rank higher): the forms' hits there only select their performers,
// so a press on a performer of a form would otherwise grab nothing to drag. The buffer keeps
// its layout; the forms' hits are left out when a performer was hit.
std::vector<unsigned int> PerformersBeforeForms(int hits, const unsigned int* buffer) {
    // Two passes are needed, because a form's record may come before the performer's that rules it
    // out.
    std::vector<unsigned int> kept;
    bool performerHit = false;
    // A selection record is the number of names, the nearest and farthest depth, then the names,
    // outermost first. A hit with the names {pass, 7} thus takes 3 + 2 = 5 entries, and record[3]
    // is the pass.
    const unsigned int* record = buffer;
    for (int i = 0; i < hits; ++i) {
        performerHit = performerHit || (record[0] > 0 && record[3] == unsigned(cdz::kPickPassPerformers));
        record += 3 + record[0];
    }
    record = buffer;
    for (int i = 0; i < hits; ++i) {
        const unsigned int size = 3 + record[0];
        // Records without names have no pass to compare and are kept, as are the tool's.
        if (!performerHit || record[0] == 0 || record[3] != unsigned(cdz::kPickPassForms)) {
            kept.insert(kept.end(), record, record + size);
        }
        record += size;
    }
    return kept;
}

// Counts the records left after filtering by stepping over their lengths. With one record of two
// names and one of a single name the buffer has 5 + 4 = 9 entries; at goes 0, 5, 9 and the answer
// is 2.
int CountHits(const std::vector<unsigned int>& buffer) {
    int hits = 0;
    for (size_t at = 0; at < buffer.size(); at += 3 + buffer[at]) {
        ++hits;
    }
    return hits;
}
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(GL_Window, wxGLCanvas)
    EVT_IDLE(GL_Window::idle)
    EVT_LEFT_DOWN(GL_Window::leftMouseDown)
    EVT_RIGHT_DOWN(GL_Window::rightMouseDown)
    EVT_MIDDLE_DOWN(GL_Window::middleMouseDown)
    EVT_MOTION(GL_Window::mouseMotion)
    EVT_LEFT_UP(GL_Window::mouseUp)
    EVT_MIDDLE_UP(GL_Window::mouseUp)
    EVT_RIGHT_UP(GL_Window::mouseUp)
    EVT_MOUSEWHEEL(GL_Window::mouseWheel)
    EVT_LEAVE_WINDOW(GL_Window::OnLeaveWindow)
    EVT_CHAR_HOOK(GL_Window::keyPressed)
    EVT_KEY_UP(GL_Window::OnKeyUp)
    EVT_SIZE(GL_Window::resize)
    EVT_MOUSE_CAPTURE_LOST(GL_Window::OnMouseCaptureLost)
    EVT_ERASE_BACKGROUND(GL_Window::OnEraseBackground)
    EVT_PAINT(GL_Window::paint)
wxEND_EVENT_TABLE()
    // clang-format on

    int GL_Window::GetPendingRedraws() {
    return gGlPendingRedraws;
}
void GL_Window::AddPendingRedraw() { ++gGlPendingRedraws; }

wxGLAttributes GL_Window::DefaultAttributes() {
    wxGLAttributes attributes;
    // EndList closes the list and must come last, after the chained settings.
    attributes.PlatformDefaults().MinRGBA(8, 8, 8, 8).DoubleBuffer().Depth(24).EndList();
    return attributes;
}

// Makes the canvas without an OpenGL context; that waits for InitGL.
GL_Window::GL_Window(wxWindow* parent, const wxGLAttributes& attributes, wxWindowID id, const wxPoint& pos,
                     const wxSize& size, long style, const wxString& name, const wxPalette& palette)
    : wxGLCanvas(parent, attributes, id, pos, size, style, name, palette),
      _gui(Gui::Instance()),
      _performers(PerformerListSingleton::GetInstance()),
      _sets(DrillSetListSingleton::GetInstance()),
      _tools(CanvasTools::Instance()),
      _popupMenu(std::make_unique<wxMenu>()) {
    SetBackgroundColour(wxColour("DARK GREY"));
    _popupMenu->Append(5007, _("Undo\tCtrl-z"), _("Undo Last Action"));
    _popupMenu->Append(5008, _("Redo\tCtrl-y"), _("Redo Action"));
    wxLogStatus("GL_Window::GL_Window");
    // The camera is a member and dies with the canvas, which is why the destructor gives it back
    // through ReleaseCamera.
    _gui->SetCamera(&_camera);
}

GL_Window::~GL_Window() {
    // A session closed right after its first frame keeps its background all the same.
    prv_KeepStartBackground();
    // The Gui's pointer to the font is cleared before the font is freed. The Gui may have gone
    // first during shutdown, hence the test.
    if (Gui::HasInstance()) {
        Gui::Instance()->SetBitmapFont(nullptr);
    }
    _font.reset();
    _popupMenu.reset();
    Gui::ReleaseCamera(&_camera);
    _gui = nullptr;
    _performers = nullptr;
    _sets = nullptr;
    _tools = nullptr;
    if (_context != nullptr) {
        // The context is freed before it is counted as destroyed, so whoever sees the new count
        // knows the old names are gone.
        _context.reset();
        GLExtensions::ContextDestroyed();
    }
}

// Makes the context and sets the drawing state that frames rely on. It may run again: the old
// context is then dropped and counted first. If the parent is no MainView, _panelMain stays null
// and display draws nothing.
void GL_Window::InitGL() {
    _panelMain = dynamic_cast<MainView*>(GetParent());
    if (_context != nullptr) {
        _context.reset();
        GLExtensions::ContextDestroyed();
    }
    wxGLContextAttrs contextAttributes;
    // The drawing here uses the fixed pipeline (matrix stacks, immediate mode, selection mode),
    // which a version 1.4 context has.
    contextAttributes.PlatformDefaults().MajorVersion(1).MinorVersion(4).EndList();
    _context = std::make_unique<wxGLContext>(this, nullptr, &contextAttributes);
    if (!_context->IsOK()) {
        // Some drivers refuse an explicit old version; their default context serves as well.
        wxLogWarning("GL_Window::InitGL the requested context version is not available, using the default");
        _context = std::make_unique<wxGLContext>(this);
        // The assignment above freed the refused context, so that one is counted as well.
        GLExtensions::ContextDestroyed();
    }
    // All the state set below belongs to the current context, so this has to come first.
    SetCurrent(*_context);
    // A fresh context holds none of the old one's textures.
    _fieldCache = FieldFrameCache();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glClearColor(0.2f, 0.2f, 0.3f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later drawing wins, so things lying in one plane show in the order they
    // are drawn; OpenGL's default, GL_LESS, would keep the earlier one.
    glDepthFunc(GL_LEQUAL);

    _font = std::make_unique<GLBitmapFont>();
    // The assignment above has just freed any earlier font, so the Gui gets the new pointer
    // straight away.
    _gui->SetBitmapFont(_font.get());

    // Front faces take their ambient and diffuse colour from the current colour wherever
    // GL_COLOR_MATERIAL is enabled, as GLPainter::Lighting does.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    // A fourth component of 0 makes this a direction rather than a place: parallel light from
    // above and from negative y. OpenGL transforms it by the modelview matrix at the time of the
    // call, the identity in a new context.
    const GLfloat lightPosition[] = {0.0f, -6.0f, 12.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    const GLfloat ambient[] = {0.8f, 0.8f, 0.8f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

    // resize reads the canvas itself and not the event, so an empty event is enough to give the
    // camera its first viewport. It does nothing while the canvas is hidden.
    wxSizeEvent sizeEvent;
    resize(sizeEvent);
}

bool GL_Window::SetCurrentContext() {
    // A canvas can be made current only once its window is on screen. Callers that get false give
    // up their frame or their pick.
    if (!IsShownOnScreen() || _context == nullptr) {
        wxLogWarning("GL_Window::SetCurrentContext Cannot set hidden GLContext as current");
        return false;
    }
    return SetCurrent(*_context);
}

// Draws one whole frame. Besides paint, several handlers call it directly to show their result at
// once, so it checks for itself that there is something to draw with.
void GL_Window::display() {
    // Counted down ahead of the early returns: a frame that cannot be drawn would otherwise leave
    // the count up and keep mouseMotion from asking for another.
    if (gGlPendingRedraws > 0) {
        --gGlPendingRedraws;
    }
    if (_context == nullptr || _panelMain == nullptr) {
        return;
    }
    // After the renderer is gone (shutdown) the canvas has nothing left to draw.
    if (!Gui::HasInstance() || Gui::Instance() != _gui) {
        return;
    }
    if (_panelMain->GetViewMode() == cdz::kViewPrintLayout) {
        return;
    }
    if (!SetCurrentContext()) {
        wxLogWarning("GL_Window::display could not set GLContext as current");
        return;
    }
    // The keys held now decide what is hidden, so the options go out before anything of this frame
    // is drawn.
    prv_HandDrawOptions();
    // Both camera moves come before the projection is applied; later they would show only in the
    // next frame.
    _gui->GetCameraGlide().Step(_camera);
    CameraFollowPerformer();
    // The frame starts from the camera, whatever drew in this context since the last one.
    const wxSize client = GetClientSize();
    glViewport(0, 0, client.x, client.y);
    _camera.ApplyProjection(false);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const int mode = _camera.GetMode();
    // The background is laid in drawing order, without depth.
    glDisable(GL_DEPTH_TEST);
    if (mode != cdz::kViewCloseUp) {
        // The background changes only with the view or the field: most frames lay it from the cache.
        FieldFrameCache::Key key = _gui->GetFieldFrameKey();
        // The tool's layer is part of the cached picture and so part of its key. Zero means there
        // is no layer, which also covers a missing _tools for the DrawFieldLayer call below.
        key.layer = _tools != nullptr ? _tools->PrepareFieldLayer() : 0;
        const bool firstFrame = _frameCount == 0 && !_startBackgroundFile.empty();
        // Tried before the lookup, so that an adopted picture is found by Draw and the first frame
        // need not draw the field.
        if (firstFrame) {
            prv_AdoptStartBackground(key);
        }
        if (!_fieldCache.Draw(key)) {
            _gui->DrawSkybox(GL_RENDER);
            _gui->DrawFieldSurface();
            if (key.layer != 0) {
                _tools->DrawFieldLayer();
            }
            // Has to come straight after the background: whatever was drawn before it would end up
            // in the cached picture. The bull pen follows outside the cache and is drawn in each
            // of these frames.
            _fieldCache.Capture(key, firstFrame);
            if (firstFrame && _fieldCache.IsKept()) {
                // Taken now (later frames may keep another background), written once the
                // frame is shown, or when the canvas goes before that.
                _startPixels = _fieldCache.ReadBack();
                CallAfter([this] { prv_KeepStartBackground(); });
            }
        }
        _gui->DrawBullPen();
    }
    // The background writes no depth. Clearing the depth after it lets a software renderer
    // lay the kept background as a plain copy, with no clear of its own to carry out first.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);

    if (mode != cdz::kViewEditor2D && mode != cdz::kViewCloseUp) {
        // These lie flat on the field and cover one another in drawing order, so the depth test
        // would only get in the way.
        glDisable(GL_DEPTH_TEST);
        if (Selection* selection = _gui->GetSelection()) {
            selection->Draw(GL_RENDER);
        } else {
            wxLogError("GL_Window::display GUI Selection doesn't exist!");
        }
        glEnable(GL_DEPTH_TEST);
        // The names go out together, over every leader line.
        _gui->GetSpriteBatch().Open(SpriteBatch::Order::ByPicture);
        _performers->DrawLabels(GL_RENDER);
        _gui->GetSpriteBatch().Close();
        // Highlights, the selection and the forms are left out during playback; the current set
        // and the paths stay.
        if (!_performers->IsPlaying()) {
            _performers->DrawHighlights(GL_RENDER);
            _performers->DrawSelectionGroup(GL_RENDER);
            _sets->DrawForms(GL_RENDER);
        }
        _sets->DrawCurrentSet(GL_RENDER);
        _performers->DrawAllPaths(GL_RENDER);
    }

    // Drawn in every view mode that gets this far. In the close-up view the tool and the edge
    // strip are all that display draws.
    DrawTool(GL_RENDER);

    if (mode != cdz::kViewEditor2D && mode != cdz::kViewCloseUp) {
        // Runs of performers with one marker picture go out in one draw each, in their order.
        _gui->GetSpriteBatch().Open(SpriteBatch::Order::Kept);
        // The bodies seen small go out together, in one draw at the end.
        _gui->BeginFarBodies();
        // The callbacks run while the batch is open. Whatever they draw through GLPainter::Begin
        // or its marbles flushes the waiting markers first, which keeps the order.
        prv_RunDrawingCallbacks();
        _gui->EndFarBodies();
        _gui->GetSpriteBatch().Close();
        _gui->DrawScenery(GL_RENDER);
    }

    // Last before the swap, so that the strip lies over everything else.
    DrawEdgeHighlight();
    SwapBuffers();
    // Counted after the swap: idle loads the deferred pictures only once a frame has been shown,
    // and the start background is tried only at count 0.
    if (++_frameCount == 1) {
        wxLogStatus("GL_Window::display first frame drawn");
    }
}

// Looks for a background stored under this frame's fingerprint and size and puts it into the
// cache. The key and fingerprint are remembered because the picture is written later, when the
// view may have changed.
void GL_Window::prv_AdoptStartBackground(const FieldFrameCache::Key& key) {
    _startKey = key;
    _startFingerprint = _gui->GetFieldFrameFingerprint(key);
    const auto pixels = FieldFrameStore::Read(_startBackgroundFile, _startFingerprint, key.viewport[2], key.viewport[3]);
    // Four bytes for each pixel of the viewport: 800 by 600 makes 1,920,000. Without a usable
    // picture the cache is left to miss, and display draws the field in full.
    if (pixels != nullptr &&
        _fieldCache.Adopt(key, pixels.get(), size_t(key.viewport[2]) * size_t(key.viewport[3]) * 4)) {
        wxLogStatus("GL_Window::display the field's background is the one kept by the last start");
    }
}

// Writes the first frame's background once. It is called both after that frame and from the
// destructor, and whichever comes second finds nothing to write; nor is there anything when the
// picture was adopted from the file.
void GL_Window::prv_KeepStartBackground() {
    if (_startPixels.empty()) {
        return;
    }
    const std::vector<unsigned char> pixels = std::move(_startPixels);
    // A vector that has been moved from need not be empty by the standard, and the test above
    // relies on it being so.
    _startPixels.clear();
    if (!FieldFrameStore::Write(_startBackgroundFile, _startFingerprint, _startKey.viewport[2], _startKey.viewport[3],
                                pixels)) {
        wxLogWarning("GL_Window could not keep the field's background in %s", _startBackgroundFile);
    }
}

FieldDrawOptions GL_Window::FrameDrawOptions(const FieldView& keys, int toolMode) {
    FieldDrawOptions options;
    options.toolMode = toolMode;
    options.hidePerformers = keys.IsKeyDown('S');
    options.hideExpandWidget = keys.IsKeyDown('A');
    options.hideRotateWidget = keys.IsKeyDown('Z');
    // Control has to be held alone: with Shift as well the modifiers are a different value and the
    // comparison fails.
    options.pivotOnly = keys.GetModifiers() == wxMOD_CONTROL;
    return options;
}

// Hands the same options to the performers and the sets. It runs before picks as well as before
// frames, so that what a held key hides on the screen can be hidden from the mouse too.
void GL_Window::prv_HandDrawOptions() {
    const int toolMode = _tools != nullptr ? _tools->GetToolMode() : int(cdz::kToolModePerformers);
    const FieldDrawOptions options = FrameDrawOptions(FieldView::Get(), toolMode);
    _performers->SetDrawOptions(options);
    _sets->SetDrawOptions(options);
}

// A callback may change the group "PLS" (playback swaps its member), so the
// members are taken before any of them runs.
void GL_Window::prv_RunDrawingCallbacks() {
    Groups& functions = _performers->GetFunctionList();
    const int count = functions.GetGroupMemberCount("PLS");
    Group* group = count > 0 ? functions.FindGroup("PLS") : nullptr;
    if (group == nullptr) {
        return;
    }
    // The copies share ownership: a callback that an earlier one takes out of the group still
    // exists when its turn comes, and still runs in this frame.
    std::vector<std::shared_ptr<GOFunction>> callbacks;
    for (int i = 0; i < count; ++i) {
        // Members of the group that are no GOFunction are passed over.
        if (auto callback = std::dynamic_pointer_cast<GOFunction>(group->GetObjectAt(i))) {
            callbacks.push_back(std::move(callback));
        }
    }
    for (const auto& callback : callbacks) {
        callback->Call(_performers, -1);
    }
}

void GL_Window::CameraFollowPerformer() {
    if (_performers->GetPerformerCount() == 0 || !_performers->IsFollowingPerformer()) {
        return;
    }
    std::shared_ptr<Performer> performer = _performers->GetFollowedPerformer();
    if (!performer) {
        wxLogError("GL_Window::CameraFollowPerformer: Performer doesn't exist");
        return;
    }
    // The camera rests while the left button is down, so that the field does not slide away under
    // a drag.
    if (!wxGetMouseState().LeftIsDown()) {
        VECTOR3 focus = performer->GetPosition();
        // The camera looks slightly beside the performer: at y = 10 the focus is at 9.75.
        focus[1] -= 0.25f;
        _gui->GetCameraGlide().Follow(_camera, focus);
    }
}

// Lays a translucent strip along the edge the mouse is near, where a press toggles the docked
// panes. The tests run bottom, top, left, right and the first match wins, so the corners belong to
// the horizontal strips.
void GL_Window::DrawEdgeHighlight() {
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    const wxSize client = GetClientSize();
    const int w = int(client.x * _camera.GetScaleFactor());
    const int h = int(client.y * _camera.GetScaleFactor());
    const int x = mouse.x;
    const int y = mouse.y;

    int stripX = 0, stripY = 0, stripW = 0, stripH = 0;
    bool wide = false;
    // The mouse counts y from the top and the drawing below from the bottom. With h = 600, a mouse
    // at y = 595 gives the strip at stripY = 0, and one at y = 4 gives it at 593.
    if (y >= h - 7 && y <= h - 2 && x >= 2 && x <= w - 2) {
        stripW = w, stripH = 7, wide = true;
    } else if (y >= 2 && y <= 7 && x >= 2 && x <= w - 2) {
        stripW = w, stripH = 7, stripY = h - 7, wide = true;
    } else if (y >= 2 && y <= h - 1 && x >= 2 && x <= 7) {
        stripW = 8, stripH = h;
    } else if (y >= 2 && y <= h - 1 && x >= w - 7 && x <= w - 2) {
        stripW = 8, stripH = h, stripX = w - 7;
    } else {
        return;
    }
    const int rowBytes = wide ? w / 8 + 1 : 1;
    const std::vector<GLubyte> bits(size_t(rowBytes) * size_t(stripH), 0xff);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit for each pixel, with the origin at the bottom left.
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The colour is set before the raster position because glRasterPos takes the current colour
    // along for the bitmap; a later change would have no effect on it.
    glColor4f(0.0f, 0.0f, 0.8f, 0.5f);
    glRasterPos2i(stripX, stripY);
    glBitmap(stripW, stripH, 0, 0, 0, 0, bits.data());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void GL_Window::DrawTool(unsigned int renderMode) {
    if (_tools != nullptr && _tools->IsToolActive()) {
        _tools->Draw(renderMode);
    }
}

void GL_Window::Zoom(float step) {
    _camera.Zoom(step);
    Refresh(false);
}

// Takes one branch for each idle event, playback before a camera glide and that before the
// deferred pictures. RequestMore(true) keeps idle events coming; without it the next would wait
// for some other event.
void GL_Window::idle(wxIdleEvent& event) {
    // The only driver of playback frames.
    if (_performers != nullptr && _performers->IsPlaying() && _panelMain != nullptr) {
        _panelMain->UpdateView();
        event.RequestMore(true);
    } else if (_gui != nullptr && Gui::HasInstance() && _gui->GetCameraGlide().IsActive()) {
        // A camera move under way draws on until it arrives.
        Refresh(false);
        event.RequestMore(true);
    } else if (_frameCount > 0 && _gui != nullptr && Gui::HasInstance() && _gui->HasDeferredPictures() &&
               _context != nullptr && IsShownOnScreen() && SetCurrent(*_context)) {
        // The pictures the first frame could do without, one at a time between events.
        event.RequestMore(_gui->LoadDeferredPicture());
    } else {
        event.RequestMore(false);
    }
}

void GL_Window::paint(wxPaintEvent&) {
    // A paint handler must create the paint DC even though OpenGL does the drawing: on some
    // platforms the window otherwise stays marked as unpainted and is asked to paint again and
    // again.
    wxPaintDC dc(this);
    display();
}

void GL_Window::resize(wxSizeEvent&) {
    const wxSize size = GetClientSize();
    if (_context != nullptr && IsShownOnScreen()) {
        // The projection goes to whichever context is current, so this canvas's has to be.
        SetCurrent(*_context);
        _camera.SetViewport(size.x, size.y);
        _camera.SetScaleFactor(GetContentScaleFactor());
        _camera.ApplyProjection(false);
    }
}

// Handles Delete, Backspace and Space and skips the rest, so that menus and other controls still
// get them. The hook sees a key before the usual key events are sent.
void GL_Window::keyPressed(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_DELETE || key == WXK_BACK) {
        // An editor that keeps its unsaved work open (Cancel) keeps what is selected as well.
        if (!_tools->SetTool(cdz::kToolWelcome)) {
            Refresh(false);
            return;
        }
        // Asked only now, since closing the tool may have changed the mode.
        const int toolMode = _tools->GetToolMode();
        if (toolMode == cdz::kToolModeForms) {
            // The remembered picks are dropped before the forms they may refer to are deleted.
            ResetPickNames();
            _sets->DeleteSelectedForms();
        } else if (toolMode == cdz::kToolModePerformers) {
            if (key == WXK_BACK) {
                if (FrameAccess* frame = FrameAccess::Get()) {
                    frame->DeleteSelectedPerformers();
                }
            } else {
                // The frame's own Delete command deletes the selected performers.
                event.Skip();
            }
        }
    } else if (key == WXK_SPACE) {
        if (_performers->IsPlaying()) {
            _performers->StopPlayback();
        } else {
            _performers->StartPlayback();
        }
    } else {
        event.Skip();
    }
    Refresh(false);
}

// Releasing a key can bring back what it was hiding (see FrameDrawOptions), so the frame is drawn
// at once.
void GL_Window::OnKeyUp(wxKeyEvent&) { display(); }

// Takes away the edge strip, which depends on where the mouse is.
void GL_Window::OnLeaveWindow(wxMouseEvent&) { display(); }

void GL_Window::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
    if (HasCapture()) {
        ReleaseMouse();
    }
    // The drag was taken away before its release: the drill goes back to how the press found it,
    // and a release that still comes ends nothing.
    if (_gesture) {
        // The tool and the performers end their own drag before the positions go back, so that
        // neither goes on from a state that no longer exists.
        if (_pickName == cdz::kPickPassTool) {
            if (Tool* tool = _tools->GetActiveTool()) {
                tool->OnMouseDragLost();
            }
        }
        if (_pickName == cdz::kPickPassPerformers) {
            _performers->EndMouseInput();
        }
        // The gesture leaves the member before it is reverted; anything reached from Revert that
        // looks at _gesture finds none open.
        std::unique_ptr<CanvasGesture> gesture = std::move(_gesture);
        gesture->Revert();
        // Only a tool that accepted the press has something from it to take back.
        if (Tool* tool = _tools->GetActiveTool(); tool != nullptr && _toolTookPress) {
            tool->OnPressTakenBack();
        }
        _toolTookPress = false;
        // The handles around the selection go back with the performers.
        _performers->UpdateSelectionBounds(true, true);
        // A rubber band keeps what it selected so far; selecting is no edit of the drill.
        if (Selection* selection = _gui->GetSelection(); selection != nullptr && selection->IsActive()) {
            selection->Finish(VECTOR2(), nullptr);
        }
        _performers->GetFunctionList().RemoveFromGroup("DrawSelectionSquare", "PLS", false);
        _pickName = -1;
        // Makes mouseUp swallow the next left release. The next left press that opens a gesture
        // clears it too.
        _gestureLost = true;
        _sets->UpdateFormWidgets(true);
        _performers->RefreshLargestStep();
        _sets->RefreshTimeline();
        _tools->UpdateToolDisplay();
        display();
    }
}

// Closes the open gesture, if there is one, so callers need not test. It is taken out of the
// member first and so cannot be completed twice.
void GL_Window::prv_CompleteGesture() {
    if (_gesture) {
        std::unique_ptr<CanvasGesture> gesture = std::move(_gesture);
        gesture->Complete();
    }
}

// ---- The mouse on the field ----

VECTOR3 GL_Window::ScreenToField(const wxMouseEvent& event) {
    if (!SetCurrentContext()) {
        return VECTOR3();
    }
    double a[3] = {0, 0, 0};
    double b[3] = {0, 0, 0};
    // Two points on the line of sight, one at the near plane and one close to the far plane, give
    // the ray through the mouse.
    _camera.UnProjectPoint(event.GetX(), event.GetY(), 0.0, a[0], a[1], a[2]);
    _camera.UnProjectPoint(event.GetX(), event.GetY(), 0.99, b[0], b[1], b[2]);
    // Where the ray through the mouse meets the ground; a ray that does not go down meets nothing.
    if (b[2] < a[2] && a[2] - b[2] != 0.0) {
        // t is how far along the ray the height reaches 0, in lengths of a to b. With heights a =
        // 10 and b = -10 it is 10 / 20 = 0.5, halfway; with b = 6 it is 10 / 4 = 2.5, beyond b.
        const double t = a[2] / (a[2] - b[2]);
        return VECTOR3(float(a[0] - (a[0] - b[0]) * t), float(a[1] - (a[1] - b[1]) * t), 0.0f);
    }
    return VECTOR3();
}

namespace {
// Selection mode over a size-pixel square around the mouse, with firstName pushed;
// GlWindowEndPick pops it, goes back to rendering and gives the number of hits.
void GlWindowBeginPick(Camera& camera, unsigned int* buffer, const wxMouseEvent& event, double size,
                       unsigned int firstName) {
    // Must be set before selection mode is entered. OpenGL may write up to 512 entries, so the
    // buffer has to hold that many.
    glSelectBuffer(512, buffer);
    const VECTOR2 p = camera.ScalePoint(event.GetX(), event.GetY());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glRenderMode(GL_SELECT);
    glInitNames();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The pick window is centred on the mouse, with y turned over: in a viewport 600 high, a mouse
    // at y = 100 becomes 500. It is multiplied in before the camera's projection, which must not
    // replace it.
    gluPickMatrix(p[0], viewport[3] - p[1], size, size, viewport);
    camera.ApplyProjection(true);
    glMatrixMode(GL_MODELVIEW);
    // The name stack is empty after glInitNames, and glLoadName fails on an empty stack; this
    // first name is the one that pick replaces from pass to pass.
    glPushName(firstName);
}

int GlWindowEndPick() {
    glPopName();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Leaving selection mode is what yields the count. It is -1 when the records did not fit the
    // buffer, which processHits takes neither for a hit nor for an empty click.
    return glRenderMode(GL_RENDER);
}
}  // namespace

// Draws what the mouse may grab in the current tool mode under the name of its pass, which becomes
// the first name of each hit. The hits are left in _selectBuffer until the next pick; without a
// context there are none.
int GL_Window::pick(const wxMouseEvent& event) {
    if (!SetCurrentContext()) {
        return 0;
    }
    GlWindowBeginPick(_camera, _selectBuffer, event, 5.0, cdz::kPickPassTool);
    // The tool comes first, so its records stand first in the buffer; processHits relies on that
    // while a tool is editing.
    if (_tools->IsToolActive()) {
        _tools->Draw(GL_SELECT);
    }
    if (_camera.GetMode() != cdz::kViewCloseUp) {
        int subset = 0;
        const int set = _sets->GetCurrentSet(&subset);
        switch (_tools->GetToolMode()) {
            case cdz::kToolModePerformers:
                glLoadName(cdz::kPickPassPerformers);
                _performers->DrawAllPerformers(GL_SELECT, cdz::kSelectPass, cdz::kCurrentSubset);
                glLoadName(cdz::kPickPassForms);
                _sets->DrawForms(GL_SELECT);
                break;
            case cdz::kToolModeForms:
                glLoadName(cdz::kPickPassForms);
                _sets->DrawForms(GL_SELECT);
                break;
            case cdz::kToolModeGroupPicking:
                glLoadName(cdz::kPickPassGroups);
                _performers->DrawGroups(GL_SELECT);
                // Group picking can hit performers too, through their paths.
                [[fallthrough]];
            case cdz::kToolModePaths:
                glLoadName(cdz::kPickPassPerformers);
                // A second name stands below the pass while the paths are drawn. It has to be
                // popped again, because GlWindowEndPick pops just one.
                glPushName(0);
                _performers->DrawPaths(GL_SELECT, set, subset, true);
                glPopName();
                break;
            default:
                break;
        }
    }
    return GlWindowEndPick();
}

void GL_Window::leftMouseDown(wxMouseEvent& event) {
    if (!prv_CanTakeMouse()) {
        return;
    }
    wxLogStatus("GL_Window::leftMouseDown SetFocus()");
    SetFocus();
    const wxSize client = GetClientSize();
    const int x = event.GetX();
    const int y = event.GetY();
    // A press at an edge of the canvas shows or hides the docked panes instead.
    int mask = 0;
    // The bottom edge is tested first, then the top, so a corner counts as one of those. In a
    // canvas 600 high the bottom band starts at y = 593.
    if (y >= client.y - 7) {
        mask = 128;
    } else if (y <= 7) {
        mask = 64;
    } else if (x <= 7) {
        mask = 16;
    } else if (x >= client.x - 7) {
        mask = 240;
    }
    if (mask != 0) {
        if (FrameAccess* frame = FrameAccess::Get()) {
            frame->TogglePanes(mask);
        }
        // Leaves before the mouse is captured or a gesture opened, so toggling panes starts no
        // edit.
        return;
    }
    if (!HasCapture()) {
        // With the mouse captured, the drag and its release arrive even when they happen outside
        // the canvas.
        CaptureMouse();
    }
    // A gesture whose release never came ends before the next one starts; this press opens
    // the one that every edit up to the release belongs to.
    prv_CompleteGesture();
    _gesture = std::make_unique<CanvasGesture>(UndoSingleton::Instance());
    _gestureLost = false;
    _toolTookPress = false;
    // Kept in pixels, so that mouseUp can tell a drag from a click at any zoom.
    _pressPoint = event.GetPosition();
    const auto* forms = CurrentForms(_sets->GetDrillSetAt(cdz::kCurrentSet));
    // mouseUp compares this with the later count to find out whether the gesture made a new form.
    _formsAtPress = forms != nullptr ? forms->size() : 0;
    const VECTOR3 point = ScreenToField(event);
    _performers->SetSelectRectStart(point);
    _performers->SetSelectRectEnd(point);
    _performers->SetLastLeftPress(point);
    if (_tools->ToolHasMouseCapture()) {
        VECTOR3 snapped;
        _gui->SnapToGrid(snapped, point);
        const bool taken = _tools->GetActiveTool()->OnMouseDown(snapped);
        // Remembered in case the capture is lost: only then does the tool hear OnPressTakenBack.
        _toolTookPress = taken;
        // The drawing tools own what their presses make: a curve's points, or the forms.
        switch (_tools->GetToolId()) {
            case cdz::kToolFormBezier:
                _pickName = 0;
                break;
            case cdz::kToolFormLine:
            case cdz::kToolFormCircle:
            case cdz::kToolFollowLeader:
                _pickName = cdz::kPickPassForms;
                break;
            default:
                _pickName = cdz::kPickPassTool;
                break;
        }
        // A press that the tool turns down goes on to an ordinary pick, and processHits sets
        // _pickName afresh.
        if (taken) {
            return;
        }
    }
    prv_HandDrawOptions();
    processHits(pick(event), _selectBuffer);
}

// Decides what a press grabbed. It handles an empty click first, then ranks the hits, keeps the
// winner's pass in _pickName and passes the remaining names to the owner of that pass.
void GL_Window::processHits(int hits, const unsigned int* buffer) {
    bool accept = true;
    bool emptyClick = true;
    // While a tool edits the canvas just its own handles can be grabbed. Other hits are ignored,
    // and an empty click leaves the selection alone.
    if (_tools->IsToolEditingCanvas()) {
        emptyClick = false;
        accept = hits > 0 && buffer[3] == unsigned(cdz::kPickPassTool);
    }
    // -1 means that nothing is grabbed; dragging then stretches a selection area.
    _pickName = -1;
    if (emptyClick && hits == 0) {
        const int modifiers = _gui->GetModifiers();
        if (DrillSet* drillSet = _sets->GetDrillSetAt(cdz::kCurrentSet); drillSet != nullptr && drillSet->HasFormInEditMode()) {
            _sets->DeselectAllFormsExcept("");
        }
        if (_tools->GetToolMode() == cdz::kToolModePerformers) {
            _performers->SetPickedName("");
            // Control or Shift keeps what is selected, but Shift also starts no rubber band. A
            // Control drag therefore begins a new band with the old selection still there.
            if ((modifiers & (wxMOD_CONTROL | wxMOD_SHIFT)) == 0) {
                _performers->ClearSelection();
            }
            if ((modifiers & wxMOD_SHIFT) == 0) {
                if (Selection* selection = _gui->GetSelection()) {
                    selection->StartAt(VECTOR2(_performers->GetSelectRectEnd()));
                } else {
                    wxLogError("GL_Window::processHits GUI Selection doesn't exist!");
                }
            }
        } else if (_tools->GetToolMode() == cdz::kToolModeForms) {
            // Until the release, every frame draws the dashed box between the press and the mouse.
            _tools->ClearPickedNames();
            // prv_RunDrawingCallbacks calls this in each frame while it is in the group. The name
            // is how the release, or a lost capture, finds it for removal.
            auto square = std::make_shared<GOFunction>(&PerformerListSingleton::DrawSelectionSquare, "");
            square->SetName("DrawSelectionSquare");
            _performers->GetFunctionList().AddToObjectGroup(square, "PLS");
        }
    }
    // Declared out here because buffer may point into it until the hits have been worked through.
    std::vector<unsigned int> ranked;
    if (accept && hits > 0 && _tools->GetToolMode() == cdz::kToolModePerformers) {
        ranked = PerformersBeforeForms(hits, buffer);
        hits = CountHits(ranked);
        buffer = ranked.data();
    }
    if (accept && hits > 0) {
        try {
            const std::vector<unsigned int> names = PriorityHitList(hits, buffer).GetHighestPriorityHit();
            if (names.empty()) {
                return;
            }
            // With the names {pass, 2, 7}, _pickName becomes the pass and rest is {2, 7}.
            _pickName = int(names[0]);
            const std::vector<int> rest(names.begin() + 1, names.end());
            switch (_pickName) {
                case cdz::kPickPassPerformers:
                    if (_performers->ProcessMouseHits(int(rest.size()), rest.data()) && _gesture) {
                        // The move is opened at the press, before any dragging changes the
                        // positions, and stays with the gesture until mouseUp records it.
                        _gesture->SetMove(_performers->BeginSelectionMove());
                    }
                    break;
                case cdz::kPickPassForms:
                    _sets->ProcessFormHit(int(rest.size()), rest.data());
                    break;
                case cdz::kPickPassTool:
                    _tools->SetPickedNames(int(rest.size()), rest.data());
                    break;
                case cdz::kPickPassGroups:
                    if (Tool* tool = _tools->GetActiveTool()) {
                        tool->ProcessGroupHit(int(rest.size()), rest.data());
                    }
                    break;
                default:
                    break;
            }
        } catch (const std::range_error& error) {
            wxLogWarning("Can't get GL hit:%s", error.what());
        }
    }
    _tools->UpdateToolDisplay();
}

void GL_Window::mouseMotion(wxMouseEvent& event) {
    if (!prv_CanTakeMouse()) {
        return;
    }
    if (event.RightIsDown()) {
        if (event.AltDown()) {
            _camera.Rotate(event.GetX(), event.GetY());
        } else {
            _camera.Drag(event.GetX(), event.GetY());
        }
        // At most one camera redraw is outstanding. Update paints it right away, and display
        // lowers the count again, so quick mouse movements do not pile up frames.
        if (gGlPendingRedraws < 1) {
            ++gGlPendingRedraws;
            Refresh(false);
            Update();
        }
        return;
    }
    // During playback only the camera can be moved; picks and edits wait.
    if (_performers->IsPlaying()) {
        return;
    }
    const VECTOR3 p = ScreenToField(event);
    // The previous mouse position. The drags below make it the start of the rectangle, so that
    // start and end span just the latest step.
    const VECTOR3 old = _performers->GetSelectRectEnd();
    _performers->SetSelectRectEnd(p);
    wxString depthText;
    const wxString widthText = _gui->GetReadablePosition(p, depthText, true);
    _sets->SetPositionText(widthText, depthText);
    // A tool that is editing leaves no room for other drags, nor for the hover pick further down.
    if (_tools->IsToolEditingCanvas() && _pickName != cdz::kPickPassTool) {
        return;
    }
    Selection* selection = _gui->GetSelection();
    if (event.LeftIsDown() && !event.ShiftDown()) {
        if (_pickName == cdz::kPickPassPerformers) {
            _performers->SetSelectRectStart(old);
            _performers->MouseInput(p[0], p[1]);
        } else if (_pickName == cdz::kPickPassForms) {
            _performers->SetSelectRectStart(old);
            _sets->DragForms(p[0], p[1]);
        } else if (_pickName == cdz::kPickPassTool) {
            _performers->SetSelectRectStart(old);
            _tools->OnMouseMotion(p[0], p[1]);
        } else if (_pickName == -1 && _tools->GetToolMode() == cdz::kToolModePerformers) {
            if (selection) {
                selection->MoveTo(VECTOR2(p));
            } else {
                wxLogError("GL_Window::mouseMotion GUI Selection doesn't exist!");
            }
            if (_tools->IsCurrentTool(cdz::kToolGroups) || _tools->IsCurrentTool(cdz::kToolOrdering)) {
                if (Tool* tool = _tools->GetActiveTool()) {
                    tool->UpdateToolDisplay();
                }
            }
        } else if (_pickName == -1 && _tools->GetToolMode() == cdz::kToolModeForms) {
            // Still the press itself, since this branch does not move the start along as the
            // others do.
            const VECTOR3 press = _performers->GetSelectRectStart();
            WidgetExpand box;
            box.SetFirstCorner(press[0], press[1]);
            box.SetSecondCorner(p[0], p[1]);
            _sets->SelectFormsInBox(box);
        }
        display();
        return;
    }
    // No plain left drag is under way, so the mouse is only hovering: pick again and mark what
    // lies under it.
    prv_HandDrawOptions();
    processHover(pick(event), _selectBuffer);
    if (selection) {
        selection->MoveTo(VECTOR2(p));
    }
    Refresh(false);
}

// Clears the old hover mark before setting a new one, so that a mark never stays behind when the
// mouse passes from a form to a performer. It takes the first record, without the ranking a press
// uses.
void GL_Window::processHover(int hits, const unsigned int* buffer) {
    if (_hoverName != -1) {
        if (_hoverName == cdz::kPickPassForms) {
            _sets->ClearFormHover();
        } else if (_hoverName == cdz::kPickPassPerformers) {
            _performers->ClearHoverGroups();
        } else if (_hoverName == cdz::kPickPassGroups) {
            _tools->SetOverGroup(false);
        }
        _hoverName = -1;
    }
    if (hits > 0 && buffer[0] > 0) {
        _hoverName = int(buffer[3]);
        // The names after the pass: with buffer[0] = 3 these are entries 4 and 5. A lone pass name
        // gives an empty range, and the test above rules out a record without names.
        const std::vector<int> rest(buffer + 4, buffer + 3 + buffer[0]);
        if (_hoverName == cdz::kPickPassForms) {
            _sets->SetFormHover(int(rest.size()), rest.data());
        } else if (_hoverName == cdz::kPickPassPerformers) {
            _performers->MouseOver(int(rest.size()), rest.data());
        } else if (_hoverName == cdz::kPickPassGroups) {
            _tools->SetOverGroup(true);
        }
    }
    if (hits != 0) {
        Refresh(false);
    }
}

// Ends a press in a fixed order: the selection area, joining a form, recording the move, telling
// the performers or the tool, handing performers to a newly drawn form, and closing the undo step.
void GL_Window::mouseUp(wxMouseEvent& event) {
    if (!prv_CanTakeMouse()) {
        return;
    }
    if (HasCapture()) {
        ReleaseMouse();
    }
    // The drag was already reverted, so its late release must not edit anything.
    if (_gestureLost && event.GetButton() == wxMOUSE_BTN_LEFT) {
        _gestureLost = false;
        display();
        return;
    }
    prv_HandDrawOptions();
    const VECTOR3 p = ScreenToField(event);
    if (event.GetButton() == wxMOUSE_BTN_LEFT && _pickName == -1) {
        if (Selection* selection = _gui->GetSelection()) {
            selection->Finish(VECTOR2(), &event);
        } else {
            wxLogError("GL_Window::mouseUp GUI Selection doesn't exist!");
        }
        _performers->GetFunctionList().RemoveFromGroup("DrawSelectionSquare", "PLS", false);
    }
    _performers->SetSelectRectStart(p);
    DrillSet* drillSet = _sets->GetDrillSetAt(cdz::kCurrentSet);
    if (drillSet == nullptr) {
        wxLogError("GL_Window::mouseUp drillSet does not exist: %i(-1)", _sets->GetCurrentSet());
        // Completed on this way out as well, or the gesture would stay open until the next press.
        prv_CompleteGesture();
        return;
    }
    // Performers let go over a selected form take its dots.
    const bool left = event.GetButton() == wxMOUSE_BTN_LEFT;
    bool joined = false;
    if (left && _performers->GetSelection(false) != nullptr) {
        std::shared_ptr<Form> form = drillSet->HasSelectedForm() ? drillSet->GetFirstSelectedForm() : nullptr;
        // Only this gesture's own move knows where the performers stood before the drag; without a
        // form or a gesture there is none to pass on.
        EditRecorder::OpenMove* move = form && _gesture ? _gesture->GetMove() : nullptr;
        // Performers dragged onto a form join it wherever they are let go on its drawing, however
        // small its dots are on the screen.
        const wxPoint moved = event.GetPosition() - _pressPoint;
        const std::vector<int>& grabbed = _performers->GetMouseHits();
        // Needs a real drag of a performer. The limit is the sum of both distances in pixels: (1,
        // 1) gives 2 and counts as a click, (2, 1) gives 3 and joins the form.
        if (!form && _pickName == cdz::kPickPassPerformers && !grabbed.empty() &&
            grabbed[0] == cdz::kPickPerformer && std::abs(moved.x) + std::abs(moved.y) > 2) {
            form = prv_FormUnderMouse(event);
            if (form) {
                form->SnapToDots(p, _performers->GetSelection(false)->GetCount());
                move = _gesture ? _gesture->GetMove() : nullptr;
            }
        }
        if (form) {
            prv_PutSelectionOnForm(form, move);
            joined = true;
        }
    }
    // The move is whole now; it goes on the undo list before anything the drag's end records.
    if (_gesture) {
        _gesture->RecordMove();
    }
    if (_pickName == cdz::kPickPassPerformers) {
        _performers->EndMouseInput();
    } else if (_pickName == cdz::kPickPassTool) {
        if (Tool* tool = _tools->GetActiveTool()) {
            tool->OnMouseUp(p);
        }
    }
    // A form drawn while performers are selected takes them once it is finished.
    const auto* forms = CurrentForms(drillSet);
    // More forms than at the press means that this gesture made one, and the newest is last. A
    // selection that has just joined a form is not moved a second time.
    if (left && !joined && forms != nullptr && forms->size() > _formsAtPress && forms->back() &&
        _performers->GetSelection(false) != nullptr) {
        const Tool* tool = _tools->GetActiveTool();
        // A tool still placing its form needs further input, so the performers wait for a later
        // release.
        if (tool == nullptr || !tool->IsPlacingForm()) {
            // The gesture's own move is already recorded by now, so this one is opened and
            // committed separately, still before the gesture completes.
            std::unique_ptr<EditRecorder::OpenMove> move = _performers->BeginSelectionMove();
            prv_PutSelectionOnForm(forms->back(), move.get());
            if (move) {
                move->Commit();
            }
        }
    }
    // Everything the press, the drag and the release recorded is one undo step.
    prv_CompleteGesture();
    const PerformerGroup* selection = _performers->GetSelection(true);
    _sets->SetSelectedCountText(wxString(_("# Selected: ")) << (selection ? selection->GetCount() : 0));
    // The gesture may have changed the selection or the positions.
    _performers->RefreshLargestStep();
    _sets->RefreshTimeline();
    _tools->UpdateToolDisplay();
    display();
}

// Puts the selected performers on the form's dots and lets the given move record it; move is null
// when no gesture is open. With a single performer the form's edit mode is left as it is.
void GL_Window::prv_PutSelectionOnForm(const std::shared_ptr<Form>& form, EditRecorder::OpenMove* move) {
    PerformerGroup* selection = _performers->GetSelection(false);
    if (!form || selection == nullptr) {
        return;
    }
    form->InsertGroupRecorded(*selection, move);
    if (selection->GetCount() > 1) {
        // In performer mode the form shows itself edited but its tool does not take over:
        // that would turn the canvas to form mode, and the next press on the performers
        // would grab nothing.
        form->SetEditMode(_tools->GetToolMode() != cdz::kToolModePerformers);
    }
}

// Finds a form whose drawing lies under the mouse, or null. It draws the forms alone and reuses
// _selectBuffer, so the hits of an earlier pick are lost.
std::shared_ptr<Form> GL_Window::prv_FormUnderMouse(const wxMouseEvent& event) {
    const auto* forms = CurrentForms(_sets->GetDrillSetAt(cdz::kCurrentSet));
    if (forms == nullptr || forms->empty() || !SetCurrentContext()) {
        return nullptr;
    }
    // A pick window a little wider than a press's, so that a thin line is easy to reach.
    GlWindowBeginPick(_camera, _selectBuffer, event, 9.0, cdz::kPickPassForms);
    _sets->DrawForms(GL_SELECT);
    const int hits = GlWindowEndPick();
    const unsigned int* record = _selectBuffer;
    for (int i = 0; i < hits; ++i) {
        // With the pass at record[3], record[5] is the third name, so the record needs at least
        // three. It is used as an index into the forms and therefore checked against their number.
        if (record[0] >= 3 && record[4] == unsigned(Form::PICK_FORM) && record[5] < forms->size()) {
            // The first matching record wins, which goes by drawing order and not by depth.
            return (*forms)[record[5]];
        }
        record += 3 + record[0];
    }
    return nullptr;
}

void GL_Window::rightMouseDown(wxMouseEvent& event) {
    if (!prv_CanTakeMouse()) {
        return;
    }
    wxLogStatus("GL_Window::rightMouseDown SetFocus()");
    prv_StartCameraDrag(event);
}

void GL_Window::middleMouseDown(wxMouseEvent& event) {
    if (!prv_CanTakeMouse()) {
        return;
    }
    wxLogStatus("GL_Window::middleMouseDown SetFocus()");
    prv_StartCameraDrag(event);
}

// Events still queued while the canvas or the renderer goes away find nothing to act on.
bool GL_Window::prv_CanTakeMouse() const {
    return _context != nullptr && _panelMain != nullptr && Gui::HasInstance() && Gui::Instance() == _gui;
}

void GL_Window::prv_StartCameraDrag(const wxMouseEvent& event) {
    SetFocus();
    if (!HasCapture()) {
        CaptureMouse();
    }
    // The drag is measured from this press; with the position of an earlier drag the first
    // movement would make the view jump.
    _camera.SetLastMouse(event.GetX(), event.GetY());
}

void GL_Window::mouseWheel(wxMouseEvent& event) {
    if (!prv_CanTakeMouse()) {
        return;
    }
    // A wheel that reports no delta is given 120, which avoids dividing by zero. One notch of 120
    // is 120 / 120 / 2 = 0.5, and 2.0 after the factor below; holding Control keeps the fine step
    // of 0.5. Turning back gives negative steps.
    float step =
        float(event.GetWheelRotation()) / float(event.GetWheelDelta() != 0 ? event.GetWheelDelta() : 120) / 2.0f;
    if (!event.ControlDown()) {
        step *= 4.0f;
    }
    Zoom(step);
}
