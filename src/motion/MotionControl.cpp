/*
 * Keeps one ordered list of moves, each with a subset number, a count length and a cumulative end
 * fraction, and answers where, at what angle and how far along the path a given count or percent
 * lies. Lookups turn a count, percent or subset into a list index, the geometry queries pass a
 * fraction to that move, and the editing methods split, merge and replace moves. Subset numbers
 * must not fall along the list, because searches stop at the first higher one. Step spans and
 * largest step sizes are cached against a shared change counter, so each edit of the list has to
 * note a change. Edits that only shift counts between moves pass the old total to
 * CalculatePercentOfSet.
 */
#include "motion/MotionControl.h"

#include "archive/ArchiveLimits.h"

#include "foundation/Painter.h"
#include "foundation/DebugTextStream.h"

#include <wx/log.h>

#include <algorithm>

// Starts with one default move, so that the path lookups have something to work on before any file
// or edit supplies moves.
MotionControl::MotionControl()
    : _moves{MotionObject::CreateMO(MotionObject::MO_BEZIER)} {}

// Leaves the list empty for load to fill, which saves making a default move that load would
// discard at once.
MotionControl::MotionControl(ForReading) : _countControl(CountControl::ForReading{}) {}

MotionControl::MotionControl(const MotionControl& other)
    : _countControl(other._countControl) {
    // Moves are held by shared pointer, so copying the pointers would let an edit of one control
    // show in the other. Cloning keeps them apart.
    for (const auto& move : other._moves) _moves.push_back(move->Clone());
}

MotionControl& MotionControl::operator=(const MotionControl& other) {
    // Without this test a self-assignment would clear the list it is about to clone from.
    if (this == &other) {
        return *this;
    }
    MoveChanges::Note();
    _countControl = other._countControl;
    _moves.clear();
    for (const auto& move : other._moves) _moves.push_back(move->Clone());
    // The list now has other moves, so spans and step sizes kept under the earlier change count no
    // longer match and are rebuilt when next asked for.
    MotionObject::NoteChange();
    return *this;
}

MotionControl::~MotionControl() {
    // What was computed from these moves must not be taken for a later control's at the same address.
    MoveChanges::Note();
    _moves.clear();
}

// ---- lookups

bool MotionControl::FindFirstMOOfSubset(int subset, int& index) const {
    // Relies on ascending subset numbers: a higher one ends the search. With subsets 0, 1, 3 a
    // search for 2 stops at the third move and reports failure with index 0, so the result has to
    // be tested before the index is used as a match.
    for (size_t i = 0; i < _moves.size(); ++i) {
        const int s = _moves[i]->GetSubset();
        if (s == subset) {
            index = static_cast<int>(i);
            return true;
        }
        if (s > subset) {
            break;
        }
    }
    index = 0;
    return false;
}

// Searches from the back, so a trailing hold is found before the move it follows. Returns -1 when
// the subset is absent, unlike the forward search, which gives index 0.
int MotionControl::FindLastMOOfSubset(int subset) const {
    for (int i = static_cast<int>(_moves.size()) - 1; i >= 0; --i) {
        if (_moves[i]->GetSubset() == subset) {
            return i;
        }
    }
    return -1;
}

// Finds the first move of the subset that is not a hold. If there is none it falls back to the
// first such move of the nearest lower subset above 0, and failing that to move 0, even if that is
// a hold. With subsets 0, 1, 1, 3 a request for 2 gives index 1. Only an empty list gives null and
// -1, so a result does not prove that the subset exists.
std::shared_ptr<MotionObject> MotionControl::GetMOForSubset(int subset, int* index) const {
    int fallback = -1;
    int fallbackSubset = -1;
    for (size_t i = 0; i < _moves.size(); ++i) {
        const MotionObject& move = *_moves[i];
        if (move.GetSubset() > subset) {
            break;
        }
        if (move.IsSubhold()) {
            continue;
        }
        if (move.GetSubset() == subset) {
            if (index != nullptr) {
                *index = static_cast<int>(i);
            }
            return _moves[i];
        }
        // The second test keeps the fallback on the first move of its subset when that subset has
        // several.
        if (move.GetSubset() > 0 && move.GetSubset() != fallbackSubset) {
            fallback = static_cast<int>(i);
            fallbackSubset = move.GetSubset();
        }
    }
    if (_moves.empty()) {
        if (index != nullptr) {
            *index = -1;
        }
        return nullptr;
    }
    const int found = fallback >= 0 ? fallback : 0;
    if (index != nullptr) {
        *index = found;
    }
    return _moves[found];
}

// Takes the first higher number, so gaps are stepped over: after 1 in the list 0, 1, 4 comes 4.
// Returns -1 after the last subset and then leaves index untouched.
int MotionControl::GetNextSubset(int subset, int* index) const {
    for (size_t i = 0; i < _moves.size(); ++i) {
        if (_moves[i]->GetSubset() > subset) {
            if (index != nullptr) {
                *index = static_cast<int>(i);
            }
            return _moves[i]->GetSubset();
        }
    }
    return -1;
}

// Looks only for the number one below and does not step over gaps: in the list 0, 2 there is
// nothing before 2. The index given is that of the first move of the subset found.
int MotionControl::FindPreviousSubset(int subset, int* index) const {
    int first = 0;
    if (FindFirstMOOfSubset(subset - 1, first)) {
        if (index != nullptr) {
            *index = first;
        }
        return subset - 1;
    }
    return -1;
}

int MotionControl::GetLastSubset(int* index) const {
    if (_moves.empty()) {
        if (index != nullptr) {
            *index = -1;
        }
        return -1;
    }
    if (index != nullptr) {
        *index = static_cast<int>(_moves.size()) - 1;
    }
    return _moves.back()->GetSubset();
}

// Counts each rise in subset number, so the moves and holds of one subset count once: 0, 0, 1, 1,
// 2 gives 3. Negative subsets are not counted, since the comparison starts from -1.
int MotionControl::GetSubsetCount() const {
    int count = 0;
    int previous = -1;
    for (const auto& move : _moves) {
        if (move->GetSubset() > previous) {
            ++count;
            previous = move->GetSubset();
        }
    }
    return count;
}

