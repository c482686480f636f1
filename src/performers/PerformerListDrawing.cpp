/*
 * Draws the performers and what goes with them: groups, paths, labels and selection marks through
 * Painter, and a page through a wxDC. DrawAllPerformers runs groups, widgets, paths and performers
 * in one pass that serves both rendering and picking, so the names pushed around the items must
 * stay balanced. FindLongestStep answers from a shared store that discards its answers when moves,
 * list or selection change; DrawPaths uses it for the red path and RefreshLargestStep for the step
 * text. DrawPerformersOnPage chooses who appears, has PlacePageLabels fit the labels if it is
 * given a visible area, then draws.
 */
#include "performers/PerformerListSingleton.h"

#include "foundation/DisplaySettings.h"
#include "foundation/DrillPage.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/PagePainter.h"
#include "foundation/Painter.h"
#include "foundation/wxTranslationHelper.h"
#include "motion/MoveChanges.h"
#include "performers/DrillSetQueries.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "props/PropBase.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/defs.h>
#include <wx/log.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// DrawAllPerformers ignores its first argument; it is the set argument, kSelectPass or not, that
// decides between picking and rendering.
void PerformerListSingleton::prv_DrawAllPerformers(int) { DrawAllPerformers(Painter::kRender, cdz::kCurrentSet, cdz::kCurrentSubset); }

namespace {
// Step-size texts kept for the largest-step read-out before they are let go (all at once: it is rare).
constexpr std::size_t kPlsKeptStepTexts = 256;

DisplaySettings& PlsDisplay() { return GlobalSettings::Instance()->GetCurrentDisplaySettings(); }
}  // namespace

void PerformerListSingleton::DrawAllPerformers(int, int set, int subset) {
    unsigned int mode = Painter::kRender;
    DrillSetQueries* sets = PerformerSets();
    // kSelectPass stands in for a set number: it switches to picking and, like kCurrentSet, takes
    // both set and subset from the drill's current place. The caller's subset counts only with an
    // explicit set, and kCurrentSubset then means 0.
    if (set == cdz::kSelectPass) {
        mode = Painter::kSelect;
        set = sets->GetCurrentSet(&subset);
    } else if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet(&subset);
    }
    if (subset == cdz::kCurrentSubset) {
        subset = 0;
    }
    Painter& painter = Painter::Get();
    // One name is pushed here, and the LoadName calls that follow, also those in DrawPaths,
    // replace it. The early return when performers are hidden therefore pops once, while the full
    // run has pushed a second level and pops twice.
    painter.PushName(cdz::kPickPerformerGroup);
    if (PlsDisplay().IsShowGroups()) {
        DrawGroups(mode);
    }
    if (_drawOptions.toolMode == cdz::kToolModePerformers && _selection.GetCount() > 1 && _showSelectionWidgets) {
        painter.LoadName(cdz::kPickExpandWidget);
        if (!_drawOptions.hideExpandWidget) {
            _expandWidget.Draw(mode);
        }
        painter.LoadName(cdz::kPickRotateWidget);
        if (!_drawOptions.hideRotateWidget) {
            _rotateWidget.Draw(mode, true, _drawOptions.pivotOnly);
        }
    }
    DrawPaths(mode, set, subset, true);
    if (_drawOptions.hidePerformers) {
        painter.PopName();
        return;
    }
    painter.LoadName(cdz::kPickPerformer);
    painter.PushName(0);
    for (size_t i = 0; i < _performers.size(); ++i) {
        const std::shared_ptr<Performer>& performer = _performers[i];
        if (!performer) {
            wxLogError("PLS::DrawAllPerformers performer doesn't exist!: %i", int(i));
            continue;
        }
        // The pick name is the index in _performers, so a missing or hidden performer leaves a gap
        // in the numbers rather than shifting those after it.
        painter.LoadName(static_cast<unsigned int>(i));
        if (performer->IsDisplayed()) {
            performer->Draw(mode, cdz::kCurrentSet, cdz::kCurrentSubset);
        }
    }
    painter.PopName();
    painter.PopName();
}

