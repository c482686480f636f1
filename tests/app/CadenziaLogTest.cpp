/*
 * Checks the text CadenziaLog writes when wxWidgets' logging calls are routed to it. The fixture
 * covers prefixes, level filtering and repetition counting on one string stream, while the last
 * test hands the log a size limit and a callback that supplies the next stream. The active target,
 * log level and repetition counting are global to wxLog, so each test puts back what it changed.
 */
#include "app/CadenziaLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Makes a CadenziaLog on a string stream the active target for one test.
class CadenziaLogTarget : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = wxLog::SetActiveTarget(new CadenziaLog(&_stream));
        _previousLevel = wxLog::GetLogLevel();
        wxLog::SetRepetitionCounting(true);
    }
    void TearDown() override {
        wxLog::SetRepetitionCounting(false);
        wxLog::SetLogLevel(_previousLevel);
        // SetActiveTarget hands back the log made in SetUp, which is deleted while _stream, its
        // output, still exists.
        delete wxLog::SetActiveTarget(_previous);
    }

    size_t Count(const std::string& text) const {
        const std::string all = _stream.str();
        size_t count = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    std::ostringstream _stream;
    wxLog* _previous = nullptr;
    wxLogLevel _previousLevel = wxLOG_Max;
};

TEST_F(CadenziaLogTarget, WritesEveryLevelWithItsPrefixOneLineEach) {
    wxLog::SetLogLevel(wxLOG_Max);
    wxLogStatus("Test::Status line");
    wxLogWarning("Test::Warning line");
    wxLogError("Test::Error line");
    wxLogDebug("Test::Debug line");
    wxLog::FlushActive();
    const std::string text = _stream.str();
    // The leading colon and the newline pin down the prefix and the line's end; what stands before
    // the colon is left open.
    EXPECT_NE(text.find(": Test::Status line\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": Warning: Test::Warning line\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": Error: Test::Error line\n"), std::string::npos) << text;
    // Debug text stays in the file instead of going to a debugger.
    EXPECT_NE(text.find("Test::Debug line\n"), std::string::npos) << text;
}

TEST_F(CadenziaLogTarget, InformationalLevelDropsDebugMessages) {
    // wxLog drops levels above the one set, and the order runs Status, Info, Debug, so only the
    // debug message goes.
    wxLog::SetLogLevel(wxLOG_Info);
    wxLogDebug("Test::Debug hidden");
    wxLogStatus("Test::Status shown");
    EXPECT_EQ(Count("Test::Debug hidden"), 0u);
    EXPECT_EQ(Count("Test::Status shown"), 1u);
}

TEST_F(CadenziaLogTarget, RepeatedMessageIsWrittenOnceThenCounted) {
    wxLog::SetLogLevel(wxLOG_Info);
    // The first of the three is written and the other two are counted. The count comes out when a
    // different message arrives, hence before that message.
    for (int i = 0; i < 3; ++i) {
        wxLogStatus("Test::Same status");
    }
    wxLogStatus("Test::Next status");
    EXPECT_EQ(Count("Test::Same status"), 1u) << _stream.str();
    EXPECT_EQ(Count("The previous message repeated 2 times."), 1u) << _stream.str();
    EXPECT_LT(_stream.str().find("repeated 2 times"), _stream.str().find("Test::Next status"));
}

TEST(CadenziaLogFiles, AFullFileIsFollowedByTheNextAndEveryFileStaysBounded) {
    std::vector<std::unique_ptr<std::ostringstream>> files;
    files.push_back(std::make_unique<std::ostringstream>());
    int opened = 0;
    const size_t limit = 1000;
    // The callback captures files and opened by reference, so both must outlive this log. The
    // streams are held by pointer, so growing the vector does not move the one being written.
    wxLog* previous = wxLog::SetActiveTarget(new CadenziaLog(files.back().get(), limit, [&]() -> std::ostream* {
        ++opened;
        files.push_back(std::make_unique<std::ostringstream>());
        // What the opening logs goes nowhere, and does not open a file again.
        wxLogWarning("Test::Opening the next file");
        return files.back().get();
    }));
    const wxLogLevel level = wxLog::GetLogLevel();
    wxLog::SetLogLevel(wxLOG_Info);
    // Each message has 56 characters, so 200 make at least 11,200. At no more than 1,100 a file
    // that takes eleven files, or ten openings.
    for (int i = 0; i < 200; ++i) {
        wxLogStatus("Test::Line %03d of ordinary length, written over and over", i);
    }
    wxLog::FlushActive();
    EXPECT_GE(opened, 10);
    EXPECT_EQ(files.size(), size_t(opened) + 1);
    std::string all;
    for (const auto& file : files) {
        // The limit has 100 characters of slack, so a file may run slightly past it.
        EXPECT_LE(file->str().size(), limit + 100);
        EXPECT_EQ(file->str().find("Opening the next file"), std::string::npos);
        all += file->str();
    }
    // Nothing is lost between the files.
    EXPECT_NE(all.find("Test::Line 000"), std::string::npos);
    EXPECT_NE(all.find("Test::Line 199"), std::string::npos);

    // When no next file opens, the log ends instead of writing on without bound.
    delete wxLog::SetActiveTarget(new CadenziaLog(files.back().get(), limit, [] { return nullptr; }));
    // The new log goes on in a stream that already holds text, so growth is measured from here.
    // The 200 messages of 23 characters come to 4,600, well over the 1,100 allowed, so a log that
    // kept writing would fail.
    const size_t before = files.back()->str().size();
    for (int i = 0; i < 200; ++i) {
        wxLogStatus("Test::After the end %03d", i);
    }
    EXPECT_LE(files.back()->str().size(), before + limit + 100);
    wxLog::SetLogLevel(level);
    // Deletes the log while the streams it points to are still in scope.
    delete wxLog::SetActiveTarget(previous);
}
