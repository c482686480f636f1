// The skinned controls clicked, dragged and typed into through the toolkit's input
// simulator, on a display of the test's own (other tests' windows would catch the
// clicks); the events they raise and the values they end with are checked.
#include "widgets/myButtonArrow.h"
#include "widgets/myLockCheck.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySkinSliderHorz.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"
#include "widgets/myStaticText.h"
#include "widgets/myToggleButton2State.h"
#include "widgets/ToolPanel.h"
#include "widgets/wxSkinCheckBox.h"
#include "widgets/wxSkinRadiobutton.h"

#include "OwnDisplay.h"
#include "ScreenCapture.h"
#include "TestHome.h"
#include "widgets/CdzTextCtrl.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <map>
#include <dlfcn.h>
#include <vector>

namespace {

constexpr const char* kChildFlag = "CDZ_SKINNED_CONTROLS_CHILD";
// Rounds of Settle(1) (10 ms or more each) that outlast a spin field's pause.
constexpr int kPauseRounds = mySpinCtrl::kCommitDelayMs / 10 + 40;

void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Each event a control raised: its kind, its id and its integer.
struct Raised {
    wxEventType type;
    int id;
    int value;
};

// A tool panel with one of each control, in a frame on the left of the screen.
class SkinnedControls : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cdz::test::IsOwnDisplayChild(kChildFlag)) {
            GTEST_SKIP() << "runs in its own child";
        }
        frame = new wxFrame(nullptr, wxID_ANY, "skin", wxPoint(0, 0), wxSize(155, 520));
        panel = new ToolPanel(frame, true);
        panel->CreateSection0("Buttons");
        panel->CreateSection1("Values");
        wxBoxSizer* buttons = panel->GetSectionSizer(0);
        wxBoxSizer* values = panel->GetSectionSizer(1);
        full = new myPropertiesButton(panel, 501, "Full");
        half = new myPropertiesButtonHalf(panel, 502, "Half");
        arrow = new myButtonArrow(panel, 503, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, 3);
        check = new mySkinCheckBox(panel, 504, "Check");
        radioA = new mySkinRadioButton(panel, 505, "A", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        radioB = new mySkinRadioButton(panel, 506, "B");
        lock = new myLockCheck(panel, 507);
        buttons->Add(full, 0, wxALL, 4);
        buttons->Add(half, 0, wxALL, 4);
        buttons->Add(arrow, 0, wxALL, 4);
        buttons->Add(check, 0, wxALL, 4);
        buttons->Add(radioA, 0, wxALL, 4);
        buttons->Add(radioB, 0, wxALL, 4);
        buttons->Add(lock, 0, wxALL, 4);
        slider = new mySkinSliderHorz(panel, 508, 0, 10, wxDefaultPosition, wxSize(120, 14));
        spin = new mySpinCtrl(panel, 509, wxEmptyString, wxDefaultPosition, wxSize(80, 20), 0, 1, 1000, 1000);
        wrap = new mySpinCtrl(panel, 510, wxEmptyString, wxDefaultPosition, wxSize(80, 20), wxSP_WRAP, 1, 1000, 1000);
        spinFloat = new mySpinCtrlFloat(panel, 511, wxEmptyString, wxDefaultPosition, wxSize(80, 20), 0, 0, 10, 2);
        values->Add(slider, 0, wxALL, 4);
        values->Add(spin, 0, wxALL, 4);
        values->Add(wrap, 0, wxALL, 4);
        values->Add(spinFloat, 0, wxALL, 4);
        panel->SetSize(155, 520);
        panel->AddSectionsToSizer();
        toggle = new myToggleButton2State(frame, 512, wxBitmap(16, 16), wxPoint(10, 470), wxSize(40, 30));
        for (wxEventType type : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_SLIDER}) {
            panel->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& event) {
                raised.push_back({event.GetEventType(), event.GetId(), event.GetInt()});
                event.Skip();
            });
        }
        panel->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& event) {
            raised.push_back({event.GetEventType(), event.GetId(), 0});
        });
        frame->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
            toggleSeen.push_back(toggle->GetState());
            event.Skip();
        });
        frame->Show();
        frame->Raise();
        Settle(30);
    }
    void TearDown() override {
        if (frame != nullptr) {
            frame->Destroy();
            Settle();
        }
    }

    // Clicks a point of a window, in the window's own coordinates.
    void Click(wxWindow* window, wxPoint at) {
        mouse.MouseMove(window->ClientToScreen(at));
        Settle(3);
        mouse.MouseClick();
        Settle(5);
    }
    void ClickMiddle(wxWindow* window) {
        const wxSize size = window->GetClientSize();
        Click(window, wxPoint(size.x / 2, size.y / 2));
    }
    void Type(CdzTextCtrl* text, const char* characters) {
        text->SetFocus();
        Settle(5);
        text->SelectAll();
        keyboard.Text(characters);
        Settle(5);
    }
    std::vector<Raised> Take() {
        std::vector<Raised> taken;
        taken.swap(raised);
        return taken;
    }

    wxFrame* frame = nullptr;
    ToolPanel* panel = nullptr;
    myPropertiesButton* full = nullptr;
    myPropertiesButtonHalf* half = nullptr;
    myButtonArrow* arrow = nullptr;
    mySkinCheckBox* check = nullptr;
    mySkinRadioButton* radioA = nullptr;
    mySkinRadioButton* radioB = nullptr;
    myLockCheck* lock = nullptr;
    mySkinSliderHorz* slider = nullptr;
    mySpinCtrl* spin = nullptr;
    mySpinCtrl* wrap = nullptr;
    mySpinCtrlFloat* spinFloat = nullptr;
    myToggleButton2State* toggle = nullptr;
    std::vector<Raised> raised;
    std::vector<bool> toggleSeen;
    wxUIActionSimulator mouse;
    wxUIActionSimulator keyboard;
};

