/*
 * Draws performers and what belongs to them into a 300 by 300 GL window, then checks pixels read
 * back or the names a pick returns. The performer tests build a drill, add performers, choose the
 * current set and count, and only then draw or pick. Frame and PickAt share one projection, so a
 * field point means the same place in both. Display settings, draw options and the sprite batch
 * are shared state that decides what appears, so tests set them before drawing.
 */
#include "support/gui/GLTestWindow.h"
#include "support/FakeWindowSide.h"
#include "support/LogCapture.h"
#include "foundation/DisplaySettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "view/Camera.h"
#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerTestSupport.h"
#include "tools/ToolSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "view/SpriteBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// The performers drawn and picked in a real GL window: field units -2..4 fill
// 300 pixels, so a field point (x, y) is the pixel (100 + 50x, 100 + 50y).
class PerformerDrawing : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        _window = std::make_unique<cdz::test::GLTestWindow>(300, 300);
        ASSERT_TRUE(_window->IsReady());
        // A full copy is kept, because the tests change the settings through the reference that
        // GetCurrentDisplaySettings returns.
        _display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    }
    void TearDown() override {
        // The settings belong to a singleton that outlives the test, so a label or path switch
        // left on would change the pictures of the next one.
        GlobalSettings::Instance()->GetCurrentDisplaySettings() = _display;
        ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
        _window.reset();
        PerformerFixture::TearDown();
    }
    static void Project() { glOrtho(-2.0, 4.0, -2.0, 4.0, -1.0, 1.0); }
    // Clears colour and depth, loads the shared projection and runs the draw call. Buffers are not
    // swapped, so the pixels can be read straight afterwards. Blending and depth testing are left
    // as they were: a test that needs them must enable them inside draw.
    template <class Draw>
    void Frame(Draw draw) {
        glViewport(0, 0, 300, 300);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        Project();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw();
        glFinish();
    }
    void DrawPerformers() {
        Frame([this] { list->DrawAllPerformers(GL_RENDER, -1, -1); });
    }
    // GL counts rows from the bottom, as field y does, so no flip is needed here: (2, 1) reads
    // pixel (200, 150). The cast drops fractions, so 0.01 lands at 100.5 and reads pixel 100.
    static std::vector<int> ColourAt(float x, float y) {
        unsigned char pixel[3] = {0, 0, 0};
        glReadPixels(static_cast<int>(100 + 50 * x), static_cast<int>(100 + 50 * y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }
    // Allows a difference of 3 per channel for rounding in colour conversion. Both vectors must
    // hold at least three entries.
    static bool Near(const std::vector<int>& actual, const std::vector<int>& expected) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(actual[i] - expected[i]) > 3)
                return false;
        return true;
    }
    // The hits of the performers' picking pass at a field point, pass name first.
    std::vector<std::vector<GLuint>> PickAt(float x, float y) {
        const int wx = static_cast<int>(100 + 50 * x);
        // Pick takes rows from the top of the window, so y is flipped: field y 1 is row 300 - 150
        // = 150, and field y 3 is row 50.
        const int wy = static_cast<int>(300 - (100 + 50 * y));
        return _window->Pick(wx, wy, Project, [this] {
            // The name pushed here stays at the bottom of the name stack during the pass, so it
            // leads the expected lists such as {204, 200, 0}. It is popped again to leave the
            // stack balanced.
            glPushName(cdz::kPickPassPerformers);
            list->DrawAllPerformers(GL_SELECT, -2, -1);
            glPopName();
        });
    }
    // The whole list of names must match in order and length. A hit that merely starts with the
    // same names does not count.
    static bool Contains(const std::vector<std::vector<GLuint>>& hits, const std::vector<GLuint>& names) {
        return std::find(hits.begin(), hits.end(), names) != hits.end();
    }

    std::unique_ptr<cdz::test::GLTestWindow> _window;
    DisplaySettings _display;
};

