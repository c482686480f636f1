/*
 * Builds one form of each of six kinds, saves them through one archive and compares the text with
 * a fixed copy. The forms are then loaded from that text, and separately copied with CopyFrom, and
 * both results must save to the same text. The order of the kinds links the builder, the expected
 * text and the list of copies, so a new kind has to go in at the same position in each.
 */
#include "FormsTestSupport.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "forms/FormArc.h"
#include "forms/FormBezier.h"
#include "forms/FormBlock.h"
#include "forms/FormCircle.h"
#include "forms/FormClone.h"
#include "forms/FormLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One form of every kind, each with its shape, spacing, locks and look away from the defaults.
std::vector<std::shared_ptr<Form>> OneFormOfEachKind() {
    auto line = std::make_shared<FormLine>();
    line->Initialize(true);
    line->SetEndPoint(VECTOR2(1.0f, 2.0f), 0);
    line->SetEndPoint(VECTOR2(4.0f, 6.0f), 1);
    line->SetLock(Form::LOCK_LENGTH, true);
    // The line from (1, 2) to (4, 6) is 5 long and the interval is 2.5 times 0.1875, or 0.46875.
    // Ten whole spaces fit, which gives the 11 dots in the saved record, the last at (3.8125,
    // 5.75).
    line->SetInterval(2.5f);

    auto arc = std::make_shared<FormArc>();
    arc->SetOption(true);
    arc->SetPoint(VECTOR2(2.0f, 0.0f), 2);
    arc->SetPoint(VECTOR2(2.0f, 0.0f), 1);
    arc->SetPoint(VECTOR2(0.0f, 0.0f), 0);
    arc->SetPoint(VECTOR2(1.0f, 1.0f), 3);
    arc->Initialize(true);
    // Five outline points make four straight pieces of about 1.53 on a radius of 2. Spacing
    // follows these pieces, so the three dots set below lie 3.06 apart, saved as 16.32782555 times
    // 0.1875, and not the 3.14 of the round arc.
    arc->SetSides(5);
    arc->SetLock(Form::LOCK_COUNT, true);
    arc->SetDotCount(3);
    arc->SetOption(false);

    auto circle = std::make_shared<FormCircle>();
    circle->SetPoint(VECTOR2(5.0f, 5.0f), FormCircle::POINT_CENTRE);
    circle->SetPoint(VECTOR2(7.0f, 5.0f), FormCircle::POINT_RADIUS);
    circle->Initialize(true);
    // Six sides on a radius of 2 are each 2 long, 12 in all. The four dots then lie 3 apart, an
    // interval of 16, and the second falls on the middle of a side at (5, 6.73).
    circle->SetSides(6);
    // With the interval unlocked, the count set next decides the spacing.
    circle->SetLock(Form::LOCK_INTERVAL, false);
    circle->SetDotCount(4);

    auto curve = std::make_shared<FormBezier>(2.0f);
    curve->AddPoint(VECTOR3(0.0f, 0.0f, 0.0f));
    curve->AddPoint(VECTOR3(3.0f, 1.0f, 0.0f));
    curve->Initialize();
    curve->SetLock(Form::LOCK_COUNT, true);
    // The count overrides the interval of 2 given at construction: the curve is 3.16 long, so two
    // spaces of 1.58 give the saved 8.432740211.
    curve->SetDotCount(3);

    auto block = std::make_shared<FormBlock>(3.0f);
    block->AddPoint(VECTOR3(0.0f, 0.0f, 0.0f));
    block->AddPoint(VECTOR3(1.0f, 0.0f, 0.0f));
    block->AddPoint(VECTOR3(1.0f, 1.0f, 0.0f));
    block->Initialize();
    // Two different values, so a record or a copy that swapped the intervals would not match.
    block->SetIntervals(4.0f, 5.0f);
    block->SetWeave(false);

    auto clone = std::make_shared<FormClone>();
    clone->AddPoint(VECTOR3(0.0f, 0.0f, 0.0f));
    clone->AddPoint(VECTOR3(0.5f, 0.5f, 0.0f));
    clone->Initialize();
    clone->SetCopies(2);
    // The offset of 4 is 0.75 in coordinates, so the second copy puts (0, 0) and (0.5, 0.5) at
    // (0.75, 0) and (1.25, 0.5), four dots in all.
    clone->SetOffset(0, 4);

    return {line, arc, circle, curve, block, clone};
}

