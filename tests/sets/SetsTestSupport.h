#pragma once

#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "tools/ToolSingleton.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>
#include <vector>

// Collects the log lines written while it lives.
class SetsLogCapture : public wxLog {
public:
    SetsLogCapture() { _previous = wxLog::SetActiveTarget(this); }
    ~SetsLogCapture() override { wxLog::SetActiveTarget(_previous); }

    bool Contains(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { lines.push_back(msg.utf8_string()); }

private:
    wxLog* _previous;
};

// A fresh set list of sets with the given subset counts, at set 1 count 0.
class SetListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        ToolSingleton::Instance()->SetEditingCanvas(false);
        dls = DrillSetListSingleton::GetInstance();
    }
    void TearDown() override {
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    void Build(const std::vector<std::vector<int>>& sets) {
        for (const auto& subsets : sets) {
            int total = 0;
            for (int c : subsets) total += c;
            dls->AddNewSet(total, -1, false, true);
            int start = 0;
            for (size_t i = 0; i + 1 < subsets.size(); ++i) {
                start += subsets[i];
                dls->SplitSubsetAt(dls->GetNumberOfSets(), start);
            }
        }
        dls->SetCurrentSetAndCount(1, 0);
    }
    DrillSetListSingleton* dls = nullptr;
};