int MotionControl::GetSubsetOfMO(int index) const { return IsValidMOIndex(index) ? _moves[index]->GetSubset() : -1; }

int MotionControl::GetTotalCounts() const {
    int total = 0;
    for (const auto& move : _moves) total += move->GetCounts();
    return total;
}

int MotionControl::GetCountsOfSubset(int subset) const {
    int total = 0;
    for (const auto& move : _moves) {
        if (move->GetSubset() == subset) {
            total += move->GetCounts();
        }
    }
    return total;
}

// A hold leads when it is the first move of its subset. A subset made of a single hold therefore
// has it as both leading and trailing hold.
int MotionControl::GetLeadingSubholdCounts(int subset) const {
    int first = 0;
    if (!FindFirstMOOfSubset(subset, first) || !_moves[first]->IsSubhold()) {
        return 0;
    }
    return _moves[first]->GetCounts();
}

int MotionControl::GetTrailingSubholdCounts(int subset) const {
    const int last = FindLastMOOfSubset(subset);
    if (last < 0 || !_moves[last]->IsSubhold()) {
        return 0;
    }
    return _moves[last]->GetCounts();
}

bool MotionControl::HasLeadingSubhold(int subset) const {
    int first = 0;
    return FindFirstMOOfSubset(subset, first) && _moves[first]->IsSubhold();
}

bool MotionControl::HasTrailingSubhold(int subset) const {
    const int last = FindLastMOOfSubset(subset);
    return last >= 0 && _moves[last]->IsSubhold();
}

bool MotionControl::HasSubhold(int subset) const {
    for (const auto& move : _moves) {
        if (move->GetSubset() == subset && move->IsSubhold()) {
            return true;
        }
    }
    return false;
}

// Holds the running end count and subset of each move, so that stepping through counts need not
// visit the move objects. The list is rebuilt when the change count differs from the one it was
// built under. Moves of 8, 4 and 4 counts give ends of 8, 12 and 16. The returned reference is
// good only until the next rebuild.
const std::vector<MotionControl::MoveSpan>& MotionControl::prv_Spans() const {
    const unsigned long long changes = MotionObject::GetChangeCount();
    if (_spansAt != changes) {
        _spans.clear();
        int sum = 0;
        for (const auto& move : _moves) {
            sum += move->GetCounts();
            _spans.push_back({sum, move->GetSubset()});
        }
        _spansAt = changes;
    }
    return _spans;
}

// A hint to the processor's cache only. It does not build or refresh the spans, so prv_Spans still
// has to check them.
void MotionControl::PrefetchStepping() const {
    __builtin_prefetch(_spans.data());
    __builtin_prefetch(&_countControl);
}

// A move covers the counts from its start up to, but not including, its end. With two moves of 8
// counts, count 7 gives index 0 and count 8 gives index 1 with endCount 16. A count at or past the
// end gives the last move and the total. An empty list gives -1 and an endCount of 0, and leaves
// subset untouched.
int MotionControl::GetMOIndexAtCount(int count, int& endCount, int* subset) const {
    const std::vector<MoveSpan>& spans = prv_Spans();
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].endCount > count) {
            endCount = spans[i].endCount;
            if (subset != nullptr) {
                *subset = spans[i].subset;
            }
            return static_cast<int>(i);
        }
    }
    endCount = spans.empty() ? 0 : spans.back().endCount;
    if (subset != nullptr && !spans.empty()) {
        *subset = spans.back().subset;
    }
    return static_cast<int>(spans.size()) - 1;
}

// Uses the same rule for borders as GetMOIndexAtCount and adds how far into the move the count
// lies. With moves of 8 and 8 counts, count 12 gives index 1 and (12 - 8) / 8 = 0.5. The fraction
// is written only when a move contains the count, so callers set it beforehand.
int MotionControl::GetMOIndexAndFractionAtCount(int count, float& fraction) const {
    int before = 0;
    for (size_t i = 0; i < _moves.size(); ++i) {
        const int counts = _moves[i]->GetCounts();
        if (before + counts > count) {
            fraction = counts != 0 ? static_cast<float>(count - before) / static_cast<float>(counts) : 0.0f;
            return static_cast<int>(i);
        }
        before += counts;
    }
    return static_cast<int>(_moves.size()) - 1;
}