// Draws each group as a chain of lines through its members in order. Three name levels are pushed,
// so a pick can tell the registry (0 for _groups, 1 for the subset's), the group's index in it and
// the link within the group.
void PerformerListSingleton::DrawGroups(unsigned int) {
    Painter& painter = Painter::Get();
    Groups* registries[2] = {&_groups, PerformerSets()->GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset)};
    // Shared by both registries, so each group drawn lies 0.05 lower than the one before: 0.65,
    // 0.60, 0.55 and so on. Groups that run along the same path then do not share a height.
    float height = 0.7f;
    painter.PushName(0);
    for (int r = 0; r < 2; ++r) {
        painter.LoadName(r);
        painter.PushName(0);
        const std::vector<Group*> groups = registries[r] ? registries[r]->GetGroupList() : std::vector<Group*>();
        for (size_t g = 0; g < groups.size(); ++g) {
            Group* group = groups[g];
            if (group->GetName() == "SELECTION2" || group->GetName() == "COPY") {
                continue;
            }
            // A PerformerGroup gives null here when it is empty or its first member is gone, and
            // the whole group is skipped. A later member that is missing only drops out of the
            // chain: the next link starts from the last one found.
            std::shared_ptr<Performer> previous = group->GetPerformerAt(0);
            if (!previous) {
                wxLogError("PLS::DrawGroups: Performer doesn't exist");
                continue;
            }
            painter.LoadName(static_cast<unsigned int>(g));
            height -= 0.05f;
            const VECTOR4 colour = group->GetColour();
            painter.Colour(colour[0], colour[1], colour[2], colour[3]);
            painter.PushMatrix();
            painter.LoadIdentity();
            painter.LineWidth(_selectedGroup[0] == r && _selectedGroup[1] == int(g) ? 8.0f : 4.0f);
            painter.PushName(0);
            for (int k = 0; k + 1 < group->GetCount(); ++k) {
                std::shared_ptr<Performer> member = group->GetPerformerAt(k + 1);
                if (!member) {
                    wxLogError("PLS::DrawGroups: Performer doesn't exist");
                    continue;
                }
                painter.LoadName(static_cast<unsigned int>(k));
                const VECTOR3 from = previous->GetPosition();
                const VECTOR3 to = member->GetPosition();
                painter.Begin(Painter::Shape::LineStrip);
                painter.Vertex(from[0], from[1], height);
                painter.Vertex(to[0], to[1], height);
                painter.End();
                previous = member;
            }
            painter.PopName();
            painter.PopMatrix();
        }
        painter.PopName();
    }
    painter.PopName();
}

