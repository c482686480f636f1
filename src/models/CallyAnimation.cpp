#include "models/CallyModel.h"

#include <cal3d/cal3d.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {
// The steps playback has recorded, and how many were forgotten before the first one kept.
struct CallyStepRecord {
    std::vector<float> steps;
    unsigned long long first = 0;
    unsigned long long End() const { return first + steps.size(); }
};
CallyStepRecord& CallySteps() {
    static CallyStepRecord record;
    return record;
}
}  // namespace

void CallyModel::RecordStep(double elapsedSeconds) { CallySteps().steps.push_back(static_cast<float>(elapsedSeconds)); }

void CallyModel::ForgetSteps() {
    CallyStepRecord& record = CallySteps();
    record.first = record.End();
    record.steps.clear();
}

std::size_t CallyModel::GetRecordedStepCount() { return CallySteps().steps.size(); }

void CallyModel::CatchUp() { prv_CatchUp(false); }

void CallyModel::prv_CatchUp(bool timeReplaced) {
    const CallyStepRecord& record = CallySteps();
    if (_stepsTaken >= record.End()) {
        return;
    }
    std::size_t i = _stepsTaken > record.first ? std::size_t(_stepsTaken - record.first) : 0;
    _stepsTaken = record.End();
    const std::size_t end = record.steps.size();
    while (i < end && !_steady) {
        prv_Advance(record.steps[i++]);
    }
    if (i < end) {
        prv_AdvanceTime(record.steps.data() + i, end - i, timeReplaced);
    }
}

void CallyModel::SkipRecordedSteps() { _stepsTaken = CallySteps().End(); }

void CallyModel::update(double elapsedSeconds) {
    CatchUp();
    prv_Advance(static_cast<float>(elapsedSeconds));
}

void CallyModel::prv_AdvanceTime(const float* steps, std::size_t count, bool timeReplaced) {
    // Every cycle stands at its weight and no action plays: each update would move the
    // time alone, as the mixer does it (the same float steps, so the same time).
    CalMixer* mixer = _calModel->getMixer();
    const float length = mixer->getAnimationDuration();
    const float factor = mixer->getTimeFactor();
    float time = mixer->getAnimationTime();
    const auto inCycles = [length](float t) { return length == 0.0f ? t == 0.0f : t >= 0.0f && t < length; };
    bool moved = false;
    float since = _sinceSkeleton;
    if (timeReplaced) {
        // The time is set anew next: left to work out are whether a step moves the mixer and
        // the seconds gathered, to which a step of no time adds nothing.
        moved = count > 0 && !(_posed && inCycles(time));
        for (std::size_t i = 0; i < count; ++i) {
            moved = moved || steps[i] != 0.0f;
            since += steps[i];
        }
    }
    for (std::size_t i = 0; i < count && !timeReplaced; ++i) {
        const float seconds = steps[i];
        // As prv_Advance: no time, with the mixer as the last update left it and its time in the cycles.
        if (seconds == 0.0f && (_posed || moved) && inCycles(time)) {
            continue;
        }
        moved = true;
        since += seconds;
        if (length == 0.0f) {
            time = 0.0f;
            continue;
        }
        const float scaled = seconds * factor;
        time = scaled + time;
        if (time >= length || time < 0.0f) {
            time = std::fmod(time, length);
        }
        if (time < 0.0f) {
            time = length + time;
        }
    }
    if (moved) {
        if (!timeReplaced) {
            mixer->setAnimationTime(time);
        }
        _posed = true;
        _skeletonStale = true;
        _sinceSkeleton = since;
    }
}

void CallyModel::prv_Advance(float seconds) {
    if (_steady) {
        prv_AdvanceTime(&seconds, 1);
        return;
    }
    CalMixer* mixer = _calModel->getMixer();
    if (seconds == 0.0f && _posed) {
        // The mixer wraps its time into the cycles' length before it learns the length of
        // the cycles playing now: a time past that length still moves the pose.
        const float time = mixer->getAnimationTime();
        const float length = mixer->getAnimationDuration();
        if (length == 0.0f ? time == 0.0f : time >= 0.0f && time < length) {
            return;
        }
    }
    _posed = true;
    _skeletonStale = true;
    _sinceSkeleton += seconds;
    // What CalModel::update does, less the skeleton and what hangs on it (the physique and
    // the springs), left to PoseSkeleton.
    _mixer->updateAnimation(seconds);
    if (_morphs) {
        _calModel->getMorphTargetMixer()->update(seconds);
    }
    // A cycle reaches its weight at the update its delay runs out in, counted down as here.
    if (_fadeLeft <= std::fabs(seconds)) {
        _fadeLeft = 0.0f;
    } else {
        _fadeLeft -= seconds;
    }
    _steady = !_morphs && _fadeLeft == 0.0f && mixer->getAnimationActionList().empty();
}