// Stored percents are cumulative ends, so the first end that reaches the percent marks the move. A
// border belongs to the earlier move here: with ends 0.5 and 1.0, 0.5 gives index 0, whereas the
// count lookups give the later move at a border.
int MotionControl::GetMOIndexAtPercent(float percent) const {
    for (size_t i = 0; i < _moves.size(); ++i) {
        if (_moves[i]->GetPercentOfSet() >= percent) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(_moves.size()) - 1;
}

// Succeeds only when the count is exactly where a move begins. The end of the last move is not
// such a place, so the total count gives false and index 0. Among moves of no counts that share a
// start, the first is taken.
bool MotionControl::FindMOStartingAtCount(int count, short& index) const {
    int sum = 0;
    for (size_t i = 0; i < _moves.size(); ++i) {
        if (sum == count) {
            index = static_cast<short>(i);
            return true;
        }
        sum += _moves[i]->GetCounts();
    }
    index = 0;
    return false;
}

float MotionControl::GetStepTimingOfSubset(int subset) const {
    const std::shared_ptr<MotionObject> move = GetMOForSubset(subset);
    return move ? move->GetStepTiming() : 1.0f;
}

void MotionControl::LogSubsets() const {
    wxString text;
    text << "Size=" << _moves.size() << "\n";
    for (size_t i = 0; i < _moves.size(); ++i) {
        const MotionObject& move = *_moves[i];
        text << "#" << i << ": Subset=" << move.GetSubset() << ", counts=" << move.GetCounts()
             << ", percentOfSet=" << move.GetPercentOfSet() << ", type=" << move.GetType() << "\n";
    }
    wxLogDebug("MotionControl::LogSubsets: %s", text);
}

// ---- geometry

namespace {
// The move in force at a percent of the set, and the fraction of that move.
int MotionControlMoveAtPercent(const MotionControl::MoveList& moves, float percent, float& fraction, int index) {
    // A move's begin is the end of the move before it, or 0 for the first. With ends 0.25 and
    // 0.75, percent 0.5 in move 1 gives (0.5 - 0.25) / (0.75 - 0.25) = 0.5. Moves with no extent
    // give 0 instead of dividing by zero, and a negative index passes through so that callers can
    // test for an empty list.
    fraction = 0.0f;
    if (index < 0) {
        return index;
    }
    const float end = moves[index]->GetPercentOfSet();
    if (index > 0) {
        const float begin = moves[index - 1]->GetPercentOfSet();
        fraction = end != begin ? (percent - begin) / (end - begin) : 0.0f;
    } else {
        fraction = end != 0.0f ? percent / end : 0.0f;
    }
    // The index lookup returns the last move for percents beyond its end, so the raw fraction can
    // pass 1. Clamping keeps the result on the path's ends.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    return index;
}
}  // namespace

VECTOR3 MotionControl::GetPointAt(float percent) const {
    float fraction = 0.0f;
    const int index = MotionControlMoveAtPercent(_moves, percent, fraction, GetMOIndexAtPercent(percent));
    if (index < 0) {
        return VECTOR3();
    }
    VECTOR3 point;
    _moves[index]->GetPointAt(point, fraction);
    return point;
}

float MotionControl::GetAngleAt(float percent) const {
    // A path without length has no direction to report, so the moves are not asked.
    if (GetTotalLength() == 0.0f) {
        return 0.0f;
    }
    float fraction = 0.0f;
    const int index = MotionControlMoveAtPercent(_moves, percent, fraction, GetMOIndexAtPercent(percent));
    return index >= 0 ? _moves[index]->GetAngleAt(fraction) : 0.0f;
}

float MotionControl::GetAngleAtCount(int count) const {
    if (GetTotalLength() == 0.0f) {
        return 0.0f;
    }
    float fraction = 0.0f;
    const int index = GetMOIndexAndFractionAtCount(count, fraction);
    if (index < 0) {
        return 0.0f;
    }
    return _moves[index]->GetAngleAt(std::clamp(fraction, 0.0f, 1.0f));
}

VECTOR3 MotionControl::GetStartPointOfSubset(int subset) const {
    if (_moves.empty()) {
        return VECTOR3();
    }
    int first = 0;
    // The result is deliberately unused here: an absent subset leaves first at 0, and the start of
    // the whole path is returned.
    FindFirstMOOfSubset(subset, first);
    return _moves[first]->GetPointAt(0.0f);
}

float MotionControl::GetTotalLength() const {
    float length = 0.0f;
    for (const auto& move : _moves) length += move->GetLength();
    return length;
}

float MotionControl::GetLengthOfSubset(int subset) const {
    int index = -1;
    GetMOForSubset(subset, &index);
    float length = 0.0f;
    // Begins at the move GetMOForSubset chose, which may be from a lower subset when the one asked
    // for is missing, and so the test is for at most this subset instead of equality. The index
    // stays -1 only for an empty list, which the size test then ends.
    for (int i = std::max(index, 0); i < static_cast<int>(_moves.size()) && _moves[i]->GetSubset() <= subset; ++i) {
        if (!_moves[i]->IsSubhold()) {
            length += _moves[i]->GetLength();
        }
    }
    return length;
}

namespace {
// Length of one step of a move; a move of less than one step is walked in one.
float MotionControlStepSize(const MotionObject& move) {
    const float length = move.GetLength();
    if (move.GetCounts() == 0 || length == 0.0f) {
        return 0.0f;
    }
    // The product is cut to whole steps. A length of 100 over 8 counts at a timing of 0.5 makes 4
    // steps of 25, while 1 count at 0.5 makes no whole step and gives the full 100.
    const int steps = static_cast<int>(static_cast<float>(move.GetCounts()) * move.GetStepTiming());
    return steps > 0 ? length / static_cast<float>(steps) : length;
}
}  // namespace

float MotionControl::GetStepSizeAtCount(int count) const {
    int endCount = 0;
    const int index = GetMOIndexAtCount(count, endCount);
    return index >= 0 ? MotionControlStepSize(*_moves[index]) : 0.0f;
}

float MotionControl::GetMaxStepSizeOfSubset(int subset) const {
    const unsigned long long changes = MotionObject::GetChangeCount();
    // One change anywhere among the moves empties all kept results, since the change count does
    // not tell which control or subset it concerned.
    if (_maxStepsAt != changes) {
        _maxSteps.clear();
        _maxStepsAt = changes;
    }
    // A plain search through the results kept so far, one entry for each subset that has been
    // asked for.
    for (const auto& [kept, step] : _maxSteps) {
        if (kept == subset) {
            return step;
        }
    }
    int index = -1;
    const std::shared_ptr<MotionObject> first = GetMOForSubset(subset, &index);
    float largest = 0.0f;
    if (first) {
        // Compares with the subset of the move found, not the one asked for, so a fallback move is
        // measured with its own subset. The result is still kept under the number asked for, so
        // the same question finds it again.
        for (int i = index; i < static_cast<int>(_moves.size()) && _moves[i]->GetSubset() == first->GetSubset(); ++i) {
            const MotionObject& move = *_moves[i];
            if (!move.IsSubhold() && move.GetCounts() > 0 && move.GetLength() > 0.0f) {
                largest = std::max(largest, MotionControlStepSize(move));
            }
        }
    }
    _maxSteps.emplace_back(subset, largest);
    return largest;
}

float MotionControl::GetLengthBetweenCounts(int from, int to) const {
    const int total = GetTotalCounts();
    if (total == 0) {
        return 0.0f;
    }
    // Dividing by the total turns counts into the cumulative scale of the stored percents: counts
    // 8 to 24 of 32 become 0.25 to 0.75. This holds only while the percents agree with the counts,
    // as CalculatePercentOfSet leaves them.
    return GetLengthBetweenPercents(static_cast<float>(from) / total, static_cast<float>(to) / total);
}

// Adds the rest of the first move, the whole moves between and the beginning of the last. When
// both percents lie in one move, that move measures the piece itself, as adding two parts would
// count too much. Expects from to be no greater than to.
float MotionControl::GetLengthBetweenPercents(float from, float to) const {
    float fromFraction = 0.0f;
    float toFraction = 0.0f;
    const int first = MotionControlMoveAtPercent(_moves, from, fromFraction, GetMOIndexAtPercent(from));
    const int last = MotionControlMoveAtPercent(_moves, to, toFraction, GetMOIndexAtPercent(to));
    if (first < 0 || last < 0) {
        return 0.0f;
    }
    if (first == last) {
        return _moves[first]->GetLengthBetween(fromFraction, toFraction);
    }
    float length = _moves[first]->GetLengthBetween(fromFraction, 1.0f);
    for (int i = first + 1; i < last; ++i) length += _moves[i]->GetLength();
    return length + _moves[last]->GetLengthBetween(0.0f, toFraction);
}

// ---- bookkeeping

void MotionControl::CalculatePercentOfSet(int totalCounts) {
    int sum = 0;
    int rest = totalCounts;
    for (size_t i = 0; i < _moves.size(); ++i) {
        MotionObject& move = *_moves[i];
        // A count of -1 marks a move whose length is still open, and it is given the remaining
        // counts like the last move.
        if (i + 1 < _moves.size() && move.GetCounts() != -1) {
            rest -= move.GetCounts();
            sum += move.GetCounts();
            move.SetPercentOfSet(totalCounts != 0 ? static_cast<float>(sum) / static_cast<float>(totalCounts) : 1.0f);
        } else {
            move.SetPercentOfSet(1.0f);
            move.SetCounts(rest);
        }
    }
}

// Both bounds are looked up before anything is erased, so a missing subset is logged and leaves
// the list as it was. A toSubset of -1 means through the last move.
void MotionControl::prv_DeletePathList(int fromSubset, int toSubset) {
    int first = 0;
    if (!FindFirstMOOfSubset(fromSubset, first)) {
        wxLogError("MotionControl::prv_DeletePathList: Deleting path list doesn't have subsetBegin=%d", fromSubset);
        return;
    }
    int last = static_cast<int>(_moves.size()) - 1;
    if (toSubset != -1 && !FindFirstMOOfSubset(toSubset, last)) {
        wxLogError("MotionControl::prv_DeletePathList: Deleting path list doesn't have subsetEnd=%d", toSubset);
        return;
    }
    if (last < first) {
        return;
    }
    _moves.erase(_moves.begin() + first, _moves.begin() + last + 1);
    MotionObject::NoteChange();
}

void MotionControl::prv_InsertMove(int index, std::shared_ptr<MotionObject> move) {
    // An index outside the list is brought to its nearest end, so too large an index appends.
    index = std::clamp(index, 0, static_cast<int>(_moves.size()));
    _moves.insert(_moves.begin() + index, std::move(move));
    MotionObject::NoteChange();
}

void MotionControl::prv_RemoveMove(int index) {
    if (IsValidMOIndex(index)) {
        _moves.erase(_moves.begin() + index);
        MotionObject::NoteChange();
    }
}

// ---- drawing and picking

void MotionControl::DrawPaths(unsigned int renderMode, bool showHandles) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    unsigned int drawn = 0;
    for (const auto& move : _moves) {
        if (move->IsSubhold()) {
            continue;
        }
        // Holds use up no name, so names run without gaps over the moves that are drawn: for move,
        // hold, move they are 0 and 1.
        painter.LoadName(drawn++);
        move->Draw(renderMode, showHandles);
    }
    painter.PopName();
}

