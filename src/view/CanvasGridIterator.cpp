/*
 * Works out where the grid lines of one field axis lie, and turns lines and positions into labels
 * and words. Calculate has to run first, and again after a change of the field settings: it fills
 * both line lists and sets the start and label offset the other methods rely on. Major and minor
 * lines are then walked with separate cursors, and GetGridMarkerPruned labels the line the major
 * cursor stands on.
 */
#include "view/CanvasGridIterator.h"

#include "foundation/FieldSettings.h"
#include "foundation/GlobalSettings.h"
#include "view/GUI.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <cmath>
#include <cstdlib>

namespace {
// More lines than this on one axis is a grid nobody can see: refused.
constexpr float kMaxLines = 20000.0f;
}  // namespace

// The field settings number the pair the other way round: axis 0 reads entry 1, the depth, and
// axis 1 reads entry 0, the width.
CanvasGridIterator::CanvasGridIterator(Gui* gui, int axis)
    : _gui(gui), _settings(GlobalSettings::Instance()), _axis(axis), _pairIndex(axis == 0 ? 1 : 0) {}

void CanvasGridIterator::Calculate() {
    const FieldSettings& field = _gui->GetFieldSettings();
    const float scale = field.GetScale();
    const int divisions = field.GetDivisions(_pairIndex);
    _bigDistance = field.GetMajorDistance(_pairIndex) * 0.1f * scale;
    _smallDistance = divisions == 0 ? 0.0f : _bigDistance / static_cast<float>(divisions);
    const float half = _pairIndex == 0 ? field.GetHalfWidth() : field.GetHalfDepth();
    _extent = half * scale + _bigDistance;
    const float alignment = field.GetAlignment(_pairIndex) * scale;
    _labelOffset = 0;
    _bigLines.clear();
    _smallLines.clear();
    // Written as a negation so that a NaN distance is refused too. The alignment is bounded
    // because the loops below step from it one major distance at a time.
    if (!(_bigDistance > 0.0f) || !std::isfinite(_extent) || !std::isfinite(alignment) ||
        _extent * 2.0f / _bigDistance > kMaxLines || std::fabs(alignment) / _bigDistance > kMaxLines) {
        wxLogError("CanvasGridIterator::Calculate: no grid on axis %d (distance %g, extent %g, alignment %g)", _axis,
                   _bigDistance, _extent, alignment);
        _smallDistance = 0.0f;
        Reset();
        return;
    }
    // Moves the alignment by whole major distances until it lies at or just before the lower end.
    // With extent 55, distance 5 and alignment 0 it stops at -60, as -55 still counts as inside.
    _start = alignment;
    if (alignment < -_extent) {
        while (_start <= -_extent - _bigDistance) {
            _start += _bigDistance;
        }
    } else {
        while (_start >= -_extent) {
            _start -= _bigDistance;
        }
    }
    prv_CalculateBigValues();
    prv_CalculateSmallValues();
    const CanvasGridNumberingSide* side = field.GetNumbering().GetSide(_axis);
    if (side->IsCenter()) {
        // Makes the line nearest position 0 number 0: a start of -60 with distance 5 gives -12, so
        // index 12 is labelled from 0.
        _labelOffset = static_cast<int>(std::lround(_start / _bigDistance));
    } else {
        // With extent 55, distances 5 and 1.25 and start -60, the limit is 58.75 and the offset
        // -2, so the line at -50 is number 0. A start of -57 gives -1.
        _labelOffset = std::fabs(_start) >= _extent + _bigDistance - _smallDistance ? -2 : -1;
    }
    Reset();
}

void CanvasGridIterator::prv_CalculateBigValues() {
    _bigLines.reserve(static_cast<std::size_t>(_extent * 2.0f / _bigDistance) + 2);
    for (float p = _start; p <= _extent; p += _bigDistance) {
        _bigLines.push_back(p);
    }
}

void CanvasGridIterator::prv_CalculateSmallValues() {
    if (_bigLines.size() < 2) {
        wxLogError("%s Not enough big lines", "CanvasGridIterator::prv_CalculateSmallValues:");
        return;
    }
    // No divisions, or too many minor lines, leaves the major lines standing alone.
    if (!(_smallDistance > 0.0f) || _extent * 2.0f / _smallDistance > kMaxLines) {
        return;
    }
    _smallLines.reserve(static_cast<std::size_t>(_extent * 2.0f / _smallDistance) + 2);
    for (std::size_t i = 0; i < _bigLines.size(); ++i) {
        // Counting afresh from each major line keeps rounding errors from adding up across the
        // field.
        const float upper = i + 1 < _bigLines.size() ? _bigLines[i + 1] : _extent + _smallDistance;
        for (float q = _bigLines[i] + _smallDistance; q < upper; q += _smallDistance) {
            if (std::fabs(q) <= _extent) {
                _smallLines.push_back(q);
            }
        }
    }
}

void CanvasGridIterator::Reset() {
    _currentBig = 0;
    _currentSmall = 0;
    _firstSmall = true;
}

float CanvasGridIterator::GetNext() {
    ++_currentBig;
    if (_currentBig >= _bigLines.size()) {
        wxLogError("%s Current(%d) is higher than highest(%f)", "CanvasGridIterator::GetNext:", int(_currentBig),
                   _extent);
        // 0 is also a valid position, so callers must ask HasNext first.
        return 0.0f;
    }
    return _bigLines[_currentBig];
}