TEST(SkinnedControlsChild, RunsOnItsOwnDisplay) {
    if (cdz::test::IsOwnDisplayChild(kChildFlag)) {
        return;
    }
    EXPECT_EQ(cdz::test::RunOnOwnDisplay(kChildFlag, "SkinnedControls.*"), 0) << "see the child's output above";
}

TEST_F(SkinnedControls, ButtonsClickOnTheirShapeOnly) {
    ClickMiddle(full);
    ClickMiddle(half);
    ClickMiddle(arrow);
    std::vector<Raised> events = Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, 501);
    EXPECT_EQ(events[1].id, 502);
    EXPECT_EQ(events[2].id, 503);
    for (const Raised& e : events) EXPECT_EQ(e.type, wxEVT_BUTTON);

    // The rounded corner of the plate is outside its shape.
    EXPECT_FALSE(full->IsInShape(wxPoint(0, 0)));
    EXPECT_TRUE(full->IsInShape(wxPoint(66, 9)));
    Click(full, wxPoint(0, 0));
    EXPECT_TRUE(Take().empty()) << "a click beside the shape is nobody's";

    // A disabled button shows its disabled look, also when highlighted, and raises nothing.
    full->SetHighlight(true);
    full->Disable();
    Settle();
    EXPECT_TRUE(full->GetShownImage().IsSameAs(full->GetStateImage(wxSkinWindow::kDisabled)));
    ClickMiddle(full);
    EXPECT_TRUE(Take().empty());
    full->Enable();
    full->SetHighlight(false);
}

TEST_F(SkinnedControls, TheMouseOverAButtonShowsItsOverLook) {
    const wxImage normal = half->GetShownImage();
    mouse.MouseMove(half->ClientToScreen(wxPoint(33, 9)));
    Settle(10);
    EXPECT_TRUE(half->IsMouseOver());
    EXPECT_TRUE(half->GetShownImage().IsSameAs(half->GetStateImage(wxSkinWindow::kOver)));
    EXPECT_FALSE(half->GetShownImage().IsSameAs(normal));
    mouse.MouseMove(frame->ClientToScreen(wxPoint(150, 515)));
    Settle(10);
    EXPECT_FALSE(half->IsMouseOver());
}