void MotionControl::DrawPathsForSubset(int subset, unsigned int renderMode, bool showHandles) {
    Painter& painter = Painter::Get();
    int i = 0;
    if (!FindFirstMOOfSubset(subset, i)) {
        return;
    }
    for (; i < static_cast<int>(_moves.size()) && _moves[i]->GetSubset() == subset; ++i) {
        if (_moves[i]->IsSubhold()) {
            continue;
        }
        // The name is the move's index in the whole list, holds included, which is the index
        // MovePickedPoint and HandlePickClick expect as their first name.
        painter.PushName(static_cast<unsigned int>(i));
        _moves[i]->Draw(renderMode, showHandles);
        painter.PopName();
    }
}

void MotionControl::MovePickedPoint(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point,
                                    bool recalculate) {
    if (names.empty() || !IsValidMOIndex(static_cast<int>(names[0]))) {
        return;
    }
    // The first name has served to choose the move. The move gets the remaining names, and a count
    // lowered by one to match.
    const std::vector<unsigned int> rest(names.begin() + 1, names.end());
    _moves[names[0]]->MovePickedPoint(nameCount - 1, rest, point, recalculate);
}

void MotionControl::HandlePickClick(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point) {
    if (names.empty() || !IsValidMOIndex(static_cast<int>(names[0]))) {
        return;
    }
    const std::vector<unsigned int> rest(names.begin() + 1, names.end());
    _moves[names[0]]->HandlePickClick(nameCount - 1, rest, point);
}

// ---- JSON