namespace {
// The longest step into each subset, kept while nothing it is read from changes: the moves
// (which also stand for every performer's set records), the performers of the list, in
// order, and the members of the selection. A step and every frame ask for it again.
class PlsLongestSteps {
public:
    struct Found {
        int index = -1;  // in the list, or in the selection when one is made; -1: none
        float largest = 0.0f;
    };
    // The kept answer for (set, subset), whose previous subset is (ps, pu); null when
    // it must be found (then Keep it).
    const Found* Find(const std::vector<std::shared_ptr<Performer>>& performers, const PerformerGroup& selection,
                      int set, int subset, int ps, int pu) {
        // The check comes first because it may raise _generation, which makes all stored entries
        // stale at once without touching the table. Keep does no check of its own and relies on
        // Find having just run for the same list and selection.
        prv_Check(performers, selection);
        if (set < 1 || subset < 0 || static_cast<std::size_t>(set) > _sets.size()) {
            return nullptr;
        }
        // Sets count from 1 and subsets from 0, so set 1, subset 0 is _sets[0][0].
        const std::vector<Entry>& subsets = _sets[static_cast<std::size_t>(set - 1)];
        if (static_cast<std::size_t>(subset) >= subsets.size()) {
            return nullptr;
        }
        const Entry& entry = subsets[static_cast<std::size_t>(subset)];
        // The previous subset is compared as well, so an answer is not reused if a different
        // subset now comes before this one. The pointer leads into the table, and a later Keep may
        // move its entries: copy the answer before storing another.
        return entry.keptAt == _generation && entry.previousSet == ps && entry.previousSubset == pu ? &entry.found
                                                                                                    : nullptr;
    }
    void Keep(int set, int subset, int ps, int pu, const Found& found) {
        if (set < 1 || subset < 0 || set > kMostSets || subset > kMostSubsets) {
            return;
        }
        if (static_cast<std::size_t>(set) > _sets.size()) {
            _sets.resize(static_cast<std::size_t>(set));
        }
        std::vector<Entry>& subsets = _sets[static_cast<std::size_t>(set - 1)];
        if (static_cast<std::size_t>(subset) >= subsets.size()) {
            subsets.resize(static_cast<std::size_t>(subset) + 1);
        }
        subsets[static_cast<std::size_t>(subset)] = Entry{_generation, ps, pu, found};
    }

private:
    static constexpr int kMostSets = 10000;
    static constexpr int kMostSubsets = 1000;
    struct Entry {
        // 0 marks an entry not yet filled, since _generation starts at 1 and only grows.
        unsigned long long keptAt = 0;
        int previousSet = 0;
        int previousSubset = 0;
        Found found;
    };
    // Compares ownership, not addresses: two weak references to the same performer still match
    // after it is gone, and a new performer at a reused address does not.
    static bool prv_SameOwner(const std::weak_ptr<Performer>& a, const std::weak_ptr<Performer>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }
    // Forgets every answer once anything it was read from has changed.
    void prv_Check(const std::vector<std::shared_ptr<Performer>>& performers, const PerformerGroup& selection) {
        // The sizes are compared first because the loops below index _order and _selection by
        // position in the other list; on a mismatch same is false and neither loop runs.
        bool same = _movesAt == MoveChanges::Get() && _order.size() == performers.size() &&
                    _selection.size() == static_cast<std::size_t>(selection.GetCount());
        for (std::size_t i = 0; same && i < performers.size(); ++i) {
            same = _order[i] == performers[i].get();
        }
        std::size_t member = 0;
        for (auto item = selection.begin(); same && item != selection.end(); ++item) {
            same = prv_SameOwner(_selection[member++], item->performer);
        }
        if (same) {
            return;
        }
        ++_generation;
        _movesAt = MoveChanges::Get();
        _order.clear();
        for (const auto& performer : performers) _order.push_back(performer.get());
        _selection.clear();
        for (const GroupItem& item : selection) _selection.push_back(item.performer);
    }

    std::vector<std::vector<Entry>> _sets;
    unsigned long long _generation = 1;
    unsigned long long _movesAt = 0;
    std::vector<const Performer*> _order;
    std::vector<std::weak_ptr<Performer>> _selection;
};

PlsLongestSteps& PlsLongestStepsKept() {
    static PlsLongestSteps kept;
    return kept;
}
}  // namespace

// The step into a subset is read from the records of the subset before it, (ps, pu), which hold
// the motion leading out of that one. Returns null, with *largestStep set to 0, when nobody
// qualifies.
std::shared_ptr<Performer> PerformerListSingleton::FindLongestStep(int set, int subset, float* largestStep) {
    DrillSetQueries* sets = PerformerSets();
    int ps = set;
    int pu = subset;
    sets->GetPreviousSubset(set, subset, &ps, &pu);
    PlsLongestSteps& kept = PlsLongestStepsKept();
    PlsLongestSteps::Found found;
    if (const PlsLongestSteps::Found* known = kept.Find(_performers, _selection, set, subset, ps, pu)) {
        found = *known;
    } else {
        auto consider = [&](const std::shared_ptr<Performer>& performer, int index) {
            PerformerSetData* record = performer ? performer->GetSetData(ps) : nullptr;
            if (!record) {
                return;
            }
            const float step = record->GetMotionControl()->GetMaxStepSizeOfSubset(pu);
            // The index test lets the first performer in even with a step of 0; after that only a
            // strictly longer step wins, so the earliest keeps a tie. Steps 0.3, 0.4, 0.4 give
            // index 1.
            if (found.index < 0 || step > found.largest) {
                found.index = index;
                found.largest = step;
            }
        };
        // The selection, or else every performer with the subset.
        if (_selection.IsEmpty()) {
            for (std::size_t i = 0; i < _performers.size(); ++i) {
                const std::shared_ptr<Performer>& performer = _performers[i];
                if (performer && performer->HasSubset(set, subset))
                    consider(performer, static_cast<int>(i));
            }
        } else {
            for (int i = 0; i < _selection.GetCount(); ++i) consider(_selection.GetPerformerAt(i), i);
        }
        // Stored even when nothing was found, so an empty subset is not searched again on each
        // frame.
        kept.Keep(set, subset, ps, pu, found);
    }
    if (largestStep != nullptr) {
        *largestStep = found.largest;
    }
    if (found.index < 0) {
        return {};
    }
    // The index belongs to whichever list was searched. It fits the present one because Find drops
    // its answers when the selection or the order of the list changes.
    return _selection.IsEmpty() ? _performers[static_cast<std::size_t>(found.index)]
                                : _selection.GetPerformerAt(found.index);
}

