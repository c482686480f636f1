// Playback asks every performer's curve for its point at the current percent in
// every frame: the cost of one GetPointAt on a curved path.
#include "motion/Bezier.h"

#include <benchmark/benchmark.h>

#include <vector>

static Bezier MakeBenchCurve() {
    std::vector<VECTOR3> points;
    for (int i = 0; i < 8; ++i) points.emplace_back(static_cast<float>(i) * 2.0f, (i % 2 == 0) ? 0.0f : 3.0f, 0.0f);
    Bezier curve(static_cast<int>(points.size()), points);
    curve.SetAllSegmentTypes(3);
    return curve;
}

static void BM_BezierGetPointAt(benchmark::State& state) {
    const Bezier curve = MakeBenchCurve();
    float percent = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.GetPointAt(percent));
        percent += 0.000613f;
        if (percent > 1.0f) {
            percent -= 1.0f;
        }
    }
}
BENCHMARK(BM_BezierGetPointAt);

static void BM_BezierGetAngleAt(benchmark::State& state) {
    const Bezier curve = MakeBenchCurve();
    float percent = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.GetAngleAt(percent));
        percent += 0.000613f;
        if (percent > 1.0f) {
            percent -= 1.0f;
        }
    }
}
BENCHMARK(BM_BezierGetAngleAt);

BENCHMARK_MAIN();