void MotionControl::ConvertJson(const JsonValue& setJson, const std::function<int(int set)>& countsOfSet) {
    _moves.clear();
    MotionObject::NoteChange();
    const auto moves = setJson.find("moves");
    std::vector<int> startCounts;
    if (moves != setJson.end() && moves->is_array()) {
        for (const JsonValue& record : *moves) {
            if (!record.is_object()) {
                continue;
            }
            std::shared_ptr<MotionObject> move = MotionObject::CreateFromJson(record);
            const auto count = record.find("count");
            // The record's count is where the move starts, not how long it lasts. A missing or
            // non-numeric one counts as 0. startCounts must stay parallel to the moves, so each
            // push to one goes with a push to the other.
            startCounts.push_back(count != record.end() && count->is_number() ? count->get<int>() : 0);
            _moves.push_back(move);
            MotionObject::NoteChange();
        }
    }
    if (_moves.empty()) {
        wxLogError("MotionControl::ConvertJson: No moves found; a default move is used");
        _moves.push_back(MotionObject::CreateMO(MotionObject::MO_BEZIER));
        MotionObject::NoteChange();
        // The default move starts at 0 and so receives the whole set's counts below.
        startCounts.push_back(0);
    }

    const auto setId = setJson.find("setId");
    // The stored id is one less than the set number handed to countsOfSet, and a missing id leads
    // to set 1.
    const int set = (setId != setJson.end() && setId->is_number() ? setId->get<int>() : 0) + 1;
    const int total = countsOfSet(set);
    if (total <= 0) {
        // Without its set the counts cannot be placed: the moves keep theirs.
        wxLogError("MotionControl::ConvertJson: set %d has no counts", set);
        // Passing the moves' own total makes only the percents change when their counts are all
        // set.
        CalculatePercentOfSet(GetTotalCounts());
        const auto events = setJson.find("countEvents");
        if (events != setJson.end()) {
            _countControl.ConvertJson(*events);
        }
        return;
    }
    int end = total;
    // Works from the back, since each move ends where the next one starts and the last ends at the
    // set's total. Starts of 0, 8 and 20 with a total of 32 give 12, 12 and 8 counts, found in the
    // order last to first.
    for (int i = static_cast<int>(_moves.size()) - 1; i >= 0; --i) {
        const int counts = end - startCounts[i];
        _moves[i]->SetCounts(counts);
        _moves[i]->SetPercentOfSet(static_cast<float>(counts / total));
        end = startCounts[i];
    }
    // Every other operation keeps cumulative end fractions; bring the moves to them.
    CalculatePercentOfSet(total);

    const auto events = setJson.find("countEvents");
    if (events != setJson.end()) {
        _countControl.ConvertJson(*events);
    }
}

void MotionControl::EmitCountEventsJson(JsonValue& setJson) const {
    JsonValue events = JsonValue::array();
    _countControl.EmitJson(events);
    setJson["countEvents"] = std::move(events);
}

// ---- archive

void MotionControl::save(cdz::files::TextOArchive& ar, const unsigned int version) const {
    // The order here is the file format: count events, number of moves, then the moves. load has
    // to read in the same order.
    ar& _countControl;
    const int count = static_cast<int>(_moves.size());
    ar& count;
    for (const auto& move : _moves) move->SaveArchive(ar, version);
}

void MotionControl::load(cdz::files::CheckedTextIArchive& ar, const unsigned int version) {
    _moves.clear();
    _countControl.DeleteAll();
    ar& _countControl;
    int count = 0;
    ar& count;
    cdz::files::CheckLimit(count, -1000000000, cdz::files::ArchiveLimits::kMostMoves, "moves of a performer in a set");
    // Zero moves or fewer is tolerated: one default move takes their place, so the control is not
    // left empty after reading.
    if (count <= 0) {
        wxLogError("MotionControl::load: No MOs found to be loaded");
        _moves.push_back(MotionObject::CreateMO(MotionObject::MO_BEZIER));
        MotionObject::NoteChange();
        return;
    }
    // A damaged count must not reserve the memory before the records prove it.
    _moves.reserve(static_cast<size_t>(std::min(count, 256)));
    for (int i = 0; i < count; ++i) {
        _moves.push_back(MotionObject::LoadThisMO(ar, version));
        MotionObject::NoteChange();
    }
}

// ---- editing

void MotionControl::SplitMOAtCount(int newSubset, int count) {
    int existing = 0;
    if (FindFirstMOOfSubset(newSubset, existing) || _moves.empty()) {
        return;
    }
    int endCount = 0;
    int index = GetMOIndexAtCount(count, endCount);
    const int subset = _moves[index]->GetSubset();
    if (RemoveSubholds(subset) > 0) {
        // Removing holds merges the subset into fewer moves, so the index and end count found
        // before no longer apply. The subset's total is kept, so the same count still falls within
        // it.
        index = GetMOIndexAtCount(count, endCount);
    }
    std::shared_ptr<MotionObject> move = _moves[index];
    const int counts = move->GetCounts();
    // The move's start is its end less its length. For a move of 16 counts ending at 24, a split
    // at count 12 gives 12 - (24 - 16) = 4 counts before it, a fraction of 0.25, and leaves 12
    // after it.
    const int before = count - (endCount - counts);
    const float fraction = counts != 0 ? static_cast<float>(before) / static_cast<float>(counts) : 0.5f;

    // The returned object is the part up to the fraction, and the existing object goes on as the
    // part after it. That is why the new one is inserted in front, at the same index.
    std::shared_ptr<MotionObject> first = move->SplitAt(fraction);
    first->SetCounts(before);
    first->SetSubset(subset);
    move->SetCounts(counts - before);
    move->SetSubset(newSubset);
    GetDebugTextStream() << "mo->GetSubset(): " << move->GetSubset() << "\n";
    GetDebugTextStream() << "newMo->GetSubset(): " << first->GetSubset() << "\n";
    prv_InsertMove(index, first);
}

