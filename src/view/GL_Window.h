#pragma once

#include "foundation/FieldDrawOptions.h"
#include "foundation/VECTOR3.h"
#include "view/Camera.h"
#include "view/CanvasGesture.h"
#include "view/FieldFrameCache.h"

#include <wx/glcanvas.h>

#include <memory>
#include <string>
#include <vector>

class Gui;
class GLBitmapFont;
class CanvasTools;
class DrillSetListSingleton;
class FieldView;
class Form;
class MainView;
class PerformerListSingleton;
class wxMenu;

// The OpenGL canvas of the main panel: owns the program's one GL context and
// the camera, and draws one frame of the field view per paint.
class GL_Window : public wxGLCanvas {
public:
    GL_Window(wxWindow* parent, const wxGLAttributes& attributes, wxWindowID id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
              const wxString& name = "myGLCanvas", const wxPalette& palette = wxNullPalette);
    ~GL_Window() override;

    // The pixel format the main panel creates the canvas with.
    static wxGLAttributes DefaultAttributes();
    // What a frame shows in a tool mode while keys are held: S hides the performers, A the
    // expand boxes, Z the rotate handles.
    static FieldDrawOptions FrameDrawOptions(const FieldView& keys, int toolMode);

    void InitGL();
    bool SetCurrentContext();
    void display();
    void CameraFollowPerformer();
    void DrawEdgeHighlight();
    void DrawTool(unsigned int renderMode);
    void SetCameraMode(int mode) { _camera.SetMode(mode); }
    void Zoom(float step);
    void ResetPickNames() {
        _pickName = -1;
        _hoverName = -1;
    }

    // The mouse on the field: presses pick and start drags or the rubber band.
    void leftMouseDown(wxMouseEvent& event);
    void rightMouseDown(wxMouseEvent& event);
    void middleMouseDown(wxMouseEvent& event);
    void mouseMotion(wxMouseEvent& event);
    void mouseUp(wxMouseEvent& event);
    void mouseWheel(wxMouseEvent& event);
    // The point of the ground plane under the mouse.
    VECTOR3 ScreenToField(const wxMouseEvent& event);
    // The picking pass at the mouse into the selection buffer; the number of hits (-1 on overflow).
    int pick(const wxMouseEvent& event);
    void processHits(int hits, const unsigned int* buffer);
    void processHover(int hits, const unsigned int* buffer);
    int GetPickName() const { return _pickName; }
    int GetHoverName() const { return _hoverName; }

    Camera* GetCamera() { return &_camera; }
    bool HasContext() const { return _context != nullptr; }
    // Counts the frames drawn, for whoever waits for the first one.
    unsigned long GetFrameCount() const { return _frameCount; }
    // The background kept from the frames drawn.
    const FieldFrameCache& GetFieldCache() const { return _fieldCache; }
    // Where the first frame's background is kept for the next start (empty: nowhere).
    // The first frame lays it from there when everything it was drawn from is the
    // same, and otherwise keeps the background it draws there once it is shown.
    void SetStartBackgroundFile(const std::string& path) { _startBackgroundFile = path; }
    static int GetPendingRedraws();
    static void AddPendingRedraw();

private:
    void idle(wxIdleEvent& event);
    void paint(wxPaintEvent& event);
    void resize(wxSizeEvent& event);
    void keyPressed(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    void prv_RunDrawingCallbacks();
    // The first frame's background from the start background file, when it was kept
    // for what this frame draws; remembers what it is drawn from either way.
    void prv_AdoptStartBackground(const FieldFrameCache::Key& key);
    // Writes the first frame's background to the start background file, once.
    void prv_KeepStartBackground();
    // Hands the lists what the next drawing (a frame or a picking pass) shows.
    void prv_HandDrawOptions();
    // Focus, capture and the camera's drag start, for a right or middle press.
    void prv_StartCameraDrag(const wxMouseEvent& event);
    bool prv_CanTakeMouse() const;
    // Completes the gesture under way, if any, as one undo step and lets go of it.
    void prv_CompleteGesture();
    // The form of the current subset drawn under the mouse (its line, outline or dots), or none.
    std::shared_ptr<Form> prv_FormUnderMouse(const wxMouseEvent& event);
    // The selected performers join the form; the open move given takes the form's change too.
    void prv_PutSelectionOnForm(const std::shared_ptr<Form>& form, EditRecorder::OpenMove* move);

    Gui* _gui;
    Camera _camera;
    FieldFrameCache _fieldCache;
    MainView* _panelMain = nullptr;
    PerformerListSingleton* _performers;
    DrillSetListSingleton* _sets;
    CanvasTools* _tools;
    std::unique_ptr<wxGLContext> _context;
    std::unique_ptr<GLBitmapFont> _font;
    std::unique_ptr<wxMenu> _popupMenu;
    unsigned int _selectBuffer[512] = {};
    int _pickName = -1;
    int _hoverName = -1;
    // What the last left press found: its window point and how many forms the current subset held.
    wxPoint _pressPoint;
    size_t _formsAtPress = 0;
    // The edit of the left button from its press to its release; reverted when the capture is lost.
    std::unique_ptr<CanvasGesture> _gesture;
    // The capture was lost mid-gesture: the left release that may still come ends nothing.
    bool _gestureLost = false;
    // The active tool took the last left press: it was waiting to place a form there.
    bool _toolTookPress = false;
    unsigned long _frameCount = 0;
    std::string _startBackgroundFile;
    // What the first frame's background was drawn from, and under which key.
    std::string _startFingerprint;
    FieldFrameCache::Key _startKey;
    // The first frame's background until it is written.
    std::vector<unsigned char> _startPixels;

    wxDECLARE_EVENT_TABLE();
};
