/*
 * Checks a position on the field, both as a plain value and through text archives, and the copying
 * of a range between two points. One archive test goes through a base class pointer, which needs
 * the real class to be recorded; the other writes the object directly and looks at its raw fields.
 */
#include "foundation/FieldPosition.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/VectorRange.h"

#include <boost/serialization/unique_ptr.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

TEST(FieldPosition, BuiltFromXYLiesOnTheField) {
    FieldPosition position(1.5f, -2.0f);
    EXPECT_EQ(position.GetPosition(), VECTOR3(1.5f, -2.0f, 0.0f));
    position.SetPosition(VECTOR3(1, 2, 3));
    EXPECT_EQ(position.GetPosition(), VECTOR3(1, 2, 3));
    EXPECT_EQ(FieldPosition().GetPosition(), VECTOR3(0, 0, 0));
}

TEST(FieldPosition, ArchivesThroughAPositionPointer) {
    std::unique_ptr<Position> original = std::make_unique<FieldPosition>();
    // These values are exact in binary, so they can be compared for equality after the round trip.
    original->SetPosition(VECTOR3(1.25f, -3.5f, 0.75f));
    std::stringstream first;
    {
        cdz::files::TextOArchive out(first);
        const Position* pointer = original.get();
        out << pointer;
    }
    // The class name in the text lets the loader create the right class from a base pointer.
    EXPECT_NE(first.str().find("FieldPosition"), std::string::npos);

    Position* loaded = nullptr;
    {
        cdz::files::CheckedTextIArchive in(first);
        in >> loaded;
    }
    // Loading through a raw pointer allocates the object, so the test must take ownership of it.
    std::unique_ptr<Position> owner(loaded);
    ASSERT_NE(dynamic_cast<FieldPosition*>(loaded), nullptr);
    EXPECT_EQ(loaded->GetPosition(), original->GetPosition());

    std::stringstream second;
    {
        cdz::files::TextOArchive out(second);
        const Position* pointer = loaded;
        out << pointer;
    }
    EXPECT_EQ(first.str(), second.str());
}

TEST(FieldPosition, ObjectRecordIsThreeFloats) {
    FieldPosition original(4.0f, 5.0f);
    std::stringstream stream;
    {
        // Without the header the text starts at the class info; the reader below must pass the
        // same flag.
        cdz::files::TextOArchive out(stream, boost::archive::no_header);
        out << original;
    }
    // class info (tracking level, version) then x, y, z
    std::istringstream fields(stream.str());
    // The starting values differ from the expected ones, so a field that is not reached fails its
    // check.
    int tracking = -1;
    int version = -1;
    float x = 0, y = 0, z = 1;
    fields >> tracking >> version >> x >> y >> z;
    EXPECT_EQ(version, 0);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);

    FieldPosition loaded;
    {
        std::istringstream in(stream.str());
        cdz::files::CheckedTextIArchive archive(in, boost::archive::no_header);
        archive >> loaded;
    }
    EXPECT_EQ(loaded.GetPosition(), original.GetPosition());
}

TEST(VectorRange, HoldsAndCopiesBothEnds) {
    VectorRange range(VECTOR3(1, 2, 3), VECTOR3(4, 5, 6));
    VectorRange copy;
    copy = range;
    // Changing the source after the assignment shows that the copy holds its own ends.
    range.SetStart(VECTOR3(0, 0, 0));
    EXPECT_EQ(copy.GetStart(), VECTOR3(1, 2, 3));
    EXPECT_EQ(copy.GetEnd(), VECTOR3(4, 5, 6));
    copy.SetEnd(VECTOR3(7, 8, 9));
    EXPECT_EQ(copy.GetEnd(), VECTOR3(7, 8, 9));
}
