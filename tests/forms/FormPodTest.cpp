/*
 * Checks a pod of forms in two ways: through a text archive and back, and through its own
 * operations of adding, removing, copying, flipping, moving and turning. SavePod and LoadPod carry
 * a pod through a string, and some tests edit that string in between to get input that a pod would
 * not write itself. A shared filler builds one form of each of six kinds, and a shared comparison
 * holds each loaded form against its source. Performers live in the singleton list, outside the
 * pod, so several tests look there to see what an operation did to their records.
 */
#include "FormsTestSupport.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Extents.h"
#include "forms/FormArc.h"
#include "forms/FormBezier.h"
#include "forms/FormBlock.h"
#include "forms/FormCircle.h"
#include "forms/FormClone.h"
#include "forms/FormPod.h"
#include "performers/ObjectGroup.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {
std::string SavePod(const FormPod& pod) {
    std::ostringstream out;
    {
        // The inner scope ends the archive's life before the stream is read, so whatever it still
        // writes on closing is part of the returned text.
        cdz::files::TextOArchive oa(out);
        oa << pod;
    }
    return out.str();
}

// Nothing is caught here: an exception from the archive reaches the caller, which the test with
// the unknown type code relies on.
void LoadPod(const std::string& text, FormPod& pod) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ia(in);
    ia >> pod;
}

// The set and subset in the name match the (1, 0) that the tests pass when they ask a performer
// for its form name.
std::string FormText(int n) { return "Form " + std::to_string(n) + " Set 1 Subset 0"; }
}  // namespace

// The filler gives form n the name FormText(n) and adds the forms in that order, so an index into
// the pod also tells the kind: 1 is the arc, 3 the curve, 4 the block, 5 the clone.
class FormPodFixture : public FormsFixture {
protected:
    // One form of every kind, performers on some dots, non-default flags and widgets.
    void FillWithEveryKind(FormPod& pod) {
        auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4, FormText(0));
        Place(*line, {"1", "", "2"});
        // Both label flags are the opposite of what a new form has (true and false), so a flag
        // lost on the way through the archive shows up as a difference.
        line->SetLabelSide(false);
        line->SetAlternateLabelSides(true);
        line->GetRotateWidget().SetAngle(30.0);
        pod.AddForm(line);

        auto arc = std::make_shared<FormArc>();
        arc->SetName(FormText(1));
        arc->SetPoint(VECTOR2(1, 5), 1);
        arc->SetPoint(VECTOR2(-1, 5), 2);
        arc->SetPoint(VECTOR2(0, 4), 3);
        arc->Initialize(true);
        arc->MovePickedPoint(-1.0, 5.0, 3, {0, 0, 2});
        pod.AddForm(arc);

        auto circle = std::make_shared<FormCircle>();
        circle->SetName(FormText(2));
        circle->SetPoint(VECTOR2(6, 6), 0);
        circle->SetPoint(VECTOR2(7, 6), 1);
        circle->Initialize(true);
        circle->SetInterval(3.0f);
        Place(*circle, {"", "3"});
        pod.AddForm(circle);

        auto curve = std::make_shared<FormBezier>(3.0f);
        curve->SetName(FormText(3));
        curve->AddPoint(VECTOR3(0, 8, 0));
        curve->AddPoint(VECTOR3(2, 9, 0));
        curve->AddPoint(VECTOR3(4, 8, 0));
        curve->Initialize();
        curve->SetInterval(2.0f);
        pod.AddForm(curve);

        auto block = std::make_shared<FormBlock>(3.0f);
        block->SetName(FormText(4));
        // The fifth point repeats the first, which closes the 2 by 1 rectangle.
        for (const VECTOR3& p :
             {VECTOR3(10, 0, 0), VECTOR3(12, 0, 0), VECTOR3(12, 1, 0), VECTOR3(10, 1, 0), VECTOR3(10, 0, 0)}) {
            block->AddPoint(p);
        }
        block->Initialize();
        block->SetWeave(false);
        // Two different values, neither equal to the 3 given at construction: the round trip can
        // then tell a swapped or defaulted interval from a restored one.
        block->SetIntervals(4.0f, 5.0f);
        block->Flip(1, nullptr);
        pod.AddForm(block);