TEST_F(SkinnedControls, CheckBoxesToggleAndRadioButtonsSelectOneOfTheirGroup) {
    ClickMiddle(check->GetCheckBox());
    ClickMiddle(check->GetCheckBox());
    ClickMiddle(lock);
    std::vector<Raised> events = Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, wxEVT_CHECKBOX);
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[1].value, 0);
    EXPECT_EQ(events[2].id, 507);
    EXPECT_FALSE(check->GetValue());
    EXPECT_TRUE(lock->GetValue());
    check->SetValue(true);
    EXPECT_TRUE(Take().empty()) << "setting the value raises nothing";

    ClickMiddle(radioA->GetRadioButton());
    ClickMiddle(radioB->GetRadioButton());
    events = Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, wxEVT_RADIOBUTTON);
    EXPECT_EQ(events[1].id, 506);
    EXPECT_FALSE(radioA->GetValue());
    EXPECT_TRUE(radioB->GetValue());

    // A disabled box ignores the click; its label greys with it.
    check->Enable(false);
    ClickMiddle(check->GetCheckBox());
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(check->GetLabelText()->IsEnabled());

    // A disabled box still shows whether it is on: its on look, greyed.
    radioA->Enable(false);
    radioB->Enable(false);
    const wxSkinRadiobutton* on = radioB->GetRadioButton();
    EXPECT_TRUE(on->GetShownImage().IsSameAs(on->GetStateImage(wxSkinWindow::kDisabledOn)));
    EXPECT_FALSE(on->GetShownImage().IsSameAs(on->GetStateImage(wxSkinWindow::kDisabled)));
    EXPECT_FALSE(on->GetShownImage().IsSameAs(on->GetStateImage(wxSkinWindow::kPressed)));
    const wxSkinRadiobutton* off = radioA->GetRadioButton();
    EXPECT_TRUE(off->GetShownImage().IsSameAs(off->GetStateImage(wxSkinWindow::kDisabled)));
    radioA->Enable(true);
    radioB->Enable(true);
}

TEST_F(SkinnedControls, DraggingTheSliderReportsEachPosition) {
    const wxRect thumb = slider->GetThumbRect();
    mouse.MouseMove(slider->ClientToScreen(thumb.GetPosition() + wxPoint(thumb.width / 2, thumb.height / 2)));
    Settle(3);
    mouse.MouseDown();
    Settle(3);
    const int length = slider->GetClientSize().x - thumb.width;
    for (int step = 1; step <= 4; ++step) {
        mouse.MouseMove(
            slider->ClientToScreen(wxPoint(thumb.width / 2 + length * step / 4, thumb.height / 2)));
        Settle(3);
        if (step == 2) {
            slider->SetValue(0);
            EXPECT_EQ(slider->GetValue(), 5) << "the dragged slider ignores a set position";
        }
    }
    mouse.MouseUp();
    Settle(5);
    std::vector<Raised> events = Take();
    ASSERT_FALSE(events.empty());
    for (const Raised& e : events) EXPECT_EQ(e.type, wxEVT_SLIDER);
    EXPECT_EQ(events.back().value, 10);
    EXPECT_EQ(slider->GetValue(), 10);
    slider->SetValue(3);
    EXPECT_EQ(slider->GetValue(), 3);
}

TEST_F(SkinnedControls, SpinButtonsStopOrWrapAtTheirBounds) {
    ClickMiddle(spin->GetUpButton());
    EXPECT_TRUE(Take().empty()) << "at the maximum without wrapping";
    EXPECT_EQ(spin->GetValue(), 1000);
    EXPECT_EQ(spin->GetTextCtrl()->GetValue(), "1000");

    ClickMiddle(wrap->GetUpButton());
    std::vector<Raised> events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, wxEVT_SPINCTRL);
    EXPECT_EQ(events[0].id, 510);
    EXPECT_EQ(wrap->GetValue(), 1);

    ClickMiddle(spin->GetDownButton());
    EXPECT_EQ(spin->GetValue(), 999);
    EXPECT_EQ(Take().size(), 1u);
    // Both kinds raise their event on the control itself, where a handler bound to it hears it.
    int heardOnControl = 0;
    spinFloat->Bind(wxEVT_SPINCTRL, [&heardOnControl](wxSpinEvent& event) {
        ++heardOnControl;
        event.Skip();
    });
    ClickMiddle(spinFloat->GetUpButton());
    EXPECT_FLOAT_EQ(spinFloat->GetValue(), 3.0f);
    EXPECT_EQ(spinFloat->GetTextCtrl()->GetValue(), "3.00");
    EXPECT_EQ(heardOnControl, 1);
    EXPECT_EQ(Take().size(), 1u) << "the float control's event reaches the parent";
}

