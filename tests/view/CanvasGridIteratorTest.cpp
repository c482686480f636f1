/*
 * Tests the iterators that place and label the grid lines of a canvas, and the position texts read
 * against those lines. The fixture sets up a custom field, fetches one iterator for each axis from
 * the renderer and has both calculate their lines. Tests then walk the lines or ask for single
 * labels and positions. Ten feet are one unit here, so the canvas runs from -15 to 15 in width and
 * from -7.5 to 7.5 in depth.
 */
#include "view/CanvasGridIterator.h"

#include "support/LogCapture.h"
#include "view/GUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A custom canvas 300 x 150 ft with a 10 ft grid in two divisions; width lines
// centred letters, depth lines numbered from the front.
class CanvasGrid : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        _gui = Gui::Instance();
        FieldSettings& field = _gui->GetFieldSettings();
        field.SetFieldType(FieldSettings::kCustom, false);
        field.SetFieldSize(300.0f, 150.0f);
        for (int axis : {FieldSettings::kAxisWidth, FieldSettings::kAxisDepth}) {
            field.SetGridDistanceBetweenMajorLines(10.0f, axis);
            field.SetGridDivisionsBetweenMajorLines(2, axis);
        }
        _width = _gui->GetGridIterator(1);
        _depth = _gui->GetGridIterator(0);
        // The lines are worked out here, not while iterating, so this has to follow the field
        // settings above and be repeated when a test changes the grid or the size.
        _width->Calculate();
        _depth->Calculate();
    }
    void TearDown() override { Gui::DeleteInstance(); }

    // Major lines with their labels, as the grid draws them.
    static std::vector<std::pair<float, wxString>> Majors(CanvasGridIterator* it) {
        // Rewinds first, so it can be called again on an iterator that has already been walked.
        std::vector<std::pair<float, wxString>> lines;
        it->Reset();
        while (it->HasNext()) {
            // The label read next belongs to the line this call has just returned, so the order of
            // the two must stay.
            const float at = it->GetNext();
            wxString label;
            it->GetGridMarkerPruned(label);
            lines.emplace_back(at, label);
        }
        return lines;
    }

    Gui* _gui = nullptr;
    CanvasGridIterator* _width = nullptr;
    CanvasGridIterator* _depth = nullptr;
};

// The letter depends on the distance from the centre alone: 0 is A, 1 and -1 are both B, and the
// edges at 15 steps are P.
TEST_F(CanvasGrid, CentredLettersCountOutwardFromTheCentreLine) {
    const auto lines = Majors(_width);
    ASSERT_FALSE(lines.empty());
    for (const auto& [at, label] : lines) {
        if (std::fabs(at) < 1e-4f) {
            EXPECT_EQ(label, "A");
        } else if (std::fabs(std::fabs(at) - 1.0f) < 1e-4f) {
            EXPECT_EQ(label, "B") << at;
        } else if (std::fabs(std::fabs(at) - 15.0f) < 1e-4f) {
            EXPECT_EQ(label, "P") << "the canvas edge: " << at;
        } else if (std::fabs(at) > 15.0f) {
            EXPECT_EQ(label, "") << "beyond the canvas: " << at;
        }
    }
    // The grid reaches one major step beyond the canvas.
    EXPECT_FLOAT_EQ(lines.front().first, -16.0f);
    EXPECT_FLOAT_EQ(lines.back().first, 16.0f);

    // Every minor line lies half way between two major lines.
    _width->Reset();
    int minors = 0;
    while (_width->HasNextSmall()) {
        const float at = _width->GetNextSmall();
        // fmod keeps the sign of its first argument, so -15.5 gives -0.5 and needs the outer fabs.
        EXPECT_NEAR(std::fabs(std::fmod(at, 1.0f)), 0.5f, 1e-4f) << at;
        ++minors;
    }
    // Majors from -16 to 16 make 33 lines with 32 gaps, and two divisions put one minor line in
    // each gap.
    EXPECT_EQ(minors, 32);
}

TEST_F(CanvasGrid, UncentredNumbersStartAtTheFirstLineInsideTheEdge) {
    const auto lines = Majors(_depth);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].first, -8.5f);
    EXPECT_EQ(lines[0].second, "") << "beyond the front edge";
    EXPECT_FLOAT_EQ(lines[1].first, -7.5f);
    EXPECT_EQ(lines[1].second, "0");
    EXPECT_EQ(lines[2].second, "1");
}