        auto clone = std::make_shared<FormClone>();
        clone->SetName(FormText(5));
        clone->AddPoint(VECTOR3(0, -3, 0));
        clone->AddPoint(VECTOR3(0.5f, -3, 0));
        clone->Initialize();
        clone->SetCopies(3);
        clone->SetOffset(1, 4);
        pod.AddForm(clone);
    }

    static void ExpectSameForm(Form& loaded, Form& source) {
        SCOPED_TRACE(source.GetName());
        EXPECT_EQ(loaded.GetType(), source.GetType());
        EXPECT_EQ(loaded.GetName(), source.GetName());
        EXPECT_EQ(DotNames(loaded), DotNames(source));
        // A failed ASSERT leaves only this helper, not the calling test. It must come before the
        // loop, which indexes the loaded dots by the source's count.
        ASSERT_EQ(loaded.GetDotList().size(), source.GetDotList().size());
        for (size_t i = 0; i < source.GetDotList().size(); ++i) {
            EXPECT_EQ(DotAt(loaded, i), DotAt(source, i)) << i;
            // A loaded dot has to point at the new form that holds it; the same position with
            // another parent would not do.
            EXPECT_EQ(loaded.GetDotList()[i]->GetForm().get(), &loaded);
        }
        EXPECT_EQ(loaded.GetDotCount(), source.GetDotCount());
        EXPECT_EQ(loaded.GetLabelSide(), source.GetLabelSide());
        EXPECT_EQ(loaded.GetAlternateLabelSides(), source.GetAlternateLabelSides());
        EXPECT_EQ(loaded.IsReleasingPerformers(), source.IsReleasingPerformers());
        EXPECT_EQ(loaded.GetRotateWidget().GetAngle(), source.GetRotateWidget().GetAngle());
        EXPECT_EQ(loaded.GetRotateWidget().GetCentre(), source.GetRotateWidget().GetCentre());
        EXPECT_EQ(loaded.GetRotateWidget().GetHandle(), source.GetRotateWidget().GetHandle());
    }
};

TEST_F(FormPodFixture, FormPod_RoundTripsEveryKindThroughItsTypeCode) {
    FormPod pod;
    FillWithEveryKind(pod);
    const std::string text = SavePod(pod);

    FormPod loaded;
    LoadPod(text, loaded);
    ASSERT_EQ(loaded.GetFormCount(), pod.GetFormCount());
    for (int i = 0; i < pod.GetFormCount(); ++i) {
        ExpectSameForm(*loaded.GetFormAt(i), *pod.GetFormAt(i));
    }
    // The pod hands out base pointers, so the casts prove that the type code produced the right
    // class. A wrong class gives a null pointer, and the ASSERT after each cast stops before it is
    // used.
    auto line = std::dynamic_pointer_cast<FormLine>(loaded.GetFormAt(0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetEndPoint(1), VECTOR2(3, 0));
    auto arc = std::dynamic_pointer_cast<FormArc>(loaded.GetFormAt(1));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->GetSweep(), std::dynamic_pointer_cast<FormArc>(pod.GetFormAt(1))->GetSweep());
    EXPECT_EQ(arc->GetOutline().size(), 45u);
    auto curve = std::dynamic_pointer_cast<FormBezier>(loaded.GetFormAt(3));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->GetBezier()->GetNodeCount(), 3);
    auto block = std::dynamic_pointer_cast<FormBlock>(loaded.GetFormAt(4));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetInterval(1), 5.0f);
    EXPECT_FALSE(block->IsWeave());
    auto clone = std::dynamic_pointer_cast<FormClone>(loaded.GetFormAt(5));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetCopies(), 3);
    EXPECT_EQ(clone->GetOffset(1), 4);
    // Two points in the source curve times three copies make six nodes.
    EXPECT_EQ(clone->GetResultBezier()->GetNodeCount(), 6);

    // A second save gives the same text.
    EXPECT_EQ(SavePod(loaded), text);
}