TEST_F(SkinnedControls, NoControlShowsTheMaskColourOfItsPictures) {
    // Pressed and disabled looks as well as the normal ones.
    check->SetValue(true);
    half->Disable();
    spinFloat->Enable(false);
    radioB->SetValue(true);
    radioB->Enable(false);
    Settle(10);
    const wxRect rect = panel->GetScreenRect();
    const wxImage shown = cdz::test::CaptureScreen(rect);
    int magenta = 0;
    for (int y = 0; y < shown.GetHeight(); ++y) {
        for (int x = 0; x < shown.GetWidth(); ++x) {
            const int r = shown.GetRed(x, y), g = shown.GetGreen(x, y), b = shown.GetBlue(x, y);
            // Red and blue above green, even faintly on the panel's colour: no colour of the skin is.
            if (r - g > 12 && b - g > 12) ++magenta;
        }
    }
    EXPECT_EQ(magenta, 0);
    half->Enable();
    spinFloat->Enable(true);
    radioB->Enable(true);
}

TEST_F(SkinnedControls, TypedTextIsCommittedByEnterOrAfterAPause) {
    Type(spin->GetTextCtrl(), "2000");
    keyboard.Char(WXK_RETURN);
    Settle(5);
    EXPECT_EQ(spin->GetValue(), 1000);
    EXPECT_EQ(spin->GetTextCtrl()->GetValue(), "1000");
    EXPECT_EQ(Take().size(), 1u) << "a number out of range is clamped and still reported";

    Type(spin->GetTextCtrl(), "12x");
    for (int i = 0; i < kPauseRounds; ++i) Settle(1);
    EXPECT_EQ(spin->GetValue(), 1000);
    EXPECT_EQ(spin->GetTextCtrl()->GetValue(), "12x");
    EXPECT_TRUE(Take().empty());

    Type(spin->GetTextCtrl(), "42");
    for (int i = 0; i < kPauseRounds && raised.empty(); ++i) Settle(1);
    EXPECT_EQ(spin->GetValue(), 42) << "committed after the pause";
    EXPECT_EQ(Take().size(), 1u);

    // Leaving the field by Tab takes the typed number at once, clamped where the field shows it.
    Type(spin->GetTextCtrl(), "2500");
    keyboard.Char(WXK_TAB);
    Settle(5);
    EXPECT_EQ(spin->GetValue(), 1000);
    EXPECT_EQ(spin->GetTextCtrl()->GetValue(), "1000");
    EXPECT_EQ(Take().size(), 1u);

    // The decimal field takes a fraction after the pause, by Enter and by Tab alike.
    Type(spinFloat->GetTextCtrl(), "2.5");
    for (int i = 0; i < kPauseRounds && raised.empty(); ++i) Settle(1);
    EXPECT_FLOAT_EQ(spinFloat->GetValue(), 2.5f);
    EXPECT_EQ(spinFloat->GetTextCtrl()->GetValue(), "2.50");
    EXPECT_EQ(Take().size(), 1u);
    Type(spinFloat->GetTextCtrl(), "3.75");
    keyboard.Char(WXK_RETURN);
    Settle(5);
    EXPECT_FLOAT_EQ(spinFloat->GetValue(), 3.75f);
    EXPECT_EQ(Take().size(), 1u);
    Type(spinFloat->GetTextCtrl(), "4.25");
    keyboard.Char(WXK_TAB);
    Settle(5);
    EXPECT_FLOAT_EQ(spinFloat->GetValue(), 4.25f) << "leaving the field takes the number";
    EXPECT_EQ(Take().size(), 1u);
}

// A hesitation between two keys of one number applies nothing: the number typed applies once.
TEST_F(SkinnedControls, AHesitationWhileTypingAppliesNothingYet) {
    spin->SetValue(10);
    // A second from the first key: slow typing, not a pause. Counted on the clock, not in rounds
    // of the loop, which a loaded machine makes longer than their sleeps.
    wxStopWatch hesitation;
    Type(spin->GetTextCtrl(), "9");
    while (hesitation.Time() < 1000) Settle(1);
    EXPECT_TRUE(Take().empty()) << "9 was applied before the number was typed";
    keyboard.Text("6");
    for (int i = 0; i < kPauseRounds && raised.empty(); ++i) Settle(1);
    EXPECT_EQ(spin->GetValue(), 96);
    EXPECT_EQ(Take().size(), 1u);
}