bool MotionControl::DeleteSubset(int subset) {
    int i = 0;
    if (!FindFirstMOOfSubset(subset, i)) {
        return false;
    }
    // The subset's counts and path go to the move before it; the first subset has none.
    if (i == 0) {
        wxLogError("MotionControl::DeleteSubset: subset=%d has no move before it", subset);
        return false;
    }
    int counts = 0;
    // The index does not advance, because each removal brings the next move to the same place.
    // Every pass stretches the previous move to the end of the one being removed, so the path
    // finally reaches the subset's last point.
    while (i < static_cast<int>(_moves.size()) && _moves[i]->GetSubset() == subset) {
        counts += _moves[i]->GetCounts();
        const VECTOR3 end = _moves[i]->GetPointAt(1.0f);
        MotionObject& previous = *_moves[i - 1];
        // A hold stays on one point, so both its ends move, and the move leading into it must end
        // there too or the path would have a gap.
        if (previous.IsSubhold()) {
            previous.SetEndPosition(end);
            previous.SetBeginPosition(end);
            if (i >= 2) {
                _moves[i - 2]->SetEndPosition(end);
            }
        } else {
            previous.SetEndPosition(end);
        }
        prv_RemoveMove(i);
    }
    // Added once after the loop, so the counts of all removed moves go to the neighbour and the
    // total stays the same.
    _moves[i - 1]->SetCounts(_moves[i - 1]->GetCounts() + counts);
    return true;
}

// Drops moves with a negative subset and, of neighbours with the same subset and the same hold
// flag, keeps the first. Leading hold, move and trailing hold of one subset survive, because the
// flag differs between neighbours. The counts of dropped moves are not passed on.
void MotionControl::DeleteDuplicates() {
    size_t i = 0;
    while (i < _moves.size()) {
        if (_moves[i]->GetSubset() < 0) {
            _moves.erase(_moves.begin() + i);
            MotionObject::NoteChange();
            // The erased move's successor now has this index and has to be tested itself, so the
            // index stays.
            continue;
        }
        while (i + 1 < _moves.size()) {
            const MotionObject& move = *_moves[i];
            const MotionObject& next = *_moves[i + 1];
            const bool duplicate = next.GetSubset() == move.GetSubset() && next.IsSubhold() == move.IsSubhold();
            if (!duplicate && next.GetSubset() >= 0) {
                break;
            }
            wxLogWarning("MotionControl::DeleteDuplicates: Deleting a duplicate with subset=%d", next.GetSubset());
            _moves.erase(_moves.begin() + i + 1);
            MotionObject::NoteChange();
        }
        ++i;
    }
}

// Changes every subset from fromSubset on by the same offset. A positive offset keeps the list
// ascending and opens a gap. A negative one must not take numbers below those of the moves in
// front.
void MotionControl::ShiftSubsets(int fromSubset, int offset) {
    for (const auto& move : _moves) {
        if (move->GetSubset() >= fromSubset) {
            move->SetSubset(move->GetSubset() + offset);
        }
    }
}

// Slides the border between a subset and the one before it, so one move gains what the other
// loses. The first subset begins at the start of the path and cannot be moved.
void MotionControl::SetSubsetStartCount(int subset, int count) {
    int i = 0;
    if (!FindFirstMOOfSubset(subset, i) || i == 0) {
        return;
    }
    // Holds on both sides are merged away first, so the border lies between two ordinary moves.
    // Each removal can shift the list, which is why the subset's index is looked up again after
    // it.
    RemoveSubholds(subset);
    FindFirstMOOfSubset(subset, i);
    if (i == 0) {
        return;
    }
    RemoveSubholds(_moves[i - 1]->GetSubset());
    if (!FindFirstMOOfSubset(subset, i) || i == 0) {
        return;
    }
    int before = 0;
    for (int k = 0; k < i; ++k) before += _moves[k]->GetCounts();
    // Both subsets keep at least one count.
    const int shift = std::clamp(count - before, 1 - _moves[i - 1]->GetCounts(), _moves[i]->GetCounts() - 1);
    // With 8 counts on each side the border is at 8. A request for 20 asks for a shift of 12,
    // which is limited to 7 and leaves 15 and 1. A request for 5 shifts by -3 and leaves 5 and 11.
    _moves[i]->SetCounts(_moves[i]->GetCounts() - shift);
    _moves[i - 1]->SetCounts(_moves[i - 1]->GetCounts() + shift);
    CalculatePercentOfSet(GetTotalCounts());
}

void MotionControl::AddTrailingSubhold(int subset, int counts) {
    const int last = FindLastMOOfSubset(subset);
    if (last >= 0) {
        prv_InsertSubhold(last, false, subset, counts);
    }
}

void MotionControl::AddLeadingSubhold(int subset, int counts) {
    int first = 0;
    if (FindFirstMOOfSubset(subset, first)) {
        prv_InsertSubhold(first, true, subset, counts);
    }
}

// A hold takes its counts from the move beside it, which keeps at least one.
void MotionControl::prv_InsertSubhold(int index, bool leading, int subset, int counts) {
    // The total is read before any counts change. The hold only borrows counts, so the percents
    // are worked out again against this same total.
    const int total = GetTotalCounts();
    MotionObject& move = *_moves[index];
    int rest = move.GetCounts() - counts;
    // A move of 8 counts asked for a hold of 3 leaves 5. Asked for 10, it keeps 1 and the hold
    // gets 7.
    if (rest <= 0) {
        rest = 1;
        counts = move.GetCounts() - 1;
    }
    std::shared_ptr<MotionObject> hold = MotionObject::CreateMO(MotionObject::MO_BEZIER);
    // The hold stands at the end of the move it adjoins, with both its ends on that point, so the
    // path stays joined and gains no length.
    const VECTOR3 point = move.GetPointAt(leading ? 0.0f : 1.0f);
    hold->SetBeginPosition(point);
    hold->SetEndPosition(point);
    hold->SetCounts(counts);
    hold->SetSubset(subset);
    hold->SetSubhold(true);
    hold->SetStepTiming(move.GetStepTiming());
    move.SetCounts(rest);
    // A leading hold takes the move's index and pushes it back, while a trailing one goes directly
    // after it.
    prv_InsertMove(leading ? index : index + 1, hold);
    CalculatePercentOfSet(total);
}