TEST_F(FormPodFixture, FormPod_ALoadedFormWithoutDotsGetsOneAtItsFirstPoint) {
    FormPod pod;
    auto line = std::make_shared<FormLine>();
    line->SetName(FormText(0));
    line->SetEndPoint(VECTOR2(4, 2), 0);
    pod.AddForm(line);
    // The line was never initialized and so has no dots. Without this check a dot found after
    // loading could simply have come from the archive.
    ASSERT_TRUE(line->GetDotList().empty());
    FormPod loaded;
    LoadPod(SavePod(pod), loaded);
    ASSERT_EQ(loaded.GetFormAt(0)->GetDotList().size(), 1u);
    EXPECT_EQ(DotAt(*loaded.GetFormAt(0), 0), VECTOR3(4, 2, 0));
}

TEST_F(FormPodFixture, FormPod_AnUnknownTypeCodeIsALoadErrorNotACrash) {
    FormPod pod;
    pod.AddForm(MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2));
    std::string text = SavePod(pod);
    // 501 is the type code of a line. The spaces around it keep the search from matching inside a
    // longer number, and the first match is the code read ahead of the form's own record, which
    // repeats it.
    const size_t at = text.find(" 501 ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 5, " 999 ");
    FormPod loaded;
    FormsLogCapture log;
    try {
        LoadPod(text, loaded);
        // Reached only if nothing was thrown; without it a load that accepts the code 999 would
        // pass unnoticed.
        ADD_FAILURE() << "the load went through";
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_NE(std::string(e.what()).find("999"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Contains("Form::LoadThisForm: THIS SHOULD NOT HAPPEN"));
    // The failed load leaves no half-read form in the pod.
    EXPECT_EQ(loaded.GetFormCount(), 0);
}

TEST_F(FormPodFixture, FormPod_ASecondFormOfTheSameNameIsRenamedWhenRead) {
    FormPod pod;
    pod.AddForm(MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2, FormText(1)));
    pod.AddForm(MakeLine(VECTOR2(0, 1), VECTOR2(1, 1), 3, FormText(2)));
    std::string text = SavePod(pod);
    // AddForm refuses a second form of the same name, so the duplicate is made in the text. The
    // last mention of form 2 becomes form 1, and as both names are equally long nothing else in
    // the text shifts.
    const size_t at = text.rfind(FormText(2));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, FormText(2).size(), FormText(1));

    FormPod loaded;
    LoadPod(text, loaded);
    ASSERT_EQ(loaded.GetFormCount(), 2);
    EXPECT_EQ(loaded.GetFormAt(0)->GetName(), FormText(1));
    EXPECT_EQ(loaded.GetFormAt(1)->GetName(), FormText(2));
    // Three dots show that this is the second line under a new name and not the two-dot first one
    // read twice.
    EXPECT_EQ(loaded.GetFormAt(1)->GetDotList().size(), 3u);
}

TEST_F(FormPodFixture, FormPod_HoldsFormsByDistinctNames) {
    FormPod pod;
    EXPECT_EQ(pod.GetFormCount(), 0);
    EXPECT_FALSE(pod.GetFormAt(0));
    auto first = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2);
    EXPECT_TRUE(pod.AddForm(first));
    // Neither line is given a name, so both carry the helper's default and the second is refused,
    // leaving the count at 1.
    EXPECT_FALSE(pod.AddForm(MakeLine(VECTOR2(0, 1), VECTOR2(1, 1), 2)));
    EXPECT_EQ(pod.GetFormCount(), 1);
    EXPECT_EQ(pod.GetFormAt(0), first);
    EXPECT_FALSE(pod.RemoveForm("Form 9 Set 1 Subset 0"));
    EXPECT_TRUE(pod.RemoveForm(first->GetName()));
    EXPECT_EQ(pod.GetFormCount(), 0);
}