TEST_F(CanvasGrid, PositionsReadAgainstTheNearestMajorLine) {
    struct Case {
        float position;
        const char* text;
    };
    // Fractions count minor steps of 0.5 from the nearest major line. 1.125 is 0.125 past B, and
    // 0.125/0.5 = 0.25; 1.625 is 0.375 short of C, which gives 0.75. An offset of 0.01 rounds to
    // nothing but still decides the side, while exactly 0 reads as right.
    for (const Case& c : {Case{0.0f, "On 'A' Stage Right"}, Case{0.01f, "On 'A' Stage Left"},
                          Case{1.125f, "0.25 Outside 'B' Stage Left"}, Case{-1.125f, "0.25 Outside 'B' Stage Right"},
                          Case{1.625f, "0.75 Inside 'C' Stage Left"}, Case{-1.625f, "0.75 Inside 'C' Stage Right"}}) {
        wxString text;
        _width->GetHumanReadable(c.position, text, false);
        EXPECT_EQ(text, c.text) << c.position;
    }
    // Quarter steps: 1.5 reads 0.25, 2.5 reads 0.50 (a half rounds down), 2.6 reads 0.75.
    const float quarter = 0.5f / 4.0f;
    for (const auto& [quarters, words] : {std::pair{1.5f, "0.25 Behind '0' "}, std::pair{2.5f, "0.50 Behind '0' "},
                                          std::pair{2.6f, "0.75 Behind '0' "}}) {
        wxString text;
        // -7.5 is the line numbered 0. With 2.5 quarters the position is -7.5 + 0.3125 = -7.1875.
        _depth->GetHumanReadable(-7.5f + quarters * quarter, text, false);
        EXPECT_EQ(text, words) << quarters;
    }
}

TEST_F(CanvasGrid, LettersRunPastZ) {
    // From 26 on, the first letter is index / 26 - 1 and the second is index % 26: 701 gives 25
    // and 25, so ZZ. At 702 the first value is 26, which is the character after Z. The sign of the
    // index is dropped.
    for (const auto& [index, label] : {std::pair{0, "A"}, std::pair{25, "Z"}, std::pair{26, "AA"}, std::pair{-26, "AA"},
                                       std::pair{701, "ZZ"}, std::pair{702, "[A"}}) {
        wxString text;
        _width->GetLabel(index, text);
        EXPECT_EQ(text, label) << index;
    }
    CanvasGridNumberingSide numbers(CanvasGridNumberingSide::kNumbers, true, 50, 5, false);
    *_gui->GetFieldSettings().GetNumbering().GetSide(1) = numbers;
    wxString text;
    // Two steps of 5 down from 50 give 40. The new numbering counts at once, without another
    // Calculate.
    _width->GetLabel(-2, text);
    EXPECT_EQ(text, "40");
}

TEST_F(CanvasGrid, SettingsThatGiveNoEndOfLinesGiveNoLines) {
    // Has to exist before the first Calculate below, or the errors counted at the end would be
    // missed.
    cdz::test::LogCapture log;
    FieldSettings& field = _gui->GetFieldSettings();
    field.SetGridDivisionsBetweenMajorLines(0, FieldSettings::kAxisWidth);
    _width->Calculate();
    // Zero divisions remove only the minor lines; the major ones do not depend on them.
    EXPECT_FALSE(_width->GetBigLines().empty());
    EXPECT_TRUE(_width->GetSmallLines().empty());

    // Values no setter accepts, as a damaged file might bring them.
    field.SetHalfSize(1e9f, 7.5f);
    // Near 1e9 neighbouring floats are 64 apart, so adding a step of 1 changes nothing and a loop
    // stepping from line to line would not end. The result must be an empty list.
    _width->Calculate();
    EXPECT_TRUE(_width->GetBigLines().empty());
    EXPECT_FALSE(_width->HasNext());
    // With no lines left, GetNext must return 0 and not read past the list.
    EXPECT_EQ(_width->GetNext(), 0.0f);
    EXPECT_GE(log.Count(wxLOG_Error), 2);
}

TEST_F(CanvasGrid, ReadablePositionOfACustomCanvasNamesItsGridLines) {
    wxString depth;
    const wxString width = _gui->GetReadablePosition(VECTOR3(1.0f, -5.5f, 0.0f), depth, true);
    EXPECT_EQ(width, "On 'B' St.L");
    EXPECT_EQ(depth, "On '2' ");
}

TEST(SelectionShape, UnknownTypesKeepTheShapeButAreStored) {
    Gui::DeleteInstance();
    Gui* gui = Gui::Instance();
    Selection* before = gui->GetSelection();
    cdz::test::LogCapture log;
    // No shape belongs to 1160, so the old one stays in use while the number itself is stored and
    // the event logged.
    gui->SetSelectionType(1160);
    EXPECT_EQ(gui->GetSelection(), before);
    EXPECT_EQ(gui->GetSelectionType(), 1160);
    EXPECT_TRUE(log.Contains("Gui::SetSelectionType: Switch Defaulted"));
    gui->SetSelectionType(1150);
    EXPECT_NE(gui->GetSelection(), nullptr);
    Gui::DeleteInstance();
}