void MotionControl::SetTrailingSubholdCounts(int subset, int counts) {
    const int total = GetTotalCounts();
    const int last = FindLastMOOfSubset(subset);
    // The last move must be a hold with another move before it, since that move gives or takes the
    // difference.
    if (last < 1 || !_moves[last]->IsSubhold()) {
        return;
    }
    MotionObject& hold = *_moves[last];
    MotionObject& previous = *_moves[last - 1];
    // The two share a fixed sum. A hold of 4 beside a move of 12 can grow to 15 at most: a request
    // for 20 gives 15 and leaves 1.
    const int both = hold.GetCounts() + previous.GetCounts();
    int rest = both - counts;
    if (rest <= 0) {
        rest = 1;
        counts = both - 1;
    }
    hold.SetCounts(counts);
    previous.SetCounts(rest);
    CalculatePercentOfSet(total);
}

void MotionControl::SetLeadingSubholdCounts(int subset, int counts) {
    const int total = GetTotalCounts();
    int first = 0;
    if (!FindFirstMOOfSubset(subset, first) || !_moves[first]->IsSubhold() ||
        first + 1 >= static_cast<int>(_moves.size())) {
        return;
    }
    MotionObject& hold = *_moves[first];
    MotionObject& next = *_moves[first + 1];
    const int both = hold.GetCounts() + next.GetCounts();
    int rest = both - counts;
    if (rest <= 0) {
        rest = 1;
        counts = both - 1;
    }
    hold.SetCounts(counts);
    next.SetCounts(rest);
    CalculatePercentOfSet(total);
}

void MotionControl::RemoveTrailingSubhold(int subset) {
    const int total = GetTotalCounts();
    const int last = FindLastMOOfSubset(subset);
    if (last < 1 || !_moves[last]->IsSubhold()) {
        return;
    }
    // The hold's counts return to the move before it before the hold is erased, so the total is
    // unchanged and later moves keep their start counts.
    _moves[last - 1]->SetCounts(_moves[last - 1]->GetCounts() + _moves[last]->GetCounts());
    prv_RemoveMove(last);
    CalculatePercentOfSet(total);
}

void MotionControl::RemoveLeadingSubhold(int subset) {
    const int total = GetTotalCounts();
    int first = 0;
    if (!FindFirstMOOfSubset(subset, first) || !_moves[first]->IsSubhold() ||
        first + 1 >= static_cast<int>(_moves.size())) {
        return;
    }
    _moves[first + 1]->SetCounts(_moves[first + 1]->GetCounts() + _moves[first]->GetCounts());
    prv_RemoveMove(first);
    CalculatePercentOfSet(total);
}

// Removes a subset's holds and, if there were any, merges what is left of the subset into its
// first move. A hold of 2, a move of 10 and a hold of 4 become one move of 16 counts. A subset
// without holds is left as it is, even if it has several moves. Returns the number of holds
// removed. Indexes obtained earlier may no longer fit.
int MotionControl::RemoveSubholds(int subset) {
    int first = 0;
    if (!FindFirstMOOfSubset(subset, first)) {
        return 0;
    }
    // Measured while the holds are still in the list, because their counts must be part of the
    // merged move.
    const int counts = GetCountsOfSubset(subset);
    const int total = GetTotalCounts();
    int removed = 0;
    // Goes backwards so that an erasure shifts only moves already looked at.
    for (int i = static_cast<int>(_moves.size()) - 1; i >= 0; --i) {
        if (_moves[i]->GetSubset() == subset && _moves[i]->IsSubhold()) {
            prv_RemoveMove(i);
            ++removed;
        }
    }
    if (removed == 0 || !FindFirstMOOfSubset(subset, first)) {
        return removed;
    }
    // The reference is to the move object, not to its place in the list, so it stays good while
    // the moves after it are erased.
    MotionObject& move = *_moves[first];
    VECTOR3 end = move.GetPointAt(1.0f);
    while (first + 1 < static_cast<int>(_moves.size()) && _moves[first + 1]->GetSubset() == subset) {
        end = _moves[first + 1]->GetPointAt(1.0f);
        prv_RemoveMove(first + 1);
    }
    move.SetEndPosition(end);
    move.SetCounts(counts);
    CalculatePercentOfSet(total);
    return removed;
}

int MotionControl::RemoveAllSubholds() {
    // Subset 0 is handled apart, because GetNextSubset finds only numbers above the one given. Its
    // -1 after the last subset ends the loop.
    int removed = RemoveSubholds(0);
    for (int subset = GetNextSubset(0); subset > 0; subset = GetNextSubset(subset)) {
        removed += RemoveSubholds(subset);
    }
    return removed;
}

// Puts another path shape in place of the subset's move. The new move takes over percent, counts,
// subset and step timing, so the timing of the set does not change, and the control keeps the
// object passed in without cloning it.
void MotionControl::SetMOForSubset(std::shared_ptr<MotionObject> move, int subset) {
    if (!move) {
        return;
    }
    RemoveSubholds(subset);
    int index = -1;
    const std::shared_ptr<MotionObject> current = GetMOForSubset(subset, &index);
    if (!current) {
        wxLogError("MotionControl::SetMOForSubset: Couldn't find any MO's for subset=%d", subset);
        return;
    }
    move->SetPercentOfSet(current->GetPercentOfSet());
    move->SetCounts(current->GetCounts());
    // Taken from the move being replaced instead of the argument, since the lookup may have fallen
    // back to a lower subset and the list order has to be kept.
    move->SetSubset(current->GetSubset());
    move->SetStepTiming(current->GetStepTiming());
    _moves[index] = std::move(move);
    MotionObject::NoteChange();
}

void MotionControl::StraightenMO(int index) {
    if (!IsValidMOIndex(index)) {
        return;
    }
    const MotionObject& move = *_moves[index];
    std::shared_ptr<MotionObject> straight = MotionObject::CreateMO(MotionObject::MO_BEZIER);
    // Both ends are read before SetMOForSubset runs, as that call can take the old move out of the
    // list.
    straight->SetBeginPosition(move.GetPointAt(0.0f));
    straight->SetEndPosition(move.GetPointAt(1.0f));
    SetMOForSubset(straight, move.GetSubset());
}