CalMixer* CallyModel::GetMixer() {
    CatchUp();
    _posed = false;
    _steady = false;
    ++_mixerTakes;
    return _calModel->getMixer();
}

void CallyModel::SetAnimationTime(float time) {
    // The steps owed still count for what they leave besides the time, which is replaced here.
    prv_CatchUp(true);
    // A take of the mixer as any other, but what plays stands as it was.
    const bool steady = _steady;
    GetMixer()->setAnimationTime(time);
    _steady = steady;
}

void CallyModel::SetTimeFactor(float factor) {
    CatchUp();
    const bool steady = _steady;
    GetMixer()->setTimeFactor(factor);
    _steady = steady;
}

void CallyModel::StopAction(float fade) {
    if (_currentAction < 0) {
        return;
    }
    const int id = _currentAction;
    _currentAction = -1;
    CalMixer* mixer = GetMixer();
    mixer->removeAction(id);
    if (fade > 0.0f) {
        // Only the last fade seconds of the animation play while it fades out.
        mixer->executeAction(id, 0.0f, fade, 1.0f, false);
        CalCoreAnimation* core = _coreModel->getCoreAnimation(id);
        for (CalAnimationAction* action : mixer->getAnimationActionList()) {
            if (action->getCoreAnimation() == core) {
                const float skip = core->getDuration() - fade;
                if (skip > 0.0f) {
                    action->update(skip);
                }
                break;
            }
        }
    }
}

void CallyModel::ExecuteAction(int animationId) {
    GetMixer()->executeAction(animationId, 0.1f, 0.1f, 1.0f, false);
}

void CallyModel::prv_ClearSlotCycle(int slot, float fade) {
    const int id = GetAnimationId(slot);
    if (id >= 0 && id < _coreModel->getCoreAnimationCount()) {
        GetMixer()->clearCycle(id, fade);
        NoteFade(fade);
    }
}

void CallyModel::prv_BlendSlot(int slot, float weight, float fade) {
    const int id = GetAnimationId(slot);
    if (id >= 0 && id < _coreModel->getCoreAnimationCount()) {
        GetMixer()->blendCycle(id, weight, fade);
        NoteFade(fade);
    }
}

void CallyModel::setMotionBlend(const float weights[4], int type, float fade) {
    // Asked for every body drawn: the same mix set again without a fade, with nothing
    // taken from the mixer since and no action of its own, would set each cycle's
    // target to what it is already, so the mixer (and the pose) are left as they are.
    if (fade == 0.0f && _mixSettled && _settledMixTakes == _mixerTakes && type == _lastBlendType &&
        _currentAction < 0 && std::equal(weights, weights + 4, _blendWeights)) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        _blendWeights[i] = weights[i];
    }
    StopAction(0.0f);
    if (type != _lastBlendType) {
        for (int i = 0; i < _coreModel->getCoreAnimationCount() && i < kAnimationSlots; ++i) {
            prv_ClearSlotCycle(i, fade);
        }
    }
    struct Mix {
        int type;
        int slots[4];  // the slot each of w0..w3 drives, -1 none
    };
    static const Mix kMixes[] = {
        {1610, {1, 2, -1, -1}},  {1611, {2, 3, -1, -1}},  {1612, {4, 5, -1, -1}},  {1613, {1, 9, -1, 6}},
        {1614, {9, 10, 6, 7}},   {1615, {10, 11, 7, 8}},  {1616, {1, 12, -1, 6}},  {1617, {12, 13, 6, 7}},
        {1618, {13, 14, 7, 8}},  {1620, {1, 15, -1, -1}}, {1621, {15, 16, -1, -1}}, {1622, {16, 17, -1, -1}},
        {1623, {1, 18, -1, 15}}, {1624, {18, 19, 15, 16}}, {1625, {19, 20, 16, 17}}, {1626, {1, 21, -1, 15}},
        {1627, {21, 22, 15, 16}}, {1628, {22, 23, 16, 17}},
    };
    if (type == 0) {
        prv_BlendSlot(0, 1.0f, fade);
    } else {
        for (const Mix& mix : kMixes) {
            if (mix.type != type) {
                continue;
            }
            for (int w = 0; w < 4; ++w) {
                if (mix.slots[w] >= 0) {
                    prv_BlendSlot(mix.slots[w], weights[w], fade);
                }
            }
            break;
        }
    }
    _lastBlendType = type;
    _mixSettled = fade == 0.0f;
    _settledMixTakes = _mixerTakes;
}
