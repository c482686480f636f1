#include "foundation/RecordHeap.h"

#include "LogCapture.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <stdexcept>
#include <thread>

namespace {

using cdz::misc::RecordHeap;

// The thread that work given to Run ran on.
std::thread::id RunWhere() {
    std::thread::id where;
    RecordHeap::Run([&] { where = std::this_thread::get_id(); });
    return where;
}

TEST(RecordHeap, WorkOfAReadRunsApartAndHandsItsWindowsWorkBack) {
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_EQ(RunWhere(), here) << "outside a read the work runs where it is asked";
    RecordHeap::OnReadingThread([&] { EXPECT_EQ(std::this_thread::get_id(), here); });

    const RecordHeap::Read read;
    std::thread::id worked;
    std::thread::id handedBack;
    RecordHeap::Run([&] {
        worked = std::this_thread::get_id();
        RecordHeap::OnReadingThread([&] { handedBack = std::this_thread::get_id(); });
        // What the reading thread's part threw reaches the work that handed it back.
        EXPECT_THROW(RecordHeap::OnReadingThread([] { throw std::runtime_error("no prop"); }), std::runtime_error);
        // Work handed back that asks to run more work runs it there too.
        RecordHeap::OnReadingThread([&] { EXPECT_EQ(RunWhere(), here); });
    });
    EXPECT_NE(worked, here);
    EXPECT_EQ(handedBack, here);
    // What the work threw reaches the reader, and the next work still runs.
    EXPECT_THROW(RecordHeap::Run([] { throw std::runtime_error("damaged record"); }), std::runtime_error);
    EXPECT_EQ(RunWhere(), worked);
}

TEST(RecordHeap, AKeptReadSendsTheNextReadToTheOtherThread) {
    const auto readOnce = [](bool keep) {
        RecordHeap::Read read;
        const std::thread::id where = RunWhere();
        if (keep) {
            read.Keep();
        }
        return where;
    };
    const std::thread::id first = readOnce(true);
    const std::thread::id second = readOnce(false);
    EXPECT_NE(second, first) << "the kept drill's heap is left alone";
    EXPECT_EQ(readOnce(true), second) << "a read not kept leaves its heap free for the next";
    EXPECT_EQ(readOnce(true), first);
    {
        // A read within a read goes on in the outer read's thread.
        RecordHeap::Read outer;
        const RecordHeap::Read inner;
        EXPECT_EQ(RunWhere(), second);
    }
}

TEST(RecordHeap, WorkLogsToTheReadersLog) {
    cdz::test::LogCapture log;
    const RecordHeap::Read read;
    RecordHeap::Run([] {
        wxLogWarning("Performer::load unreadable marker colour 'teal'");
        {
            // Quiet where the work asks for quiet, as on any thread.
            const wxLogNull quiet;
            wxLogWarning("not to be seen");
        }
    });
    EXPECT_TRUE(log.Contains("unreadable marker colour 'teal'")) << log.Lines(wxLOG_Warning);
    EXPECT_FALSE(log.Contains("not to be seen"));
}

}  // namespace