TEST_F(PerformerDrawing, EachPerformerShowsItsMarkerInItsColourAndAMissingPictureIsToldOnce) {
    Build({{8}});
    auto red = Add(0, 0);
    red->SetMarkerColour(wxColour(255, 0, 0));
    red->SetMarkerImage("NoSuchMarker-red.png");
    auto blue = Add(2, 2);
    blue->SetMarkerColour(wxColour(0, 0, 255));
    // Both performers name the same absent picture and are drawn in three frames. That gives six
    // chances to complain, and exactly one line is expected.
    blue->SetMarkerImage("NoSuchMarker-red.png");
    auto hidden = Add(2, 0);
    hidden->SetMarkerColour(wxColour(0, 255, 0));
    hidden->SetShown(false);
    dls->SetCurrentSetAndCount(1, 0);
    cdz::test::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        DrawPerformers();
    }
    EXPECT_TRUE(Near(ColourAt(0, 0), {255, 0, 0}));
    EXPECT_TRUE(Near(ColourAt(2, 2), {0, 0, 255}));
    // The hidden performer has a green marker, so black here shows that it was left out and not
    // merely drawn in a default colour.
    EXPECT_TRUE(Near(ColourAt(2, 0), {0, 0, 0}));
    EXPECT_TRUE(Near(ColourAt(1, 1), {0, 0, 0}));
    int warnings = 0;
    for (const auto& line : log.lines) {
        warnings += line.find("NoSuchMarker-red.png") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(PerformerDrawing, OverlappingPerformersAreAllPickedUnderTheirIndexes) {
    Build({{8}});
    Add(1, 1);
    Add(1.1f, 1);
    Add(3, 3);
    // Lies only 0.05 units from the points picked below, so its absence from the hits comes from
    // being hidden, not from distance.
    auto hidden = Add(1, 1.05f);
    hidden->SetShown(false);
    dls->SetCurrentSetAndCount(1, 0);
    const auto hits = PickAt(1.05f, 1);
    EXPECT_TRUE(Contains(hits, {204, 200, 0})) << hits.size();
    EXPECT_TRUE(Contains(hits, {204, 200, 1}));
    // Index 2 is the performer at (3, 3), too far from this point. Its own pick below shows that
    // it can be hit under that index.
    EXPECT_FALSE(Contains(hits, {204, 200, 2}));
    EXPECT_FALSE(Contains(hits, {204, 200, 3}));
    EXPECT_TRUE(Contains(PickAt(3.1f, 2.9f), {204, 200, 2}));
    EXPECT_TRUE(PickAt(0, 3).empty());
}

TEST_F(PerformerDrawing, TheSelectionChainFadesFromRedAndHandlesAppearForTwoOrMore) {
    Build({{8}});
    auto first = Add(0, 0);
    auto second = Add(2, 0);
    dls->SetCurrentSetAndCount(1, 0);
    Frame([this] { list->DrawSelectionGroup(0); });
    // Nothing is selected yet, so the point where the chain will run must still be black.
    EXPECT_TRUE(Near(ColourAt(1, 0), {0, 0, 0}));
    list->SelectPerformer(first->GetName(), true);
    list->SelectPerformer(second->GetName(), false);
    list->UpdateSelectionBounds(true, true);
    Frame([this] { list->DrawSelectionGroup(0); });
    // With two selected, the divisor is 3. Green and blue take index / 3 of full strength: 0 for
    // the first performer and 255 / 3 = 85 for the second.
    EXPECT_TRUE(Near(ColourAt(0, 0), {255, 0, 0}));          // shade 0 of 3
    EXPECT_TRUE(Near(ColourAt(2.1f, 0.1f), {255, 85, 85}));  // shade 1 of 3
    // Only red is compared: it is 255 at both ends of the chain, whatever green and blue are in
    // between.
    EXPECT_EQ(ColourAt(1, 0)[0], 255);                       // the chain between them
    // The expand corners and the rotate centre are picked under their own names.
    const auto corner = PickAt(2, 0);
    // The selected performers stand at (0, 0) and (2, 0), so (2, 0) is a corner of their box and
    // (1, 0), halfway between them, is the rotate centre.
    EXPECT_TRUE(Contains(corner, {204, 909, 906})) << corner.size();
    EXPECT_TRUE(Contains(PickAt(1, 0), {204, 902, 903}));
    list->DeselectPerformer(second->GetName());
    // One performer is still selected, which is too few for handles.
    EXPECT_FALSE(Contains(PickAt(2, 0), {204, 909, 906}));
}

TEST_F(PerformerDrawing, PathsIntoTheSubsetShowTheLongestStepInRed) {
    Build({{8}, {8}});
    // Rows through pixel centres, so that one-pixel lines are read back whole.
    auto shortStep = Add(0, 0.01f);
    auto longStep = Add(0, 2.01f);
    shortStep->SetFieldPosition(VECTOR3(1, 0.01f, 0), 2, 0);
    longStep->SetFieldPosition(VECTOR3(3, 2.01f, 0), 2, 0);
    // Must exist before the current set changes, since the read-out is expected from that change
    // and not from a later frame.
    cdz::test::RecordingDrillListener readouts;
    dls->SetCurrentSetAndCount(2, 0);
    GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowPathColours(false);
    // The read-out follows the position, not the frames.
    // Steps in field units per count: 3 units and 1 unit over 8 counts.
    const auto largest = [](float step) {
        return wxString("Largest Step: ") + PerformerListSingleton::GetStepSizeText(step);
    };
    EXPECT_EQ(readouts.readouts[DrillListener::Readout::LargestStep], largest(3.0f / 8));
    // Emptied so that an entry found after the next frame could only have come from drawing.
    readouts.readouts.clear();
    Frame([this] { list->DrawPaths(GL_RENDER, 2, 0, true); });
    // The points lie halfway along each step: 1.5 on the one from 0 to 3 and 0.5 on the one from 0
    // to 1. Without path colours only the longest step is red.
    EXPECT_TRUE(Near(ColourAt(1.5f, 2.01f), {230, 0, 0}));
    EXPECT_TRUE(Near(ColourAt(0.5f, 0.01f), {179, 179, 204}));
    // Uses count because operator[] would insert the missing entry.
    EXPECT_FALSE(readouts.readouts.count(DrillListener::Readout::LargestStep));
    // Step colours: 3 units over 8 counts is the top of the scale.
    GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowPathColours(true);
    Frame([this] { list->DrawPaths(GL_RENDER, 2, 0, true); });
    EXPECT_TRUE(Near(ColourAt(1.5f, 2.01f), {255, 0, 77}));
    // A selection shows its own largest step as soon as it is made.
    PerformerGroup shortOnly("short", false, false);
    shortOnly.Add(shortStep);
    list->SelectGroup(&shortOnly, true);
    // The group holds only the short step, so the read-out drops from 3 / 8 to 1 / 8 although the
    // longer step is still on the field.
    EXPECT_EQ(readouts.readouts[DrillListener::Readout::LargestStep], largest(1.0f / 8));
}

// The keys the canvas reads once per frame reach the drawing through its options: S held
// hides the performers (their picking too), A the expand box and Z the rotate handle;
// Ctrl alone says a drag of the rotate handle's centre moves the pivot alone.
TEST_F(PerformerDrawing, KeysHeldHideWhatTheyCoverThroughTheDrawOptions) {
    // Stands in for the canvas as the source of keys and modifiers, so FrameDrawOptions can be
    // asked about held keys without a keyboard.
    struct HeldKeys : FieldView {
        bool IsKeyDown(int key) const override { return keys.count(key) != 0; }
        int GetModifiers() const override { return modifiers; }
        std::set<int> keys;
        int modifiers = 0;
    } held;
    Build({{8}});
    auto first = Add(0, 0);
    first->SetMarkerColour(wxColour(255, 0, 0));
    auto second = Add(2, 0);
    dls->SetCurrentSetAndCount(1, 0);

    held.keys = {'S'};
    FieldDrawOptions options = GL_Window::FrameDrawOptions(held, cdz::kToolModePerformers);
    EXPECT_TRUE(options.hidePerformers);
    EXPECT_FALSE(options.hideExpandWidget || options.hideRotateWidget || options.pivotOnly);
    held.modifiers = wxMOD_CONTROL;
    EXPECT_TRUE(GL_Window::FrameDrawOptions(held, cdz::kToolModePerformers).pivotOnly);
    // Ctrl together with Shift does not count as Ctrl alone, so the modifiers have to match
    // exactly and not just contain the Ctrl bit.
    held.modifiers = wxMOD_CONTROL | wxMOD_SHIFT;
    EXPECT_FALSE(GL_Window::FrameDrawOptions(held, cdz::kToolModePerformers).pivotOnly);
    held.modifiers = 0;
    // These options were taken while S was held and are a snapshot: the modifier changes since
    // then have not altered them. The list keeps using them until it is given new ones.
    list->SetDrawOptions(options);
    DrawPerformers();
    EXPECT_TRUE(Near(ColourAt(0, 0), {0, 0, 0}));
    EXPECT_FALSE(Contains(PickAt(0, 0), {204, 200, 0}));
    held.keys.clear();
    list->SetDrawOptions(GL_Window::FrameDrawOptions(held, cdz::kToolModePerformers));
    DrawPerformers();
    EXPECT_TRUE(Near(ColourAt(0, 0), {255, 0, 0}));
    EXPECT_TRUE(Contains(PickAt(0, 0), {204, 200, 0}));

    list->SelectPerformer(first->GetName(), true);
    list->SelectPerformer(second->GetName(), false);
    list->UpdateSelectionBounds(true, true);
    // Proves that both handles can be picked before the keys hide them. Without this, the negative
    // checks below would pass even if the handles had never been there.
    ASSERT_TRUE(Contains(PickAt(2, 0), {204, 909, 906}));
    ASSERT_TRUE(Contains(PickAt(1, 0), {204, 902, 903}));
    held.keys = {'A', 'Z'};
    list->SetDrawOptions(GL_Window::FrameDrawOptions(held, cdz::kToolModePerformers));
    EXPECT_FALSE(Contains(PickAt(2, 0), {204, 909, 906}));
    EXPECT_FALSE(Contains(PickAt(1, 0), {204, 902, 903}));

    held.keys.clear();
    list->SetDrawOptions(GL_Window::FrameDrawOptions(held, cdz::kToolModePerformers));
    EXPECT_TRUE(Contains(PickAt(2, 0), {204, 909, 906}));
    // In another tool mode the selection's handles are not drawn at all.
    list->SetDrawOptions(GL_Window::FrameDrawOptions(held, cdz::kToolModeForms));
    EXPECT_FALSE(Contains(PickAt(2, 0), {204, 909, 906}));
    // The list keeps the last options it was given, so it is put back to the defaults.
    list->SetDrawOptions(FieldDrawOptions());
}

TEST_F(PerformerDrawing, LabelsHangOnALeaderAlongTheirOwnVectorAndOnlyWhenShown) {
    Build({{8}});
    // Columns and rows through pixel centres, so that one-pixel leaders are read back whole.
    auto up = Add(0.01f, 0.01f);
    auto left = Add(2.01f, 0.01f);
    // The label sits opposite its vector, a hundredth of its length away.
    up->SetLabelVector(VECTOR2(0, -1), 100, 1, 0);
    left->SetLabelVector(VECTOR2(1, 0), 100, 1, 0);
    dls->SetCurrentSetAndCount(1, 0);
    struct Case {
        bool shown;
        int lit;
    };
    for (Case c : {Case{false, 0}, Case{true, 255}}) {
        SCOPED_TRACE(c.shown ? "shown" : "hidden");
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowLabels(c.shown);
        Frame([this] { list->DrawLabels(0); });
        // A vector length of 100 puts each label one unit from its performer. The samples are
        // about 0.4 units out, one above and one to the left, so they fall on the leaders between
        // performer and label.
        EXPECT_TRUE(Near(ColourAt(0.01f, 0.4f), {c.lit, c.lit, c.lit}));
        EXPECT_TRUE(Near(ColourAt(1.6f, 0.01f), {c.lit, c.lit, c.lit}));
        // Each leader goes its own way only.
        EXPECT_TRUE(Near(ColourAt(0.4f, 0.01f), {0, 0, 0}));
        EXPECT_TRUE(Near(ColourAt(2.01f, 0.4f), {0, 0, 0}));
    }
}

// The field writes the same label as the printed page: the performer's tag, not its number.
TEST_F(PerformerDrawing, TheFieldLabelIsTheTagThePageShows) {
    Build({{8}});
    auto performer = Add(0.01f, 0.01f);
    performer->SetLabelVector(VECTOR2(0, -1), 100, 1, 0);
    dls->SetCurrentSetAndCount(1, 0);
    GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowLabels(true);
    // Gives the performer a tag, draws the labels and returns the whole frame, so two tags can be
    // compared byte by byte without knowing where the text lands.
    const auto picture = [&](const std::string& tag) {
        performer->SetTag(tag);
        Frame([this] { list->DrawLabels(0); });
        std::vector<unsigned char> frame(300 * 300 * 3);
        // Alignment 1 rules out padding between rows, so the frame fills exactly the 300 * 300 * 3
        // bytes reserved for it.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 300, 300, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
        return frame;
    };
    const std::string number = performer->GetName();
    const auto asNumber = picture(number);
    EXPECT_NE(picture("G12"), asNumber) << "a guard's tag, not its number " << number;
    // Drawing the first tag again must give the first picture. This shows that the difference
    // above came from the tag and not from something left over between frames.
    EXPECT_EQ(picture(number), asNumber);
}

TEST_F(PerformerDrawing, AllPathsShowTheMovesOfTheSetsBeforeTheCurrentOne) {
    Build({{8}, {8}, {8}});
    // Rows and columns through pixel centres: east out of set 1, north out of set 2.
    auto walker = Add(0.01f, 0.01f);
    // The walker goes from (0.01, 0.01) in set 1 to (2.01, 0.01) in set 2 and (2.01, 2.01) in set
    // 3. With set 2 current only the eastward move lies before it; with set 3 current both do.
    walker->SetFieldPosition(VECTOR3(2.01f, 0.01f, 0), 2, 0);
    walker->SetFieldPosition(VECTOR3(2.01f, 2.01f, 0), 3, 0);
    struct Case {
        bool shown;
        int currentSet;
        bool east, north;
    };
    // At the first set the walk never meets the current one and draws all but the last.
    for (Case c : {Case{false, 3, false, false}, Case{true, 3, true, true}, Case{true, 2, true, false},
                   Case{true, 1, true, true}}) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << ", current set " << c.currentSet);
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowAllPaths(c.shown);
        dls->SetCurrentSetAndCount(c.currentSet, 0);
        Frame([this] { list->DrawAllPaths(GL_RENDER); });
        // Each sample sits halfway along one move. The threshold only tells a drawn line from the
        // black background and does not check its colour.
        EXPECT_EQ(ColourAt(1.0f, 0.01f)[0] > 60, c.east);
        EXPECT_EQ(ColourAt(2.01f, 1.0f)[0] > 60, c.north);
    }
}

