#pragma once

// The main frame as at start-up (fresh tools and performers, a fresh home) and a
// scratch folder of the test's own; both go when the test ends.
#include "app/DrillFrame.h"
#include "foundation/GlobalSettings.h"
#include "sets/DrillSetListSingleton.h"

#include "ScriptedPrompts.h"
#include "StartupFrame.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>

namespace cdz::test {

class PrintingFrame : public ::testing::Test {
protected:
    explicit PrintingFrame(const char* scratchPrefix) : _scratchPrefix(scratchPrefix) {}

    void SetUp() override {
        frame = OpenStartupFrame(wxSize(1280, 800), kFreshTools | kFreshPerformers, &home);
        sets = DrillSetListSingleton::GetInstance();
        scratch = wxFileName::CreateTempFileName(_scratchPrefix);
        wxRemoveFile(scratch);
        wxFileName::Mkdir(scratch, 0777, wxPATH_MKDIR_FULL);
    }
    void TearDown() override {
        ScriptedPrompts::Uninstall();
        CloseStartupFrame(frame);
        wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
        GlobalSettings::DeleteInstance();
    }

    DrillFrame* frame = nullptr;
    std::string home;
    DrillSetListSingleton* sets = nullptr;
    wxString scratch;

private:
    const char* _scratchPrefix;
};

}  // namespace cdz::test
