/*
 * Lets model code run without windows by answering its calls from public fields, which a test sets
 * beforehand, and by noting the calls in counters, lists and last values, which it reads
 * afterwards. The tool and field view fakes take a global slot while they live, and the listener
 * adds and removes itself. RecordingTimeline does not install itself, so a test has to hand it
 * over.
 */
#pragma once

#include "foundation/DrillListener.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"
#include "foundation/DrillTimeline.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cdz::test {

// Stands in for the window side in model tests: each installs itself for the
// test's lifetime and records what the model asked of it.

class FakeToolHandOver : public ToolHandOver {
public:
    FakeToolHandOver() { ToolHandOver::Set(this); }
    // Clears the slot instead of restoring an earlier holder, so two of these must not overlap:
    // the end of one would leave the other uninstalled.
    ~FakeToolHandOver() override { ToolHandOver::Set(nullptr); }

    int GetToolMode() const override { return toolMode; }
    bool IsToolEditingCanvas() const override { return editingCanvas; }
    void UpdateToolDisplay() override { ++displayUpdates; }
    void UpdateToolDisplay(int toolId) override { toolDisplayUpdates.push_back(toolId); }
    // Makes the tool current even when refuseTools is set; only SetTool heeds that flag.
    void TakeForm(int toolId, const std::shared_ptr<Form>& form) override {
        currentTool = toolId;
        heldForm = form;
    }
    void ReleaseForm(int toolId, const std::string& /*formName*/) override {
        // A release by a tool that is not current leaves the held form in place. The form's name
        // is not compared.
        if (toolId == currentTool) {
            heldForm.reset();
        }
    }

    int toolMode = cdz::kToolModePerformers;
    bool editingCanvas = false;
    int displayUpdates = 0;
    std::vector<int> toolDisplayUpdates;
    int GetCurrentToolId() const override { return currentTool; }
    bool SetTool(int toolId) override {
        // A refusal leaves the current tool as it was.
        if (refuseTools) {
            return false;
        }
        currentTool = toolId;
        return true;
    }
    void SetPathsPerformer(const std::string& name, int set, int subset) override {
        pathsPerformer = name;
        pathsSet = set;
        pathsSubset = subset;
    }
    void SetOverGroup(bool over) override { overGroup = over; }

    int currentTool = cdz::kToolWelcome;
    // Shares ownership, so a form taken here stays alive until its release or the end of the fake.
    std::shared_ptr<Form> heldForm;
    bool refuseTools = false;
    std::string pathsPerformer;
    int pathsSet = 0;
    int pathsSubset = 0;
    bool overGroup = false;
};

class FakeFieldView : public FieldView {
public:
    FakeFieldView() { FieldView::Set(this); }
    ~FakeFieldView() override { FieldView::Set(nullptr); }

    int GetViewMode() const override { return viewMode; }
    void CreateSkyboxTextures() override { ++skyboxBuilds; }
    void CreateField() override { ++fieldBuilds; }
    void CreateGrid() override { ++gridBuilds; }
    const wxString& GetEquipmentName(int id) const override {
        // The result is a reference, so the name for an unknown id has to outlive the call.
        static const wxString none("None");
        auto it = equipment.find(id);
        return it != equipment.end() ? it->second : none;
    }
    // Searches in ascending order of id, so of two entries with the same name the lower id wins.
    // The result 0 means not found, and a test that stores an entry under 0 cannot tell the two
    // apart.
    int GetEquipmentId(const wxString& name) const override {
        for (const auto& [id, entry] : equipment) {
            if (entry == name) {
                return id;
            }
        }
        return 0;
    }

    int GetModifiers() const override { return modifiers; }
    bool IsKeyDown(int key) const override { return keysDown.count(key) != 0; }
    bool IsLeftButtonDown() const override { return leftButtonDown; }
    float GetRotateHandleDistance() const override { return handleDistance; }

    int viewMode = 0;
    int modifiers = 0;
    std::set<int> keysDown;
    bool leftButtonDown = false;
    float handleDistance = 0.75f;
    int skyboxBuilds = 0;
    int fieldBuilds = 0;
    int gridBuilds = 0;
    std::map<int, wxString> equipment;
};

class RecordingDrillListener : public DrillListener {
public:
    RecordingDrillListener() { DrillListener::Add(this); }
    ~RecordingDrillListener() override { DrillListener::Remove(this); }

    void OnSetListEmpty() override { ++emptyLists; }
    void OnCurrentSetChanged(int set) override { currentSets.push_back(set); }
    void OnStartingSetChanged(int set) override { startingSets.push_back(set); }
    // Keeps the latest text of each readout only, while the set changes are kept in full and in
    // order, repeats included.
    void OnReadoutChanged(Readout readout, const wxString& text) override { readouts[readout] = text; }
    void OnDrillPageRefresh() override { ++pageRefreshes; }

    int emptyLists = 0;
    std::vector<int> currentSets;
    std::vector<int> startingSets;
    std::map<Readout, wxString> readouts;
    int pageRefreshes = 0;
};

// A timeline that keeps its cursor and counts the recalculations it was asked for.
class RecordingTimeline : public DrillTimeline {
public:
    // Stores the position as given, without checking it against any set list.
    void SetCurrentPosition(int set, int count) override {
        cursorSet = set;
        cursorCount = count;
    }
    void KeepCursorVisible() override {}
    // Counts the request and leaves the cursor where it was.
    void CalculateSetAndCount() override { ++recalculations; }
    void UpdatePlaybackRange() override {}
    long GetCurrentTime() const override { return 0; }
    // Row 0 reads the first flag and any other number the second, so row 5 answers like row 1 and
    // no row reaches outside the array.
    bool IsFocusRowShown(int row) const override { return focusRows[row == 0 ? 0 : 1]; }
    void CalculateAllTempos() override {}
    void CalculateTempoForSet(int /*set*/) override {}
    bool IsUsingMusicTempo() const override { return false; }
    void DeleteSetTime(int /*set*/) override {}
    void InsertSetTimeAt(int /*set*/, int /*count*/) override {}
    void PrependSetTime() override {}

    // Starts at set 1, count 0, the same position at which SetListFixture leaves a list it has
    // built.
    int cursorSet = 1;
    int cursorCount = 0;
    int recalculations = 0;
    bool focusRows[2] = {true, true};
};

}  // namespace cdz::test