void MotionControl::StraightenSubset(int subset) {
    int first = 0;
    FindFirstMOOfSubset(subset, first);
    StraightenMO(first);
}

void MotionControl::SetBeginPosition(const VECTOR3& position) {
    if (_moves.empty()) {
        return;
    }
    _moves.front()->SetBeginPosition(position);
    // A hold has to stay on one point, so its other end follows, and the move after it must start
    // there to keep the path joined.
    if (_moves.front()->IsSubhold()) {
        _moves.front()->SetEndPosition(position);
        if (_moves.size() > 1) {
            _moves[1]->SetBeginPosition(position);
        }
    }
}

void MotionControl::SetEndPosition(const VECTOR3& position) {
    if (_moves.empty()) {
        return;
    }
    _moves.back()->SetEndPosition(position);
    if (_moves.back()->IsSubhold()) {
        _moves.back()->SetBeginPosition(position);
        // The move leading into the final hold must end where the hold now stands. A path of a
        // single hold has no such move.
        if (_moves.size() > 1) {
            _moves[_moves.size() - 2]->SetEndPosition(position);
        }
    }
}

// Moves the point where a subset begins and keeps the path joined on both sides. A leading hold
// moves as a whole and takes the start of the next move with it. On the other side the previous
// move ends at the new point, and if that is a hold, the move before it is adjusted as well.
void MotionControl::SetSubsetStartPosition(int subset, const VECTOR3& position) {
    int i = 0;
    if (!FindFirstMOOfSubset(subset, i)) {
        return;
    }
    if (_moves[i]->IsSubhold()) {
        _moves[i]->SetEndPosition(position);
        if (i + 1 < static_cast<int>(_moves.size())) {
            _moves[i + 1]->SetBeginPosition(position);
        }
    }
    _moves[i]->SetBeginPosition(position);
    if (i >= 1) {
        _moves[i - 1]->SetEndPosition(position);
        if (_moves[i - 1]->IsSubhold()) {
            _moves[i - 1]->SetBeginPosition(position);
            if (i >= 2) {
                _moves[i - 2]->SetEndPosition(position);
            }
        }
    }
}

void MotionControl::SetStepTimingOfSubset(int subset, float timing) {
    for (const auto& move : _moves) {
        if (move->GetSubset() == subset) {
            move->SetStepTiming(timing);
        }
    }
}

void MotionControl::SetPathColour(const VECTOR4& colour) {
    for (const auto& move : _moves) move->SetColour(colour);
}

void MotionControl::RecalculatePaths() {
    for (const auto& move : _moves) move->Recalculate();
}

// ---- copying

void MotionControl::CopyFrom(int /*unused*/, int fromSubset, int fromCount, const MotionControl& source, int toSubset,
                             int toCount, bool copyPaths) {
    int first = 0;
    if (!source.FindFirstMOOfSubset(fromSubset, first)) {
        wxLogError("MotionControl::CopyFrom Doesn't have begin subset. subset=%d", fromSubset);
        return;
    }
    int last = static_cast<int>(source._moves.size()) - 1;
    int lastSubset = toSubset;
    // A toSubset of -1 means to the end of the source. Otherwise the search goes down to the
    // nearest subset the source has, but not below fromSubset, which is known to exist.
    if (toSubset == -1) {
        lastSubset = source.GetLastSubset();
    } else {
        while (lastSubset > fromSubset && !source.FindFirstMOOfSubset(lastSubset, last)) --lastSubset;
        source.FindFirstMOOfSubset(lastSubset, last);
    }

    if (&source != this) {
        _countControl.CopyRange(fromCount, toCount, source._countControl);
    }

    // Without the paths only the place where the subset begins is taken over. The shapes, counts
    // and subsets of the moves here stay.
    if (!copyPaths) {
        SetSubsetStartPosition(fromSubset, source.GetStartPointOfSubset(fromSubset));
        return;
    }
    // From here on moves are deleted before the source's are cloned. If both were the same
    // control, the moves to be copied would be gone.
    if (&source == this) {
        return;
    }
    // This control may lack the source's last subset, so the nearest lower one present here bounds
    // the range to be replaced.
    int target = lastSubset;
    int k = static_cast<int>(_moves.size());
    while (target >= 0 && !FindFirstMOOfSubset(target, k)) --target;
    if (target < 0) {
        k = static_cast<int>(_moves.size());
    }
    prv_DeletePathList(fromSubset, toSubset == -1 ? -1 : target);
    const bool insert = k < static_cast<int>(_moves.size());
    for (int m = first; m <= last; ++m) {
        if (insert) {
            prv_InsertMove(m, source._moves[m]->Clone());
        } else {
            _moves.push_back(source._moves[m]->Clone());
            MotionObject::NoteChange();
        }
    }
}

void MotionControl::AppendFrom(const MotionControl& source, int subsetOffset) {
    if (&source == this) {
        return;
    }
    // The events are placed after the present total, so this has to come before the moves are
    // added, which would raise it.
    _countControl.AppendFrom(source._countControl, GetTotalCounts());
    for (const auto& move : source._moves) {
        std::shared_ptr<MotionObject> copy = move->Clone();
        // With an offset of 2 the appended subsets 0 and 1 become 3 and 4. Passing the last subset
        // in use here makes the numbers follow on without a clash.
        copy->SetSubset(copy->GetSubset() + subsetOffset + 1);
        _moves.push_back(copy);
        MotionObject::NoteChange();
    }
    // The clones still carry fractions of the source's own total, and the earlier moves now cover
    // a smaller part of the whole, so all are worked out again.
    CalculatePercentOfSet(GetTotalCounts());
}

// Takes the pointers and not clones, so afterwards an edit of a move shows in both controls, while
// adding or removing moves affects only one. The count events are not taken over, and an empty
// source changes nothing.
void MotionControl::ShareMovesFrom(const MotionControl& source) {
    if (source._moves.empty() || &source == this) {
        return;
    }
    _moves = source._moves;
    MotionObject::NoteChange();
}