// Three clicks on a decimal field select the whole number, so that what is typed replaces it.
TEST_F(SkinnedControls, ATripleClickSelectsTheWholeNumber) {
    for (wxWindow* field : std::initializer_list<wxWindow*>{spinFloat->GetTextCtrl(), spin->GetTextCtrl()}) {
        // Another field has the focus first, as when the user comes from elsewhere.
        (field == spin->GetTextCtrl() ? spinFloat->GetTextCtrl() : spin->GetTextCtrl())->SetFocus();
        Settle(5);
        spinFloat->SetValue(5.33f);
        spin->SetValue(533);
        Take();
        // On the right of the text, over the digits after the point.
        const wxSize size = field->GetClientSize();
        mouse.MouseMove(field->ClientToScreen(wxPoint(size.x * 3 / 4, size.y / 2)));
        Settle(3);
        for (int click = 0; click < 3; ++click) {
            mouse.MouseClick();
            wxTheApp->Yield(true);
        }
        Settle(5);
        keyboard.Text("4");
        keyboard.Char(WXK_RETURN);
        Settle(5);
        if (field == spinFloat->GetTextCtrl()) {
            EXPECT_FLOAT_EQ(spinFloat->GetValue(), 4.0f) << "the click selected part of the number";
        } else {
            EXPECT_EQ(spin->GetValue(), 4) << "the click selected part of the number";
        }
        EXPECT_EQ(Take().size(), 1u);
    }
}

TEST_F(SkinnedControls, OneWheelNotchIsOneStepAndADisabledSpinIgnoresIt) {
    const auto turn = [](CdzTextCtrl* field, int rotation) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = rotation;
        wheel.SetEventObject(field);
        field->ProcessWindowEvent(wheel);
    };
    spin->SetValue(10);
    for (int rotation : {-360, 120, 0}) turn(spin->GetTextCtrl(), rotation);
    EXPECT_EQ(spin->GetValue(), 10);
    EXPECT_EQ(Take().size(), 3u) << "a turn of 0 within the range is reported too";
    // The decimal control as much as the integer one.
    spin->Disable();
    spinFloat->Disable();
    turn(spin->GetTextCtrl(), 120);
    turn(spinFloat->GetTextCtrl(), 120);
    EXPECT_EQ(spin->GetValue(), 10);
    EXPECT_FLOAT_EQ(spinFloat->GetValue(), 2.0f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(spin->GetTextCtrl()->IsEnabled());
}

TEST_F(SkinnedControls, TheTwoStateButtonFlipsBeforeThePanelHearsIt) {
    wxImage falseLook(8, 8), trueLook(8, 8);
    falseLook.SetRGB(wxRect(0, 0, 8, 8), 200, 0, 0);
    trueLook.SetRGB(wxRect(0, 0, 8, 8), 0, 200, 0);
    // The type is read from the file's content, whatever its name says.
    const wxString home = cdz::test::CurrentHome();
    for (const char* look : {"_off", "_over", "_click"}) {
        ASSERT_TRUE(falseLook.SaveFile(home + "/StateFalse" + look + ".gif", wxBITMAP_TYPE_PNG));
        ASSERT_TRUE(trueLook.SaveFile(home + "/StateTrue" + look + ".gif", wxBITMAP_TYPE_PNG));
    }
    toggle->LoadBitmaps(home + "/StateTrue", home + "/StateFalse");
    EXPECT_FALSE(toggle->GetState());
    ClickMiddle(toggle);
    ASSERT_EQ(toggleSeen.size(), 1u);
    EXPECT_TRUE(toggleSeen[0]);
    const wxImage shown = toggle->GetBitmapLabel().ConvertToImage();
    EXPECT_EQ(shown.GetGreen(2, 2), 200) << "the true state's picture";
}

