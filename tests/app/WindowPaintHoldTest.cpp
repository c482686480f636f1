#include "app/WindowPaintHold.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/time.h>

#include <dlfcn.h>

#include <functional>

namespace {

// Runs the toolkit's loop until `done` or the time is up; true when done.
bool RunUntil(const std::function<bool()>& done, long milliseconds) {
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (!done() && wxGetLocalTimeMillis() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return done();
}

// A frame, not yet shown, whose panel counts its paints; destroyed with the test.
struct CountedFrame {
    wxFrame* frame;
    wxPanel* panel;
    int paints = 0;

    explicit CountedFrame(const char* title)
        : frame(new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(300, 200))), panel(new wxPanel(frame)) {
        panel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(panel);
            ++paints;
        });
    }
    ~CountedFrame() {
        frame->Destroy();
        wxTheApp->Yield();
    }
    CountedFrame(const CountedFrame&) = delete;
    CountedFrame& operator=(const CountedFrame&) = delete;
};

}  // namespace

// Nothing of a held window is painted, however often it is asked for; once the hold
// ends what was asked for is painted.
TEST(WindowPaintHold, AWindowHeldIsPaintedOnlyWhenTheHoldEnds) {
    CountedFrame counted("held");
    wxFrame* frame = counted.frame;
    wxPanel* panel = counted.panel;
    int& paints = counted.paints;
    frame->Show();
    ASSERT_TRUE(RunUntil([&] { return paints > 0; }, 5000)) << "the window is painted when shown";
    {
        const WindowPaintHold hold(frame);
        EXPECT_TRUE(hold.IsHolding());
        const int before = paints;
        for (int i = 0; i < 5; ++i) {
            panel->Refresh();
            frame->Refresh();
            RunUntil([] { return false; }, 60);
        }
        EXPECT_EQ(paints, before) << "nothing is painted while held";
    }
    const int held = paints;
    EXPECT_TRUE(RunUntil([&] { return paints > held; }, 5000)) << "what was asked for is painted after the hold";
}

// The first expose after the call is painted straight into the window; from the end of
// that paint on the window is double-buffered again, and it goes on painting.
TEST(WindowPaintHold, OnlyTheNextExposeIsPaintedWithoutTheDoubleBuffer) {
    const auto isDoubleBuffered =
        reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_double_buffered"));
    ASSERT_NE(isDoubleBuffered, nullptr);
    CountedFrame counted("unbuffered");
    wxFrame* frame = counted.frame;
    wxPanel* panel = counted.panel;
    int& paints = counted.paints;
    PaintNextExposeUnbuffered(nullptr);  // nothing to do, and no harm
    PaintNextExposeUnbuffered(frame);
    EXPECT_FALSE(isDoubleBuffered(frame->GetHandle()));
    frame->Show();
    ASSERT_TRUE(RunUntil([&] { return paints > 0; }, 5000)) << "the window is painted when shown";
    EXPECT_TRUE(isDoubleBuffered(frame->GetHandle())) << "double-buffered again after the first paint";
    const int first = paints;
    panel->Refresh();
    EXPECT_TRUE(RunUntil([&] { return paints > first; }, 5000)) << "later paints go on";
    EXPECT_TRUE(isDoubleBuffered(frame->GetHandle()));
}