TEST_F(PerformerDrawing, ALetteredMarkerIsDrawnFromTheInstalledPicture) {
    wxImage picture("bitmaps/Markers/A.png");
    // The alpha channel decides below which texels count as letter and which as background, so the
    // test cannot go on without it.
    ASSERT_TRUE(picture.IsOk() && picture.HasAlpha());
    Build({{8}});
    auto performer = Add(0, 0);
    performer->SetMarkerColour(wxColour(255, 0, 0));
    performer->SetMarkerImage("A.png");
    dls->SetCurrentSetAndCount(1, 0);
    cdz::test::LogCapture log;
    // Field units -0.25..0.25 fill the 300 pixels, so the picture's texels are large.
    glViewport(0, 0, 300, 300);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Frame is not used because it would load the wider projection. Here 0.5 units span 300
    // pixels, which is 600 pixels per unit with the field origin at pixel 150.
    glOrtho(-0.25, 0.25, -0.25, 0.25, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Blending lets the black background show through where the picture is transparent.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    list->DrawAllPerformers(GL_RENDER, -1, -1);
    glFinish();
    std::vector<unsigned char> frame(300 * 300 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 300, 300, GL_RGB, GL_UNSIGNED_BYTE, frame.data());

    // Every texel well inside the letter is red on the screen, every one well outside it black.
    const int w = picture.GetWidth(), h = picture.GetHeight();
    // A picture 64 texels wide reaches 0.140625 units to either side of the performer. That is
    // 168.75 pixels in all, or about 2.6 per texel.
    const float halfW = 0.140625f * w / 64.0f, halfH = 0.140625f * h / 64.0f;
    int solid = 0, clear = 0, wrong = 0;
    // The outermost texels are left out because the 3 by 3 neighbourhood read below would reach
    // outside the picture.
    for (int py = 1; py < h - 1; ++py) {
        for (int px = 1; px < w - 1; ++px) {
            int low = 255, high = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    low = std::min<int>(low, picture.GetAlpha(px + dx, py + dy));
                    high = std::max<int>(high, picture.GetAlpha(px + dx, py + dy));
                }
            // Keeps a texel only if its whole neighbourhood is nearly opaque or nearly
            // transparent. At the edge of the letter, filtering may mix the two, so no plain
            // colour can be expected there.
            if (low < 250 && high > 5)
                continue;
            // Finds the centre of the texel in field units. Picture rows run downwards, so y is
            // counted from the top edge. With 64 by 64 texels, texel (32, 32) lies at about
            // (0.0022, -0.0022), which is pixel (151, 148).
            const float fx = -halfW + (px + 0.5f) * 2.0f * halfW / w;
            const float fy = halfH - (py + 0.5f) * 2.0f * halfH / h;
            const unsigned char* pixel = &frame[3 * (int(150 + 600 * fy) * 300 + int(150 + 600 * fx))];
            const bool red = pixel[0] > 200 && pixel[1] < 50 && pixel[2] < 50;
            const bool black = pixel[0] < 50 && pixel[1] < 50 && pixel[2] < 50;
            if (low >= 250) {
                ++solid;
                wrong += red ? 0 : 1;
            } else {
                ++clear;
                wrong += black ? 0 : 1;
            }
        }
    }
    // Without enough texels of both kinds, the count of wrong ones could be 0 simply because
    // nothing was compared.
    EXPECT_GT(solid, 100);
    EXPECT_GT(clear, 100);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(log.Contains("Marker does not exist"));
}