std::string SaveForms(const std::vector<std::shared_ptr<Form>>& forms) {
    std::ostringstream out;
    {
        // The archive is destroyed before the text is taken, so whatever it writes on closing is
        // included; the expected text ends in a newline.
        cdz::files::TextOArchive ar(out);
        for (const auto& form : forms) {
            // The forms share one archive, which writes a class's information at its first use.
            // They must therefore be read back through one archive and in the same order.
            form->Save(ar);
        }
    }
    return out.str();
}

}  // namespace

// A drill holds its forms as a type code and the kind's record; the records stay as this code wrote
// them, a loaded form writes them again, and a copy made by CopyFrom writes the same.
TEST_F(FormsFixture, Form_EveryKindWritesTheSameBytesAsBeforeAndAgainAfterALoadAndACopy) {
    const std::vector<std::shared_ptr<Form>> forms = OneFormOfEachKind();
    const std::string saved = SaveForms(forms);
    // Each form starts with its type code, such as 501 for the line and 504 for the arc. Tiny
    // values like 6.711725065e-10 are what float rounding leaves where exact arithmetic would give
    // 0, so even reordering a calculation in a form can change this text.
    EXPECT_EQ(saved,
              "22 serialization::archive 18 501 0 0 2 0 0 1.000000000e+00 2.000000000e+00 4.000000000e+00 "
              "6.000000000e+00 2.500000000e+00 11 1 0 1 1 0 4 0 0 11 0 4 0 0 0  5 0 0 1.000000000e+00 "
              "2.000000000e+00 0.000000000e+00 4 0  5 1.281250000e+00 2.375000000e+00 0.000000000e+00 4 0  5 "
              "1.562500000e+00 2.750000000e+00 0.000000000e+00 4 0  5 1.843750000e+00 3.125000000e+00 "
              "0.000000000e+00 4 0  5 2.125000000e+00 3.500000000e+00 0.000000000e+00 4 0  5 2.406250000e+00 "
              "3.875000000e+00 0.000000000e+00 4 0  5 2.687500000e+00 4.250000000e+00 0.000000000e+00 4 0  5 "
              "2.968750000e+00 4.625000000e+00 0.000000000e+00 4 0  5 3.250000000e+00 5.000000000e+00 "
              "0.000000000e+00 4 0  5 3.531250000e+00 5.375000000e+00 0.000000000e+00 4 0  5 3.812500000e+00 "
              "5.750000000e+00 0.000000000e+00 501 1 0 1 0 0 0.00000000000000000e+00 0.000000000e+00 "
              "0.000000000e+00 6.711725065e-10 -7.500000000e-01 0 0 8 New Form 504 0 0 0 0 5 0 1 2.000000000e+00 "
              "0.000000000e+00 1 1.414213538e+00 1.414213538e+00 1 1.789793314e-09 2.000000000e+00 1 "
              "-1.414213538e+00 1.414213538e+00 1 -2.000000000e+00 3.579586627e-09 4 0.000000000e+00 "
              "0.000000000e+00 2.000000000e+00 0.000000000e+00 2.000000000e+00 0.000000000e+00 1.000000000e+00 "
              "1.000000000e+00 1.800000000e+02 1.632782555e+01 3 5 1 1 1 0 3 0 4 0  5 2.000000000e+00 "
              "0.000000000e+00 0.000000000e+00 4 0  5 2.384185791e-07 1.999999881e+00 0.000000000e+00 4 0  5 "
              "-1.999999881e+00 2.384185791e-07 0.000000000e+00 504 1 0 1 0.00000000000000000e+00 2.000000000e+00 "
              "0.000000000e+00 2.000000000e+00 -7.500000000e-01 8 New Form 502 0 0 6 0 1 7.000000000e+00 "
              "5.000000000e+00 1 6.000000000e+00 6.732050896e+00 1 4.000000000e+00 6.732050896e+00 1 "
              "3.000000000e+00 5.000000000e+00 1 4.000000000e+00 3.267949104e+00 1 6.000000000e+00 3.267949104e+00 "
              "2 5.000000000e+00 5.000000000e+00 7.000000000e+00 5.000000000e+00 1.600000000e+01 4 6 1 0 0 0 4 0 4 "
              "0  5 7.000000000e+00 5.000000000e+00 0.000000000e+00 4 0  5 5.000000000e+00 6.732050896e+00 "
              "0.000000000e+00 4 0  5 3.000000000e+00 5.000000000e+00 0.000000000e+00 4 0  5 5.000000000e+00 "
              "3.267949104e+00 0.000000000e+00 502 1 0 1 0.00000000000000000e+00 5.000000000e+00 5.000000000e+00 "
              "5.000000000e+00 4.250000000e+00 8 New Form 500 0 2 8.432740211e+00 3 1 1 12 0 0 1 3 1 0 0 0 0 1 0 0 "
              "0.000000000e+00 0.000000000e+00 0.000000000e+00 0.000000000e+00 1 2 0 0 2 0 0 0 0 1 1 "
              "3.000000000e+00 1.000000000e+00 0.000000000e+00 1.000000000e+00 1 3 0 4 0  5 0.000000000e+00 "
              "0.000000000e+00 0.000000000e+00 4 0  5 1.500000000e+00 5.000000000e-01 0.000000000e+00 4 0  5 "
              "3.000000000e+00 1.000000000e+00 0.000000000e+00 500 1 0 1 0.00000000000000000e+00 1.500000000e+00 "
              "5.000000000e-01 1.500000000e+00 -2.500000000e-01 8 New Form 503 0 3 4.000000000e+00 5.000000000e+00 "
              "0 1 0 0 1 4 2 12 1 5 1 1 0.000000000e+00 0.000000000e+00 0.000000000e+00 0.000000000e+00 1 2 2 0 0 "
              "1 1 1.000000000e+00 0.000000000e+00 0.000000000e+00 5.000000000e-01 1 2 2 0 0 1 1 1.000000000e+00 "
              "1.000000000e+00 0.000000000e+00 1.000000000e+00 1 2 0 0 1 0 4 0  5 0.000000000e+00 0.000000000e+00 "
              "0.000000000e+00 503 1 0 1 0.00000000000000000e+00 5.000000000e-01 5.000000000e-01 5.000000000e-01 "
              "-2.500000000e-01 8 New Form 505 0 1 12 1 3 1 1 0.000000000e+00 0.000000000e+00 0.000000000e+00 "
              "0.000000000e+00 1 2 2 0 0 1 1 5.000000000e-01 5.000000000e-01 0.000000000e+00 1.000000000e+00 1 "
              "2.500000000e-01 2.500000000e-01 2 2 4 0 0.000000000e+00 4 0 4 0  5 0.000000000e+00 0.000000000e+00 "
              "0.000000000e+00 4 0  5 5.000000000e-01 5.000000000e-01 0.000000000e+00 4 0  5 7.500000000e-01 "
              "0.000000000e+00 0.000000000e+00 4 0  5 1.250000000e+00 5.000000000e-01 0.000000000e+00 505 1 0 1 "
              "0.00000000000000000e+00 6.250000000e-01 2.500000000e-01 6.250000000e-01 -5.000000000e-01 8 New Form\n");

    std::vector<std::shared_ptr<Form>> loaded;
    {
        std::istringstream in(saved);
        cdz::files::CheckedTextIArchive ar(in);
        // The text does not say how many forms it holds, so the count comes from the list that was
        // saved.
        for (size_t i = 0; i < forms.size(); ++i) {
            loaded.push_back(Form::LoadThisForm(ar, 0));
        }
    }
    EXPECT_EQ(SaveForms(loaded), saved);

    // The kinds stand in the order of the forms they copy. The curve starts with an interval of 3
    // where its source was given 2, so its spacing has to come from CopyFrom.
    std::vector<std::shared_ptr<Form>> copies = {std::make_shared<FormLine>(),         std::make_shared<FormArc>(),
                                                 std::make_shared<FormCircle>(),       std::make_shared<FormBezier>(3.0f),
                                                 std::make_shared<FormBlock>(3.0f),    std::make_shared<FormClone>()};
    for (size_t i = 0; i < forms.size(); ++i) {
        copies[i]->CopyFrom(*forms[i]);
        // A copy made by the Form part holds its performers; everything else is the source's.
        copies[i]->SetReleasePerformers(forms[i]->IsReleasingPerformers());
    }
    EXPECT_EQ(SaveForms(copies), saved);
}