// Sends the step text for the current place to the drill sets, or clears it. Does nothing during
// playback, without a set list or without sets, so a text shown before then stays.
void PerformerListSingleton::RefreshLargestStep() {
    if (IsPlaying() || !PerformerSets()->HasSetList()) {
        return;
    }
    DrillSetQueries* sets = PerformerSets();
    if (sets->GetNumberOfSets() < 1) {
        return;
    }
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    // Nobody steps into the drill's first picture, nor in a subset without performers: a step
    // shown for another place or for the drill before is taken away.
    float largest = 0.0f;
    if ((set <= 1 && subset <= 0) || !FindLongestStep(set, subset, &largest)) {
        if (_largestStepShown) {
            _largestStepShown = false;
            sets->SetLargestStepText(std::string());
        }
        return;
    }
    _largestStepShown = true;
    // The text depends on the step and on the wording asked for, nothing else.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &largest, sizeof bits);
    // The float's 32 bits sit above one bit for the wording. A step of 0.5 has the bits
    // 0x3F000000, giving key 0x7E000000, or 0x7E000001 with colloquial wording. Widening to 64
    // bits before the shift keeps the top bit.
    const std::uint64_t key = std::uint64_t(bits) << 1 | (GlobalSettings::Instance()->IsColloquialStepSize() ? 1 : 0);
    // The language is not part of the key, so a change of language must empty the store or texts
    // in the old one would come back.
    if (_largestStepTextsLanguage != cdz::InterfaceLanguageGeneration()) {
        _largestStepTextsLanguage = cdz::InterfaceLanguageGeneration();
        _largestStepTexts.clear();
    }
    auto kept = _largestStepTexts.find(key);
    if (kept == _largestStepTexts.end()) {
        if (_largestStepTexts.size() >= kPlsKeptStepTexts) {
            _largestStepTexts.clear();
        }
        kept = _largestStepTexts.emplace(key, std::string(GetStepSizeText(largest).utf8_str())).first;
    }
    sets->SetLargestStepText(kept->second);
}

// The scale has two parts with a jump at 0.25. Below it a dull grey turns bluer: step 0.125 gives
// u = 0.5 and (0.65, 0.65, 0.8). From 0.25 yellow turns to red: 0.3125 gives t = 0.5 and (1, 0.5,
// 0.3), and from 0.375 on the colour stays at (1, 0, 0.3).
VECTOR4 PerformerListSingleton::GetStepColour(float step) {
    if (step >= 0.25f) {
        const float t = (std::min(step, 0.375f) - 0.25f) / 0.125f;
        return VECTOR4(1.0f, 1.0f - t, 0.3f, 1.0f);
    }
    const float u = step / 0.25f;
    return VECTOR4(0.75f - 0.2f * u, 0.75f - 0.2f * u, 0.6f + 0.4f * u, 1.0f);
}

