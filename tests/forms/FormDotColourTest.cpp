// The colours the dots of a form are drawn in, with the first dot inside the
// selection range: the open kinds mark it as part of the range, the circle keeps
// it the first dot's colour.
#include "FormsTestSupport.h"
#include "forms/FormCircle.h"
#include "foundation/Painter.h"
#include "foundation/VECTOR4.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the colour each dot image is drawn in.
class DotColourPainter : public Painter {
public:
    DotColourPainter() { Painter::Set(this); }
    ~DotColourPainter() override { Painter::Set(nullptr); }
    void Colour(float r, float g, float b, float a) override { current = VECTOR4(r, g, b, a); }
    void DrawDot() override { dots.push_back(current); }
    VECTOR4 current;
    std::vector<VECTOR4> dots;
};

const VECTOR4 kRange(0.0f, 0.3f, 1.0f, 1.0f);
const VECTOR4 kFirst(0.8f, 0.0f, 0.8f, 1.0f);
// A new form is in edit mode: its other dots are black.
const VECTOR4 kOther(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

TEST_F(FormsFixture, FormDots_ASelectedFirstDotTakesTheRangeColourOnALineAndKeepsItsOwnOnACircle) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4);
    line->SnapToDots(DotAt(*line, 0), 2);
    ASSERT_EQ(line->GetSelectionFirst(), 0);
    ASSERT_EQ(line->GetSelectionLast(), 1);
    {
        DotColourPainter painter;
        line->Draw(Painter::kRender, false);
        EXPECT_EQ(painter.dots, (std::vector<VECTOR4>{kFirst, kOther, kOther, kOther})) << "not selected";
    }
    line->Select();
    {
        DotColourPainter painter;
        line->Draw(Painter::kRender, false);
        EXPECT_EQ(painter.dots, (std::vector<VECTOR4>{kRange, kRange, kOther, kOther}));
    }

    auto circle = std::make_shared<FormCircle>();
    circle->SetName("Form 1 Set 1 Subset 0");
    circle->SetPoint(VECTOR2(0, 0), 0);
    circle->SetPoint(VECTOR2(0, 0), 1);
    circle->Initialize(true);
    circle->SetPoint(VECTOR2(3, 0), 1);
    circle->Initialize(true);
    circle->SetDotCount(4);
    circle->SnapToDots(DotAt(*circle, 0), 3);
    ASSERT_TRUE(circle->IsInSelectionRange(0));
    circle->Select();
    DotColourPainter painter;
    circle->Draw(Painter::kRender, false);
    ASSERT_EQ(painter.dots.size(), 4u);
    EXPECT_EQ(painter.dots[0], kFirst);
    int inRange = 0;
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(painter.dots[i], circle->IsInSelectionRange(i) ? kRange : kOther) << i;
        inRange += circle->IsInSelectionRange(i) ? 1 : 0;
    }
    EXPECT_EQ(inRange, 2);
}