TEST_F(PerformerDrawing, BatchedMarkersAndNamesGiveThePictureDrawnOneByOne) {
    Build({{8}});
    // Overlapping performers of several colours and pictures, one without a picture
    // (drawn at once, so that what was gathered before it must go out first), and
    // names of several characters.
    struct Spec {
        float x, y;
        const char* marker;
        wxColour colour;
    };
    const Spec specs[] = {{0.0f, 0.0f, "A.png", wxColour(255, 0, 0)},     {0.1f, 0.05f, "A.png", wxColour(0, 0, 255)},
                          {0.15f, 0.0f, "B.png", wxColour(0, 200, 0)},    {0.2f, 0.1f, "NoSuchMarker.png", *wxWHITE},
                          {0.25f, 0.05f, "A.png", wxColour(255, 255, 0)}, {1.0f, 1.0f, "0.png", wxColour(0, 255, 255)}};
    for (const Spec& spec : specs) {
        auto performer = Add(spec.x, spec.y);
        performer->SetMarkerImage(spec.marker);
        performer->SetMarkerColour(spec.colour);
    }
    dls->SetCurrentSetAndCount(1, 0);
    GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowLabels(true);
    SpriteBatch& batch = Gui::Instance()->GetSpriteBatch();
    // Draws markers and then labels in the same order in both modes. Only the opening of the batch
    // differs, so a difference between the frames comes from gathering the sprites.
    auto picture = [&](bool batched) {
        Frame([&] {
            // The canvas's state when it draws the performers.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_DEPTH_TEST);
            // Fragments of equal depth pass, so among overlapping markers at one depth the later
            // one covers the earlier. Frame clears the depth buffer first, so the second picture
            // does not depend on the first.
            glDepthFunc(GL_LEQUAL);
            if (batched) {
                // The markers overlap, so a changed drawing order would change which of them is on
                // top.
                batch.Open(SpriteBatch::Order::Kept);
            }
            list->DrawAllPerformers(GL_RENDER, -1, -1);
            if (batched) {
                // The markers are finished before the labels begin, so the names are drawn over
                // them and can be gathered in another order.
                batch.Close();
                batch.Open(SpriteBatch::Order::ByPicture);
            }
            list->DrawLabels(0);
            // Runs in both modes, so Close is also called when this lambda has not opened the
            // batch.
            batch.Close();
        });
        std::vector<unsigned char> frame(300 * 300 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 300, 300, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
        return frame;
    };
    const std::vector<unsigned char> single = picture(false);
    const std::vector<unsigned char> batched = picture(true);
    int drawn = 0, differing = 0;
    // Compares colour bytes rather than pixels and allows no tolerance. The count of bytes that
    // are not black guards against two empty frames passing as equal.
    for (size_t i = 0; i < single.size(); ++i) {
        drawn += single[i] != 0;
        differing += single[i] != batched[i];
    }
    EXPECT_GT(drawn, 500);
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(batch.IsOpen());
}

TEST_F(PerformerDrawing, GroupLinesJoinTheMembersInTheGroupsColourAndTheHighlightedOneIsWider) {
    Build({{8}});
    // Rows and columns through pixel centres, so that the lines are read back whole.
    auto a = Add(0.01f, 0.01f);
    auto b = Add(2.01f, 0.01f);
    auto c = Add(2.01f, 2.01f);
    Groups& groups = list->GetGroups();
    for (const auto& member : {a, b, c}) groups.AddToPerformerGroup(member, "Brass");
    groups.FindGroup("Brass")->SetColour(VECTOR4(0, 1, 0, 1));
    // Joins the opposite corners (2.01, 2.01) and (0.01, 0.01). A line between them would pass
    // through (1, 1) in blue, away from the green lines.
    for (const auto& member : {c, a}) groups.AddToPerformerGroup(member, "COPY");
    groups.FindGroup("COPY")->SetColour(VECTOR4(0, 0, 1, 1));
    dls->SetCurrentSetAndCount(1, 0);
    Frame([this] { list->DrawGroups(GL_RENDER); });
    EXPECT_TRUE(Near(ColourAt(1, 0.01f), {0, 255, 0}));
    EXPECT_TRUE(Near(ColourAt(2.01f, 1), {0, 255, 0}));
    EXPECT_TRUE(Near(ColourAt(1, 1), {0, 0, 0})) << "a group named COPY is never drawn";
    // Three pixels off the line: outside a line 4 wide, inside one 8 wide.
    EXPECT_TRUE(Near(ColourAt(1, 0.07f), {0, 0, 0}));
    int group = -1;
    const auto all = groups.GetGroupList();
    // The hover names the group by its place in the list, so the place is looked up rather than
    // assumed. If the group were not found, -1 would stay and no group would be meant.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->GetName() == "Brass")
            group = int(i);
    const int hover[4] = {cdz::kPickPerformerGroup, 0, group, 0};
    // Highlights the group as if a pick had returned these names. The next frame then draws its
    // line wider, and the point that was black above turns green.
    list->MouseOver(4, hover);
    Frame([this] { list->DrawGroups(GL_RENDER); });
    EXPECT_TRUE(Near(ColourAt(1, 0.07f), {0, 255, 0}));
}

TEST_F(PerformerDrawing, MarblesInThe3DViewFaceALowCamera) {
    Camera camera;
    camera.SetMode(cdz::kView3D);
    // The camera is 10 units away and 1 up, so it looks down at only about 6 degrees. A disc lying
    // flat would appear about a tenth as high as it is wide.
    camera.LookAt(VECTOR3(0, -10, 1), VECTOR3(0, 0, 0));
    Gui* gui = Gui::Instance();
    gui->SetCamera(&camera);
    glViewport(0, 0, 300, 300);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera.ApplyProjection(false);
    gui->DrawBlueMarble(VECTOR3(0, 0, 0));
    glFinish();
    // The camera is a local object whose address was handed to the Gui, so it is released before
    // it goes out of scope.
    Gui::ReleaseCamera(&camera);
    std::vector<unsigned char> frame(300 * 300 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 300, 300, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    // The bounds start inside out, so the first bright pixel sets all four. If none is found, the
    // width comes to -1 - 300 + 1 = -300 and the size check fails.
    int left = 300, right = -1, bottom = 300, top = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (frame[3 * (y * 300 + x) + 2] > 100) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    // Lying on the field it would be a sliver seen almost edge on; turned to the camera it is square.
    const int width = right - left + 1, height = top - bottom + 1;
    // The minimum width gives the next check its meaning: a speck 2 wide and 1 high would also be
    // within its 2 pixels of tolerance.
    EXPECT_GT(width, 6);
    EXPECT_NEAR(height, width, 2) << width << " by " << height;
}