// Draws the paths out of (set, subset), then those into it. In a picking pass they are drawn only
// in path mode, so another tool cannot pick them. The caller must have pushed a name already,
// because LoadName replaces the top one.
void PerformerListSingleton::DrawPaths(unsigned int mode, int set, int subset, bool drawPathsTo) {
    const bool pathMode = _drawOptions.toolMode == cdz::kToolModePaths;
    DrillSetQueries* sets = PerformerSets();
    std::shared_ptr<Performer> longest;
    // The longest step into the subset drawn in red; its read-out is shown where the position changes.
    if ((set > 1 || subset > 0) && mode != Painter::kSelect) {
        longest = FindLongestStep(set, subset);
    }
    const bool selectedOnly = !_selection.IsEmpty();
    // Every performer with a first set, in list order; its place among them is its pick name.
    // Walked in place each frame: a group of them would cost more than the drawing.
    auto forEachDrawn = [this](auto visit) {
        // i rises for each performer with a first set, also for those the visitor then skips, so
        // the pick name does not depend on the selection. It differs from the list index once an
        // earlier performer lacks that set: if only the first of three does, the second gets 0.
        unsigned int i = 0;
        for (const auto& performer : _performers) {
            if (performer && performer->HasSubset(1, 0)) visit(i++, performer);
        }
    };
    Painter& painter = Painter::Get();
    painter.LoadName(cdz::kPickPathNext);
    if (mode != Painter::kRender && !pathMode) {
        return;
    }
    const DisplaySettings& display = PlsDisplay();
    const VECTOR4 dark(0.2f, 0.2f, 0.2f, 1.0f);
    if (display.IsShowPathsTo() && drawPathsTo) {
        painter.PushName(0);
        forEachDrawn([&](unsigned int i, const std::shared_ptr<Performer>& performer) {
            if (selectedOnly && !performer->IsSelected()) {
                return;
            }
            painter.LoadName(i);
            performer->DrawPathOutOf(set, subset, mode, pathMode, &dark);
        });
        painter.PopName();
    }
    painter.LoadName(cdz::kPickPathPrevious);
    if (display.IsShowPathsFrom()) {
        int ps = set;
        int pu = subset;
        sets->GetPreviousSubset(set, subset, &ps, &pu);
        const int previousStart = sets->GetSubsetStartCount(ps, pu, 0);
        const bool stepColours = display.IsShowPathColours();
        painter.PushName(0);
        forEachDrawn([&](unsigned int i, const std::shared_ptr<Performer>& performer) {
            painter.LoadName(i);
            if (selectedOnly && !performer->IsSelected()) {
                return;
            }
            VECTOR4 colour(0.7f, 0.7f, 0.8f, 1.0f);
            // Colouring by size uses each performer's own step at the count where the previous
            // subset begins, and takes the place of the red for the longest step.
            if (stepColours) {
                colour = GetStepColour(performer->GetStepSizeAtCount(ps, previousStart));
            } else if (performer == longest) {
                colour = VECTOR4(0.9f, 0.0f, 0.0f, 1.0f);
            }
            performer->DrawPathInto(set, subset, mode, pathMode, &colour);
        });
        painter.PopName();
    }
}

void PerformerListSingleton::DrawHighlights(unsigned int) {
    Painter& painter = Painter::Get();
    painter.Colour(0.0f, 1.0f, 1.0f);
    for (const auto& performer : _performers) {
        if (performer && performer->GetSelectedEventCount() > 0) {
            const VECTOR3 at = performer->GetPosition();
            painter.PushMatrix();
            painter.Translate(at[0], at[1], at[2]);
            painter.DrawSelectionHighlight();
            painter.PopMatrix();
        }
    }
}

void PerformerListSingleton::DrawSelectionGroup(int) {
    const int n = _selection.GetCount();
    if (n == 0) {
        return;
    }
    // The divisor exceeds every index, so the ramp from red towards white stops short of white.
    // With n = 4, w is 4 + 1 + 1 = 6 and b runs 0, 0.17, 0.33, 0.5.
    const float w = float(n + n / 4 + 1);
    Painter& painter = Painter::Get();
    painter.PushMatrix();
    painter.LoadIdentity();
    painter.LineWidth(4.0f);
    painter.Begin(Painter::Shape::LineStrip);
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        if (!performer) {
            wxLogError("PLS::DrawSelectionGroup Performer at selection %i does not exist", i);
            continue;
        }
        const float b = float(i) / w;
        painter.Colour(1.0f, b, b);
        painter.Vertex(performer->GetPosition());
    }
    painter.End();
    painter.PopMatrix();
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        const float b = float(i) / w;
        const VECTOR3 at = performer->GetPosition();
        painter.PushMatrix();
        painter.Colour(1.0f, b, b);
        painter.Translate(at[0], at[1], at[2]);
        painter.DrawHighlight();
        painter.PopMatrix();
    }
}