float CanvasGridIterator::GetNextSmall() {
    if (_firstSmall) {
        _firstSmall = false;
    } else {
        ++_currentSmall;
    }
    if (_currentSmall >= _smallLines.size()) {
        wxLogError("%s Current(%d) is higher than highest(%f)", "CanvasGridIterator::GetNextSmall:", int(_currentSmall),
                   _extent);
        return 0.0f;
    }
    return _smallLines[_currentSmall];
}

float CanvasGridIterator::prv_ToImage(float value) const {
    const int* offset = _gui->GetCanvasImageOffset();
    // Image y grows downwards, so axis 0 subtracts: position 2 with an offset of 500 gives 300, on
    // axis 1 it gives 700.
    return _axis == 1 ? value * 100.0f + offset[0] : offset[1] - value * 100.0f;
}

float CanvasGridIterator::GetNextOnImage() { return prv_ToImage(GetNext()); }

float CanvasGridIterator::GetNextSmallOnImage() { return prv_ToImage(GetNextSmall()); }

void CanvasGridIterator::GetGridMarkerPruned(wxString& text) const {
    if (_currentBig >= _bigLines.size()) {
        wxLogError("CanvasGridIterator::GetGridMarkerPruned: _currentBig(%d) is bigger than the _bigLines vector.",
                   int(_currentBig));
        return;
    }
    const FieldSettings& field = _gui->GetFieldSettings();
    const float half = _pairIndex == 0 ? field.GetHalfWidth() : field.GetHalfDepth();
    const float limit = half + _bigDistance;
    if (std::fabs(_bigLines[_currentBig]) >= limit - _smallDistance) {
        return;
    }
    GetLabel(static_cast<int>(_currentBig) + _labelOffset, text);
}

void CanvasGridIterator::GetLabel(int index, wxString& text) const {
    const CanvasGridNumberingSide* side = _gui->GetFieldSettings().GetNumbering().GetSide(_axis);
    if (side->GetType() != CanvasGridNumberingSide::kLetters) {
        // The absolute value numbers both sides of a centre alike: index -3 with increment 5 gives
        // 15, or -15 when descending, before the starting value is added.
        long long value = std::llabs(static_cast<long long>(index) * side->GetIncrement());
        if (!side->IsAscending()) {
            value = -value;
        }
        text << (value + side->GetStartingValue());
        return;
    }
    // Index 0 is A, 25 is Z, 26 is AA and 27 is AB.
    int rest = std::abs(index);
    const int round = rest / 26;
    rest %= 26;
    if (round > 0) {
        text << wxUniChar(64 + round);
    }
    text << wxUniChar(65 + rest);
}

void CanvasGridIterator::GetHumanReadable(float position, wxString& text, bool shortNames) const {
    auto name = [&](int index) { return _settings->GetShownGridName(index, shortNames); };
    wxString lower, upper, toward, away;
    if (_axis == 0) {
        lower = wxGetTranslation(shortNames ? "St.F" : "Stage Front");
        upper = wxGetTranslation(shortNames ? "St.B" : "Stage Back");
        toward = name(GlobalSettings::kInFront);
        away = name(GlobalSettings::kBehind);
    } else {
        lower = name(GlobalSettings::kStageRight);
        upper = name(GlobalSettings::kStageLeft);
        toward = name(GlobalSettings::kInside);
        away = name(GlobalSettings::kOutside);
    }
    double whole = 0.0;
    double fraction = 0.0;
    if (_bigDistance != 0.0f) {
        fraction = std::modf((position - _start) / static_cast<double>(_bigDistance), &whole);
    }
    int nearest = static_cast<int>(whole);
    bool isToward = false;
    if (fraction > 0.5) {
        ++nearest;
        isToward = true;
    }
    wxString label;
    GetLabel(nearest + _labelOffset, label);
    wxString side;
    if (_gui->GetFieldSettings().GetNumbering().GetSide(_axis)->IsCenter()) {
        const unsigned int centre = static_cast<unsigned int>(std::abs(_labelOffset));
        if (centre < _bigLines.size()) {
            if (position > _bigLines[centre]) {
                side = upper;
            } else {
                side = lower;
                // Below the centre, lying before a line means lying farther out, so inside and
                // outside change places: -16 is outside the line at -15. Axis 0 names front and
                // behind, which do not turn round.
                if (_axis == 1) {
                    isToward = !isToward;
                }
            }
        } else {
            wxLogError("%s Current(%d) is higher than highest(%f)", "CanvasGridIterator::GetNext:", int(_currentBig),
                       _extent);
        }
    }
    const double line = nearest * static_cast<double>(_bigDistance) + _start;
    const double quarter = _smallDistance / 4.0;
    double steps = 0.0;
    if (quarter != 0.0) {
        double quarters = 0.0;
        const double rest = std::modf(std::fabs((line - position) / quarter), &quarters);
        steps = quarters / 4.0 + (rest > 0.5 ? 0.25 : 0.0);
    }
    if (steps == 0.0) {
        text << wxGetTranslation("On");
    } else {
        text << wxString::Format("%4.2f", steps) << " " << (isToward ? toward : away);
    }
    text << " '" << label << "' " << side;
}