TEST_F(FormPodFixture, FormPod_CopiesAreNewFormsAndClonesAreEmptyAndNormal) {
    FormPod pod;
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2, FormText(0));
    Place(*line, {"1", "2"});
    pod.AddForm(line);
    pod.AddForm(MakeLine(VECTOR2(0, 1), VECTOR2(1, 1), 2, FormText(1)));

    FormPod copy;
    copy.CopyFrom(pod);
    ASSERT_EQ(copy.GetFormCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(copy.GetFormAt(i), pod.GetFormAt(i));
        EXPECT_EQ(copy.GetFormAt(i)->GetName(), pod.GetFormAt(i)->GetName());
    }
    EXPECT_EQ(DotNames(*copy.GetFormAt(0)), (std::vector<std::string>{"1", "2"}));

    FormPod clones;
    // The call returns the pod it was made on. Unlike CopyFrom, it keeps the two dots of the first
    // line but leaves them without performers.
    EXPECT_EQ(&clones.CloneFormsFrom(pod), &clones);
    ASSERT_EQ(clones.GetFormCount(), 2);
    EXPECT_EQ(clones.GetFormAt(0)->GetDisplayMode(), 532);
    EXPECT_EQ(DotNames(*clones.GetFormAt(0)), (std::vector<std::string>{"", ""}));
    // Performer 1 still belongs to the original form after both the copy and the clone.
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("1")->GetFormName(1, 0), FormText(0));
}

TEST_F(FormPodFixture, FormPod_FlipsAboutTheCentreOfAllItsForms) {
    FormPod pod;
    auto left = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 2, FormText(0));
    auto right = MakeLine(VECTOR2(4, 0), VECTOR2(6, 0), 2, FormText(1));
    pod.AddForm(left);
    pod.AddForm(right);
    Extents box;
    pod.AddToExtents(box);
    EXPECT_EQ(box.GetCentre(), VECTOR3(3, 0, 0));
    // The common centre is x = 3, so 0 goes to 6 and 6 to 0. Had each line turned about its own
    // centre, the left one's first end would be at 2.
    pod.Flip(0);
    EXPECT_EQ(left->GetEndPoint(0), VECTOR2(6, 0));
    EXPECT_EQ(right->GetEndPoint(1), VECTOR2(0, 0));
}

TEST_F(FormPodFixture, FormPod_MovesItsFormsAndTheirPerformers) {
    FormPod pod;
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3, FormText(0));
    Place(*line, {"1"});
    pod.AddForm(line);
    pod.MoveAllBy(VECTOR3(1, 2, 0));
    EXPECT_EQ(line->GetEndPoint(0), VECTOR2(1, 2));
    EXPECT_EQ(line->GetEndPoint(1), VECTOR2(3, 2));
    // The performer stood on the first dot at (0, 0), so it has to travel with the form by the
    // same (1, 2).
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("1")->GetPosition(), VECTOR3(1, 2, 0));
}

TEST_F(FormPodFixture, FormPod_OnlyASingleFormHandsOutItsRotateWidget) {
    FormPod pod;
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 2, FormText(0));
    pod.AddForm(line);
    EXPECT_EQ(pod.GetFirstWidgetRotate(), &line->GetRotateWidget());
    pod.AddForm(MakeLine(VECTOR2(0, 1), VECTOR2(2, 1), 2, FormText(1)));
    FormsLogCapture log;
    EXPECT_EQ(pod.GetFirstWidgetRotate(), nullptr);
    EXPECT_TRUE(log.Contains("FormGroup size is not 1. FormGroup Size=2."));
}

