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
#include <wx/print.h>

#include <string>
#include <utility>

namespace cdz::test {

// The print preview the frame has open, with its frame; nulls when none is open.
inline std::pair<wxPreviewFrame*, wxPrintPreviewBase*> OpenPreview() {
    wxPreviewFrame* previewFrame = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<wxPreviewFrame*>(window); found != nullptr && !found->IsBeingDeleted()) {
            previewFrame = found;
        }
    }
    wxPrintPreviewBase* preview = nullptr;
    for (wxWindow* child : previewFrame != nullptr ? previewFrame->GetChildren() : wxWindowList()) {
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) preview = bar->GetPrintPreview();
    }
    return {previewFrame, preview};
}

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
