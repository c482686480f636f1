// Position of a performer at a count of a set: the query made for every performer
// on every frame of playback.
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "motion/MotionControl.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times MotionControl::GetPointAt for five kinds of move list, each filling one set of 16 counts.
// Each benchmark builds its moves once, hands them to a MotionControl through BenchUseMoves, then
// lets BenchPointsAtCounts sweep the set from start to end. Building and percent calculation
// happen before the timed loop, so the figures cover the queries alone.
constexpr int kSetCounts = 16;

std::shared_ptr<MotionObject> BenchStraightMove(float x0, float y0, float x1, float y1, int counts) {
    auto move = MotionObject::CreateMO(MotionObject::MO_BEZIER);
    move->SetBeginPosition(VECTOR3(x0, y0, 0.0f));
    move->SetEndPosition(VECTOR3(x1, y1, 0.0f));
    move->SetCounts(counts);
    return move;
}

// Replaces the control's whole move list, then has the percentages worked out for it. The order
// matters: the calculation has to follow the new list, and the queries have to follow the
// calculation.
void BenchUseMoves(MotionControl& control, std::vector<std::shared_ptr<MotionObject>> moves) {
    control.GetMoveList() = std::move(moves);
    control.CalculatePercentOfSet(kSetCounts);
}

void BenchPointsAtCounts(benchmark::State& state, const MotionControl& control) {
    for (auto _ : state) {
        // Quarter counts with both ends included: ticks 0 to 64 make 65 queries. Tick 10 is count
        // 2.5, asked for as 2.5 / 16 = 0.15625 of the set.
        for (int tick = 0; tick <= kSetCounts * 4; ++tick) {
            const float count = static_cast<float>(tick) / 4.0f;
            benchmark::DoNotOptimize(control.GetPointAt(count / kSetCounts));
        }
    }
    // The same 65 per sweep, so the rate reads as queries per second; change it together with the
    // loop's bounds.
    state.SetItemsProcessed(state.iterations() * (kSetCounts * 4 + 1));
}

void BM_MotionControlPointAtCount_Straight(benchmark::State& state) {
    MotionControl control;
    BenchUseMoves(control, {BenchStraightMove(0, 0, 16, 0, kSetCounts)});
    BenchPointsAtCounts(state, control);
}

void BM_MotionControlPointAtCount_Curved(benchmark::State& state) {
    MotionControl control;
    // The cast is unchecked and relies on BenchStraightMove creating its move as MO_BEZIER.
    auto move = std::static_pointer_cast<MOBezier>(BenchStraightMove(0, 0, 16, 0, kSetCounts));
    move->GetBezier()->AddNode(VECTOR3(8, 6, 0), 0);
    move->GetBezier()->SetAllSegmentTypes(1);
    BenchUseMoves(control, {move});
    BenchPointsAtCounts(state, control);
}

void BM_MotionControlPointAtCount_Rotating(benchmark::State& state) {
    MotionControl control;
    auto move = std::make_shared<MORotate>();
    move->SetAngle(180.0f);
    move->SetCentres(VECTOR3(0, 0, 0), VECTOR3(2, 0, 0));
    move->SetBeginPosition(VECTOR3(4, 0, 0));
    move->SetCounts(kSetCounts);
    BenchUseMoves(control, {move});
    BenchPointsAtCounts(state, control);
}

void BM_MotionControlPointAtCount_Multi(benchmark::State& state) {
    MotionControl control;
    auto multi = std::make_shared<MOMulti>();
    auto first = BenchStraightMove(0, 0, 8, 0, 8);
    // Shares are running totals: the first move ends after 8 of 16 counts, at 0.5, and the second
    // at 1.0.
    first->SetPercentOfSet(0.5f);
    auto second = BenchStraightMove(8, 0, 8, 8, 8);
    second->SetPercentOfSet(1.0f);
    multi->AddMove(first);
    multi->AddMove(second);
    multi->SetCounts(kSetCounts);
    BenchUseMoves(control, {multi});
    BenchPointsAtCounts(state, control);
}

// Four subsets of four counts: straight, curved, a hold and a turn.
void BM_MotionControlPointAtCount_Subsets(benchmark::State& state) {
    MotionControl control;
    auto curve = std::static_pointer_cast<MOBezier>(BenchStraightMove(4, 0, 8, 0, 4));
    curve->GetBezier()->AddNode(VECTOR3(6, 2, 0), 0);
    curve->GetBezier()->SetAllSegmentTypes(1);
    curve->SetSubset(1);
    auto hold = BenchStraightMove(8, 0, 8, 0, 4);
    hold->SetSubset(2);
    hold->SetSubhold(true);
    auto turn = std::make_shared<MORotate>();
    turn->SetAngle(90.0f);
    turn->SetCentres(VECTOR3(8, 2, 0), VECTOR3(8, 2, 0));
    turn->SetBeginPosition(VECTOR3(8, 0, 0));
    turn->SetCounts(4);
    turn->SetSubset(3);
    // The straight move keeps its default subset while the others are numbered 1 to 3. Each starts
    // where the one before ends, and 4 x 4 counts fill the 16.
    BenchUseMoves(control, {BenchStraightMove(0, 0, 4, 0, 4), curve, hold, turn});
    BenchPointsAtCounts(state, control);
}

}  // namespace

BENCHMARK(BM_MotionControlPointAtCount_Straight);
BENCHMARK(BM_MotionControlPointAtCount_Curved);
BENCHMARK(BM_MotionControlPointAtCount_Rotating);
BENCHMARK(BM_MotionControlPointAtCount_Multi);
BENCHMARK(BM_MotionControlPointAtCount_Subsets);

BENCHMARK_MAIN();