TEST_F(FormPodFixture, FormPod_WritesOnlyItsForms) {
    FormPod pod;
    pod.AddForm(MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 2, FormText(0)));
    pod.GetGroup()->Add(AddPerformer("5"));
    // The group behind the pod takes performers as well as forms, and GetFormCount counts both.
    // That makes two here, of which only the line comes back from the archive.
    ASSERT_EQ(pod.GetFormCount(), 2);
    FormPod loaded;
    LoadPod(SavePod(pod), loaded);
    ASSERT_EQ(loaded.GetFormCount(), 1);
    EXPECT_EQ(loaded.GetFormAt(0)->GetName(), FormText(0));
}

TEST_F(FormPodFixture, FormPod_TurnsItsFormsAboutTheSourceCentre) {
    FormPod pod;
    auto line = MakeLine(VECTOR2(1, 0), VECTOR2(2, 0), 2, FormText(0));
    Place(*line, {"", "1"});
    pod.AddForm(line);
    WidgetRotate source;
    source.SetCentre(VECTOR2(0, 0));
    pod.RotateAll(source, VECTOR2(0, 0), 904, 90.0);
    // A quarter turn about (0, 0) takes (1, 0) to (0, 1) and (2, 0) to (0, 2), where the performer
    // on the second dot ends too. The comparisons allow a small error because the turn is computed
    // in floating point.
    EXPECT_NEAR(line->GetEndPoint(0)[0], 0.0f, 1e-5f);
    EXPECT_NEAR(line->GetEndPoint(0)[1], 1.0f, 1e-5f);
    EXPECT_NEAR(line->GetEndPoint(1)[1], 2.0f, 1e-5f);
    EXPECT_NEAR(line->GetRotateWidget().GetAngle(), 90.0, 1e-9);
    const VECTOR3 position = PerformerListSingleton::GetInstance()->GetPerformerByName("1")->GetPosition();
    EXPECT_NEAR(position[0], 0.0f, 1e-5f);
    EXPECT_NEAR(position[1], 2.0f, 1e-5f);
}

TEST_F(FormPodFixture, FormPod_AnOldFormRecordKeepsTheDefaultsItDoesNotHold) {
    FormPod pod;
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2, FormText(1));
    line->SetLabelSide(false);
    line->SetAlternateLabelSides(true);
    line->GetRotateWidget().SetAngle(45.0);
    pod.AddForm(line);
    std::string text = SavePod(pod);

    // Class version 1 of the form record: no label flags, release flag or rotate widget.
    const size_t typeCode = text.find(" 501 ");
    // The search starts at the type code, so the match belongs to this form's record; its 4 is the
    // class version that becomes 1.
    const size_t version = text.find(" 0 4 ", typeCode);
    ASSERT_NE(version, std::string::npos);
    text.replace(version, 5, " 0 1 ");
    const size_t formType = text.find(" 501 ", typeCode + 1);
    ASSERT_NE(formType, std::string::npos);
    size_t end = formType + 5;
    // Both ends of the cut are found by spaces: the start lies just past the second 501, and each
    // pass moves on to the space after one more token. The ten tokens after the type are the
    // fields that version 1 lacks, and the erase takes the last space too.
    for (int token = 0; token < 10; ++token) end = text.find(' ', end + 1);
    text.erase(formType + 5, end + 1 - (formType + 5));

    FormPod loaded;
    LoadPod(text, loaded);
    ASSERT_EQ(loaded.GetFormCount(), 1);
    std::shared_ptr<Form> form = loaded.GetFormAt(0);
    EXPECT_EQ(form->GetName(), FormText(1));
    // The source had false, true and 45 degrees, so these values can only be the defaults of a new
    // form.
    EXPECT_TRUE(form->GetLabelSide());
    EXPECT_FALSE(form->GetAlternateLabelSides());
    EXPECT_TRUE(form->IsReleasingPerformers());
    EXPECT_EQ(form->GetRotateWidget().GetAngle(), 0.0);
    // The dot position shows that the rest of the record is still read in step after the cut.
    EXPECT_EQ(DotAt(*form, 1), DotAt(*line, 1));
}