void PerformerListSingleton::DrawAllPaths(unsigned int mode) {
    DrillSetQueries* sets = PerformerSets();
    if (sets->GetNumberOfSets() < 2 || _performers.empty() || !PlsDisplay().IsShowAllPaths() ||
        mode != Painter::kRender) {
        return;
    }
    // The components above 1 are clamped by the painter: white at half opacity.
    const VECTOR4 colour(40.0f, 40.0f, 40.0f, 0.5f);
    int currentSubset = 0;
    const int currentSet = sets->GetCurrentSet(&currentSubset);
    int set = 1;
    int subset = 0;
    const int total = sets->GetTotalSubsetCount();
    for (int drawn = 0; drawn < total - 1; ++drawn) {
        std::unique_ptr<PerformerGroup> group(CreateAllPerformersGroup(set, subset));
        for (int i = 0; i < group->GetCount(); ++i) {
            std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
            if (PerformerSetData* record = performer ? performer->GetSetData(set) : nullptr) {
                record->GetMotionControl()->SetPathColour(colour);
                record->GetMotionControl()->DrawPaths(mode, false);
            }
        }
        int nextSet = set;
        int nextSubset = subset;
        sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
        // The walk stops at the drill's current place once the records before it are drawn. With
        // four sets of one subset each and set 3 current, the records of sets 1 and 2 are drawn
        // and then the loop ends.
        if (nextSet == currentSet && nextSubset == currentSubset) {
            break;
        }
        set = nextSet;
        subset = nextSubset;
    }
}

void PerformerListSingleton::DrawLabels(int) {
    if (!PlsDisplay().IsShowLabels()) {
        return;
    }
    int subset = 0;
    const int set = PerformerSets()->GetCurrentSet(&subset);
    const VECTOR4 text = GlobalSettings::Instance()->GetLabelColour();
    Painter& painter = Painter::Get();
    painter.DepthTest(false);
    // Every leader line in one primitive, then the names over them: a draw per
    // label costs a software renderer far more than its pixels.
    painter.Colour(1.0f, 1.0f, 1.0f);
    painter.LineWidth(1.0f);
    // The first loop stores an offset for each displayed performer and the second takes them back
    // in the same order, so both must pass over exactly the same performers; with different tests
    // a name would land at another performer's offset.
    _labelOffsets.clear();
    painter.Begin(Painter::Shape::Lines);
    for (const auto& performer : _performers) {
        if (performer && performer->IsDisplayed()) {
            const VECTOR3 p = performer->GetPosition();
            const VECTOR2 d = performer->GetLabelVector(set, subset) * 0.01f;
            _labelOffsets.push_back(d);
            painter.Vertex(p);
            // The line ends 85% of the way to where the text is placed, leaving a gap: with d =
            // (1, 0) it runs from p to 0.85 left of it, and the name is placed 1 to the left.
            painter.Vertex(p[0] - 0.85f * d[0], p[1] - 0.85f * d[1], 0.0f);
        }
    }
    painter.End();
    painter.Colour(text[0], text[1], text[2], text[3]);
    size_t shown = 0;
    // One text for every label of every frame: a tag longer than a short string's own room
    // would be a new allocation for each performer in each frame.
    static wxString label;
    for (const auto& performer : _performers) {
        if (!performer || !performer->IsDisplayed()) {
            continue;
        }
        const VECTOR3 p = performer->GetPosition();
        const VECTOR2 d = _labelOffsets[shown++];
        painter.PushMatrix();
        painter.Translate(p[0] - d[0], p[1] - d[1], 0.0f);
        performer->GetLabel(label);
        painter.DrawGLChars(label);
        painter.PopMatrix();
    }
    painter.DepthTest(true);
}

void PerformerListSingleton::DrawSelectionSquare(int) {
    Painter& painter = Painter::Get();
    const VECTOR3& a = _selectRectStart;
    const VECTOR3& b = _selectRectEnd;
    painter.LineWidth(3.0f);
    painter.Colour(1.0f, 0.7f, 0.7f);
    painter.LineStipple(true, 5, 0x5555);
    painter.Begin(Painter::Shape::LineLoop);
    painter.Vertex(a[0], a[1], a[2]);
    // The two corners in between mix the x of one end with the y of the other, so the loop closes
    // into a rectangle wherever b lies relative to a.
    painter.Vertex(a[0], b[1], 0.0f);
    painter.Vertex(b[0], b[1], b[2]);
    painter.Vertex(b[0], a[1], 0.0f);
    painter.End();
    painter.LineStipple(false);
}

