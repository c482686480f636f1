/*
 * Pins down the arithmetic of the 2, 3 and 4 component vectors: angles, lengths, rotation,
 * conversion between sizes, equality, JSON and archives. Several expectations fix edge results
 * that other code could come to rely on, such as the angle and the normalised form of a zero
 * vector. Each test builds its own values, so they can run in any order.
 */
#include "foundation/Angles.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"

#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

struct AngleCase {
    float x, y, expected;
};
class AngleDegrees : public ::testing::TestWithParam<AngleCase> {};
TEST_P(AngleDegrees, MeasuredFromPositiveX) {
    auto c = GetParam();
    EXPECT_NEAR(GetAngleDegrees(VECTOR2(c.x, c.y)), c.expected, 1e-4);
}
// With x at 0, a y that is not above 0 gives -90, so the zero vector does too. A y of -0.0f with
// negative x must give 180, where a plain atan2 would give -180.
INSTANTIATE_TEST_SUITE_P(Quadrants, AngleDegrees,
                         ::testing::Values(AngleCase{1, 0, 0}, AngleCase{0, 1, 90}, AngleCase{0, 5, 90},
                                           AngleCase{0, -5, -90}, AngleCase{-1, 0, 180}, AngleCase{-1, -0.0f, 180},
                                           AngleCase{-1, -1, -135}, AngleCase{1, -1, -45}, AngleCase{0, 0, -90}),
                         [](const ::testing::TestParamInfo<AngleCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used rather than values like -1.
                             return "Case" + std::to_string(info.index);
                         });

TEST(Vector, LengthsAndNormalisationOfZeroVectors) {
    EXPECT_FLOAT_EQ(GetLength(VECTOR2(3, 4)), 5.0f);
    EXPECT_EQ(GetLength(VECTOR2(0, 0)), 0.0f);
    EXPECT_EQ(GetLengthSquared(VECTOR2(0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(GetLength(VECTOR3(2, 3, 6)), 7.0f);

    // Dividing by a length of 0 would give NaN; a zero vector becomes the unit vector along x
    // instead.
    VECTOR2 zero2;
    Normalize(zero2);
    EXPECT_EQ(zero2, VECTOR2(1, 0));
    VECTOR3 zero3;
    Normalize(zero3);
    EXPECT_EQ(zero3, VECTOR3(1, 0, 0));
    VECTOR2 v(3, 4);
    Normalize(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[1], 0.8f);
}

TEST(Vector, RotationTurnsCounterClockwiseWithoutSnapping) {
    const VECTOR2 quarter = RotateDegrees(VECTOR2(1, 0), 90);
    EXPECT_NE(quarter[0], 0.0f);
    EXPECT_NEAR(quarter[0], 0.0f, 1e-8);
    EXPECT_FLOAT_EQ(quarter[1], 1.0f);
    const VECTOR2 back = RotateDegrees(VECTOR2(1, 0), -90);
    EXPECT_NEAR(back[0], 0.0f, 1e-8);
    EXPECT_FLOAT_EQ(back[1], -1.0f);
    const VECTOR2 half = RotateDegrees(VECTOR2(1, 0), 180);
    EXPECT_FLOAT_EQ(half[0], -1.0f);
    EXPECT_NEAR(half[1], 0.0f, 1e-8);
    // The factor is cut after eleven decimals, so 180 degrees comes to 3.1415926518, about 1.8e-9
    // short of pi. That is why the turns above are compared within 1e-8 and not with exact zeros.
    EXPECT_DOUBLE_EQ(DegToRad(180), 180 * 0.01745329251);
}

TEST(Vector, MixedSizesDropOrZeroTheThirdComponent) {
    EXPECT_EQ(VECTOR3(1, 2, 3) + VECTOR2(1, 1), VECTOR3(2, 3, 0));
    EXPECT_EQ(VECTOR3(VECTOR2(4, 5)), VECTOR3(4, 5, 0));
    // The old z of 9 must not survive the assignment from a vector without z.
    VECTOR3 assigned(7, 8, 9);
    assigned = VECTOR2(1, 2);
    EXPECT_EQ(assigned, VECTOR3(1, 2, 0));
    EXPECT_EQ(VECTOR2(VECTOR3(1, 2, 3)), VECTOR2(1, 2));
    EXPECT_EQ(VECTOR3(2, 4, 6) / 2.0f, VECTOR3(1, 2, 3));
}

TEST(Vector, EqualityIsExact) {
    const float a = 1.0f;
    // The next float above 1 differs by about 1.2e-7, which a comparison with a tolerance would
    // accept as equal.
    const float b = std::nextafter(a, 2.0f);
    EXPECT_FALSE(VECTOR2(a, 0) == VECTOR2(b, 0));
    EXPECT_FALSE(VECTOR4(0, 0, 0, a) == VECTOR4(0, 0, 0, b));
}

TEST(Vector, JsonArraysKeepZOnlyWhenAskedOrNonZero) {
    EXPECT_EQ(VECTOR2(1, 2).EmitJson().dump(), "[1.0,2.0]");
    EXPECT_EQ(VECTOR3(1, 2, 0).EmitJson(false).dump(), "[1.0,2.0]");
    EXPECT_EQ(VECTOR3(1, 2, 3).EmitJson(false).dump(), "[1.0,2.0,3.0]");
    EXPECT_EQ(VECTOR3(1, 2, 0).EmitJson(true).dump(), "[1.0,2.0,0.0]");
}

TEST(Vector, ArchiveRoundTripByValueAndByPointer) {
    std::stringstream stream;
    const VECTOR2 v2(1.5f, -2.25f);
    const VECTOR3 v3(0.1f, 0.2f, 0.3f);
    const VECTOR4 v4(0.2f, 0.2f, 0.2f, 1.0f);
    std::vector<VECTOR3*> pointers{new VECTOR3(1, 2, 3), new VECTOR3(4, 5, 6)};
    {
        // The inner block destroys the writer before reading starts, so whatever it puts out on
        // closing is in the stream.
        cdz::files::TextOArchive out(stream);
        out << v2 << v3 << v4 << pointers;
    }
    VECTOR2 r2;
    VECTOR3 r3;
    VECTOR4 r4;
    std::vector<VECTOR3*> readPointers;
    {
        cdz::files::CheckedTextIArchive in(stream);
        in >> r2 >> r3 >> r4 >> readPointers;
    }
    EXPECT_EQ(r2, v2);
    EXPECT_EQ(r3, v3);
    EXPECT_EQ(r4, v4);
    ASSERT_EQ(readPointers.size(), 2u);
    EXPECT_EQ(*readPointers[1], VECTOR3(4, 5, 6));
    // Reading through pointers creates new objects, so the written and the read ones are freed
    // separately.
    for (auto* p : pointers) delete p;
    for (auto* p : readPointers) delete p;
}
