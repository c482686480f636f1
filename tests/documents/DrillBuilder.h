/*
 * Fills the global set list and performer list with a drill that depends only on the two
 * arguments, so tests can save it, load it and compare bytes or positions. Sets come first,
 * because the performers' moves, the count events and the forms are all attached by set number.
 * Nothing is cleared beforehand: a call adds to whatever the two singletons hold, so a test that
 * wants this drill alone empties them first. At least one set is needed, since the forms go into
 * the first subset of set 1; zero performers is allowed.
 */
#pragma once

#include "forms/FormArc.h"
#include "forms/FormBezier.h"
#include "forms/FormBlock.h"
#include "forms/FormCircle.h"
#include "forms/FormClone.h"
#include "forms/FormLine.h"
#include "motion/Bezier.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <memory>
#include <string>

namespace cdz::test {

// A drill built through the model's own calls: `sets` sets of two subsets (8 and
// 8 counts), `performers` performers moving on every kind of move with every
// kind of count event, forms of every kind, a text box and a performer group.
inline void BuildDrill(int sets, int performers) {
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (int s = 0; s < sets; ++s) {
        dls->AddNewSet(16, -1, false, true);
        // Sets are numbered from 1, so the count after adding is also the number of the set just
        // appended.
        dls->SplitSubsetAt(dls->GetNumberOfSets(), 8);
    }
    dls->SetCurrentSetAndCount(1, 0);
    for (int p = 0; p < performers; ++p) {
        // Rows of twenty, one unit apart: performer 0 stands at (-10, -5), performer 19 at (9, -5)
        // and performer 23 at (-7, -4).
        const float x = static_cast<float>(p % 20) - 10.0f;
        const float y = static_cast<float>(p / 20) - 5.0f;
        auto performer =
            list->AddNewPerformer(x, y, p % 2 ? PerformerModels::kFemaleModelName : PerformerModels::kMaleModelName);
        for (int s = 1; s <= sets; ++s) {
            performer->AddSubset(s, 1, 8);
            // Performer and set together pick the move, so neighbours differ within a set and one
            // performer changes kind from set to set. Performer 0 rotates in set 1, has two legs
            // in set 2 and a curve in set 3; with a single set it takes three performers to get
            // all three kinds.
            switch ((p + s) % 3) {
                case 0: {
                    auto curve =
                        std::make_shared<Bezier>(2, std::vector<VECTOR3>{VECTOR3(x, y, 0), VECTOR3(x + 2, y + 1, 0)});
                    performer->SetPathForSubset(s, curve, 0);
                    break;
                }
                case 1: {
                    auto rotate = std::make_shared<MORotate>();
                    rotate->SetAngle(90.0f);
                    // The centre lies one unit from the start position, which gives the turn a
                    // radius of 1.
                    rotate->SetCentres(VECTOR3(x, y - 1, 0), VECTOR3(x, y - 1, 0));
                    rotate->SetBeginPosition(VECTOR3(x, y, 0));
                    performer->SetMoveForSubset(s, rotate, 0);
                    break;
                }
                default: {
                    auto multi = std::make_shared<MOMulti>();
                    auto first = std::make_shared<MOBezier>();
                    first->SetBeginPosition(VECTOR3(x, y, 0));
                    first->SetEndPosition(VECTOR3(x + 1, y, 0));
                    first->SetPercentOfSet(0.5f);
                    auto second = std::make_shared<MOBezier>();
                    // The second leg begins where the first ends, keeping the path unbroken:
                    // performer 0 goes from (-10, -5) by (-9, -5) to (-9, -4).
                    second->SetBeginPosition(VECTOR3(x + 1, y, 0));
                    second->SetEndPosition(VECTOR3(x + 1, y + 1, 0));
                    second->SetPercentOfSet(1.0f);
                    multi->AddMove(first);
                    multi->AddMove(second);
                    performer->SetMoveForSubset(s, multi, 0);
                    break;
                }
            }
        }
        performer->AddCountEvent(1, 2, new CEAngleLowerBody(45.0f));
        performer->AddCountEvent(1, 3, new CEAngleUpperBody(30.0f));
        performer->AddCountEvent(1, 4, new CEAnimation(0.0f, "March"));
        performer->AddCountEvent(1, 5, new CEEquipmentChange(3));
        performer->AddCountEvent(1, 6, new CEEquipmentTexture("Silk"));
        performer->AddCountEvent(1, 7, new CEInstrumentPose(CEInstrumentPose::POSE_ATTENTION));
        performer->AddCountEvent(1, 9, new CEMarchingTechnique());
        performer->AddCountEvent(1, 10, new CEUniformChange("Parade"));
    }
    // Both list entries are indexed directly, so a lone performer gets no group.
    if (performers > 1) {
        list->GetGroups().AddToPerformerGroup(list->GetPerformerList()[0], "Brass");
        list->GetGroups().AddToPerformerGroup(list->GetPerformerList()[1], "Brass");
    }
    Subset* subset = dls->GetDrillSetAt(1)->GetSubset(0);
    // The order matters to tests that take a form by index (circle at 2, bezier at 4) or find it
    // in the saved text by its number.
    std::shared_ptr<Form> forms[] = {std::make_shared<FormLine>(),       std::make_shared<FormArc>(),
                                     std::make_shared<FormCircle>(),     std::make_shared<FormBlock>(3.0f),
                                     std::make_shared<FormBezier>(3.0f), std::make_shared<FormClone>()};
    float offset = 0.0f;
    int number = 0;
    for (const auto& form : forms) {
        // Numbered as the editor numbers the forms it adds; the set's part follows below.
        form->SetName("Form " + std::to_string(number++));
        form->AddFirstDot(VECTOR3(offset, 2.0f, 0.0f));
        // A clone's copies are built as the editor builds them; a load rebuilds them too.
        if (auto clone = std::dynamic_pointer_cast<FormClone>(form)) clone->BuildCopies();
        subset->GetForms().push_back(form);
        offset += 3.0f;
    }
    DrillTextCtrlObj box(true);
    subset->AddTextCtrl(box);
    // Completes the names set above, for instance "Form 1" to "Form 1 Set 1 Subset 0", so it has
    // to run after the forms are in their subset.
    dls->AdjustDrillFormNamesFrom(1);
    dls->SetCurrentSetAndCount(1, 0);
}

}  // namespace cdz::test