namespace {

// The sizes a crowded label steps down through, as shares of the label font's.
constexpr double kPageLabelScales[] = {1.0, 0.85, 0.72, 0.6};
constexpr int kPageLabelSteps = int(sizeof(kPageLabelScales) / sizeof(kPageLabelScales[0]));

// Lays the labels of a page out: labels nearer each other than a quarter of a line (side by
// side, as along a staging row) read as one word or cover each other, and step down in size
// together until they stand apart; a label the page's edge would cut moves inside it.
std::vector<Performer::PageLabelPlace> PlacePageLabels(wxDC& dc, const std::vector<Performer*>& drawn, int set,
                                                       int subset, const wxRect& shown) {
    const size_t n = drawn.size();
    std::vector<Performer::PageLabelPlace> places(n);
    std::vector<wxSize> text(n);
    int tallest = 0;
    for (size_t i = 0; i < n; ++i) {
        text[i] = dc.GetTextExtent(drawn[i]->GetLabel());
        tallest = std::max(tallest, text[i].y);
    }
    std::vector<int> step(n, 0);
    std::vector<wxRect> boxes(n);
    std::vector<size_t> order(n);
    // Each round measures at the current sizes and lets crowded labels go down one step. The boxes
    // have to be taken again each time, since a smaller label may no longer touch its neighbour.
    // step never passes the last index of kPageLabelScales.
    for (int round = 0; round < kPageLabelSteps; ++round) {
        for (size_t i = 0; i < n; ++i) {
            places[i].scale = kPageLabelScales[step[i]];
            boxes[i] = text[i].x > 0 ? drawn[i]->GetPageLabelBox(text[i], set, subset, places[i]) : wxRect();
            order[i] = i;
        }
        // Sorting by left edge lets the inner loop stop early: once a box starts tallest or more
        // beyond a's right edge, so does each one after it.
        std::sort(order.begin(), order.end(), [&boxes](size_t a, size_t b) { return boxes[a].x < boxes[b].x; });
        std::vector<bool> crowded(n, false);
        for (size_t k = 0; k < n; ++k) {
            const wxRect& a = boxes[order[k]];
            if (a.IsEmpty()) continue;
            for (size_t m = k + 1; m < n && boxes[order[m]].x < a.GetRight() + tallest; ++m) {
                const wxRect& b = boxes[order[m]];
                if (b.IsEmpty()) continue;
                const int gap = std::max(a.height, b.height) / 4;
                // Only the width is padded, so labels above one another are not crowded until
                // their heights overlap. With both boxes 20 high the gap is 5: side by side,
                // labels 4 apart are crowded and labels 6 apart are not.
                if (wxRect(a).Inflate(gap, 0).Intersects(b)) {
                    crowded[order[k]] = crowded[order[m]] = true;
                }
            }
        }
        bool smaller = false;
        for (size_t i = 0; i < n; ++i) {
            if (crowded[i] && step[i] + 1 < kPageLabelSteps) {
                ++step[i];
                smaller = true;
            }
        }
        if (!smaller) break;
    }
    // Inside what the page shows, in device pixels: a performer it shows keeps its label whole.
    double sx = 1.0, sy = 1.0;
    dc.GetUserScale(&sx, &sy);
    const wxPoint origin = dc.GetDeviceOrigin();
    if (sx <= 0.0 || sy <= 0.0) return places;
    const wxPoint offset = PagePainter::Get().GetCanvasImageOffset();
    for (size_t i = 0; i < n; ++i) {
        // Set again because the last round may have lowered the size after the scales were
        // written.
        places[i].scale = kPageLabelScales[step[i]];
        const wxRect box = drawn[i]->GetPageLabelBox(text[i], set, subset, places[i]);
        const VECTOR3 at = drawn[i]->GetPosition();
        const wxPoint self(origin.x + int(std::floor((at[0] * 100.0 + offset.x) * sx)),
                           origin.y + int(std::floor((-at[1] * 100.0 + offset.y) * sy)));
        if (box.IsEmpty() || !shown.Contains(self)) continue;
        const double left = origin.x + box.x * sx, right = origin.x + (box.x + box.width) * sx;
        const double top = origin.y + box.y * sy, bottom = origin.y + (box.y + box.height) * sy;
        double dx = 0.0, dy = 0.0;
        // The left and top edges are tested first, so a label too big for the page keeps its
        // beginning in view.
        if (left < shown.x) dx = shown.x - left;
        else if (right > shown.x + shown.width) dx = shown.x + shown.width - right;
        if (top < shown.y) dy = shown.y - top;
        else if (bottom > shown.y + shown.height) dy = shown.y + shown.height - bottom;
        // One more pixel inwards, for the rounding of the move itself.
        places[i].dx = dx == 0.0 ? 0.0 : (dx + (dx > 0 ? 1 : -1)) / sx;
        places[i].dy = dy == 0.0 ? 0.0 : (dy + (dy > 0 ? 1 : -1)) / sy;
    }
    return places;
}

}  // namespace