// A scrolled panel repaints its labels as the wheel scrolls it: each label still shown
// has its dark text on the screen afterwards, where it now lies.
TEST_F(SkinnedControls, LabelsStayPaintedWhileTheWheelScrollsThePanel) {
    auto* other = new wxFrame(nullptr, wxID_ANY, "labels", wxPoint(400, 0), wxSize(155, 240));
    auto* scrolled = new ToolPanel(other, true);
    scrolled->CreateSection0("Labels");
    std::vector<myStaticText*> labels;
    // Labels between the toolkit's own controls, as the dot-sheet and uniform panels have them.
    for (int i = 0; i < 24; ++i) {
        labels.push_back(new myStaticText(scrolled, wxID_ANY, wxString::Format("Begin Set %d:", i)));
        scrolled->GetSectionSizer(0)->Add(labels.back(), 0, wxALL, 5);
        if (i % 4 == 1) {
            const wxString items[] = {"Shako", "Busby"};
            auto* choice = new wxChoice(scrolled, wxID_ANY, wxDefaultPosition, wxSize(100, -1), 2, items);
            choice->SetSelection(0);
            scrolled->GetSectionSizer(0)->Add(choice, 0, wxALL, 5);
        } else if (i % 4 == 3) {
            scrolled->GetSectionSizer(0)->Add(new CdzTextCtrl(scrolled, wxID_ANY, "1", wxDefaultPosition, wxSize(60, 20)),
                                              0, wxALL, 5);
        }
    }
    scrolled->SetSize(155, 240);
    scrolled->AddSectionsToSizer();
    other->Show();
    other->Raise();
    Settle(30);
    const auto inked = [](wxWindow* label) {
        const wxRect rect = label->GetScreenRect();
        const wxImage shown = cdz::test::CaptureScreen(rect);
        int dark = 0;
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x) dark += shown.GetRed(x, y) + shown.GetGreen(x, y) < 200 ? 1 : 0;
        }
        return dark;
    };
    ASSERT_GT(inked(labels[2]), 10) << "the label is painted before any scroll";
    // Real wheel notches (X buttons 5) through the display, as the toolkit hands them on:
    // the input simulator has no wheel, its X extension does.
    using OpenDisplay = void* (*)(const char*);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    using CloseDisplay = int (*)(void*);
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    const auto fake = reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    ASSERT_TRUE(open != nullptr && fake != nullptr && flush != nullptr) << "the toolkit loads the X test extension";
    void* display = open(nullptr);
    ASSERT_NE(display, nullptr);
    mouse.MouseMove(scrolled->ClientToScreen(wxPoint(70, 100)));
    Settle(5);
    for (int notch = 0; notch < 3; ++notch) {
        fake(display, 5, 1, 0);
        fake(display, 5, 0, 0);
        flush(display);
        Settle(5);
    }
    if (const auto close = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"))) close(display);
    Settle(20);
    ASSERT_LT(scrolled->GetScrollOffset(), 0);
    const wxRect visible(scrolled->GetScreenPosition(), wxSize(ToolPanel::kContentWidth, scrolled->GetClientSize().y));
    int checked = 0;
    for (myStaticText* label : labels) {
        if (!visible.Contains(label->GetScreenRect())) continue;
        ++checked;
        EXPECT_GT(inked(label), 10) << label->GetLabel() << " is painted where it now lies";
    }
    EXPECT_GE(checked, 4);
    other->Destroy();
    Settle();
}

struct LabelCase {
    const char* label;
    long style;
    std::vector<wxString> lines;
    int x;  // of a 20-pixel line in a 100-pixel window
};

TEST(SkinnedLabel, LinesSplitAndAlignAsTheStyleSays) {
    const LabelCase cases[] = {
        {"one\n\nthree", 0, {"one", " ", "three"}, 0},
        {"tail\n", wxALIGN_RIGHT, {"tail"}, 80},
        {"mid", wxALIGN_CENTRE_HORIZONTAL, {"mid"}, 40},
        {"", 0, {}, 0},
    };
    for (const LabelCase& c : cases) {
        const wxArrayString lines = myStaticText::SplitLines(c.label);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.label;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], c.lines[i]) << c.label;
        EXPECT_EQ(myStaticText::LineX(c.style, 100, 20), c.x) << c.label;
    }
}

}  // namespace