// Returns the performers left off the page, as plain pointers that stay good only while the
// performers exist. Given a shown area, those in the bull pen are left out unless their footprint
// fits inside it; without one the result is empty and the labels keep their default places.
std::vector<const Performer*> PerformerListSingleton::DrawPerformersOnPage(wxDC& dc, bool pdf, int set, int subset,
                                                                          const wxRect* shown) {
    DrillSetQueries* sets = PerformerSets();
    if (subset == cdz::kCurrentSubset) {
        subset = 0;
    }
    if (set == cdz::kCurrentSet) {
        set = sets->GetCurrentSet(&subset);
    } else {
        // An explicit place becomes the drill's current one and is not put back on return.
        sets->SetCurrentSetAndSubset(set, subset, 0);
    }
    const bool printing = DrillPage::Get().IsPrinting();
    wxPen pen(*wxBLACK, 12, wxPENSTYLE_SOLID);
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
    dc.SetBrush(*wxBLUE_BRUSH);
    // A copy, so the 8 extra points for a PDF do not build up in _labelFont from page to page. It
    // is set on the DC before PlacePageLabels runs, which measures the texts with it.
    wxFont font = _labelFont;
    if (pdf && font.IsOk()) {
        font.SetPointSize(font.GetPointSize() + 8);
    }
    if (font.IsOk()) {
        dc.SetFont(font);
    }
    dc.SetTextForeground(*wxBLACK);
    double sx = 1.0, sy = 1.0;
    dc.GetUserScale(&sx, &sy);
    const wxPoint origin = dc.GetDeviceOrigin();
    std::vector<const Performer*> leftOut;
    std::vector<Performer*> drawn;
    // Props lie under the performers that stand on them.
    for (const bool props : {true, false}) {
        for (const auto& performer : _performers) {
            if (!performer || performer->IsProp() != props || !performer->IsDisplayed() ||
                !performer->HasSubset(set, subset)) {
                continue;
            }
            if (shown != nullptr && performer->IsInBullPenAt(set, subset)) {
                const wxRect box = performer->GetPageFootprint(dc, set, subset);
                // Rounded outwards, so a footprint partly over the edge counts as outside: at
                // scale 0.5 and origin 0 a left edge of -1 becomes floor(-0.5) = -1, outside an
                // area starting at 0.
                const wxPoint from(origin.x + int(std::floor(box.x * sx)), origin.y + int(std::floor(box.y * sy)));
                const wxPoint to(origin.x + int(std::ceil(box.GetRight() * sx)),
                                 origin.y + int(std::ceil(box.GetBottom() * sy)));
                if (!shown->Contains(from) || !shown->Contains(to)) {
                    leftOut.push_back(performer.get());
                    continue;
                }
            }
            drawn.push_back(performer.get());
        }
    }
    std::vector<Performer::PageLabelPlace> places(drawn.size());
    if (shown != nullptr) {
        places = PlacePageLabels(dc, drawn, set, subset, *shown);
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        drawn[i]->Draw(dc, set, subset, printing, pdf, places[i]);
    }
    return leftOut;
}
