/*
 * Checks that PointerListRecord writes lists of owning pointers to a derived class exactly as a
 * vector of base pointers is written, and that reading such a list keeps just the objects of the
 * owned class. Each text holds two lists, so classes are also met after their first introduction.
 * The shapes keep a shared count of live instances, which the read test compares after whole and
 * truncated reads to find leaks or double frees.
 */
#include "archive/PointerListRecord.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace list_record_shapes {

// Shapes count themselves, so that a read that frees too little shows.
struct Shape {
    Shape() { ++live; }
    // A copy must count too, since its destructor lowers the count; an implicit copy constructor
    // would let the count drift below the truth.
    Shape(const Shape& other) : size(other.size) { ++live; }
    virtual ~Shape() { --live; }
    virtual int Corners() const = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& size;
    }
    int size = 0;
    static inline int live = 0;
};

struct Square : Shape {
    explicit Square(int side = 0) { size = side; }
    int Corners() const override { return 4; }
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& boost::serialization::base_object<Shape>(*this);
    }
};

struct Circle : Shape {
    int Corners() const override { return 0; }
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& boost::serialization::base_object<Shape>(*this);
        ar& radius;
    }
    int radius = 3;
};

}  // namespace list_record_shapes

// With tracking on, Boost would write a pointer met again as a reference to the earlier object.
// Here the second list repeats the first one's pointers, so each must be written in full, and
// reading gives separate objects that separate unique_ptrs can own.
BOOST_CLASS_TRACKING(list_record_shapes::Shape, boost::serialization::track_never)
BOOST_CLASS_TRACKING(list_record_shapes::Square, boost::serialization::track_never)
BOOST_CLASS_TRACKING(list_record_shapes::Circle, boost::serialization::track_never)
BOOST_CLASS_EXPORT_GUID(list_record_shapes::Square, "ListRecordSquare")
BOOST_CLASS_EXPORT_GUID(list_record_shapes::Circle, "ListRecordCircle")

namespace list_record_shapes {

// Two lists in one archive: the second meets classes the first introduced.
template <class List>
std::string WrittenTwice(const List& first, const List& second) {
    std::ostringstream out;
    {
        // The inner scope ends the archive before the string is taken, so anything written on its
        // destruction is included.
        cdz::files::TextOArchive archive(out);
        archive << first << second;
    }
    return out.str();
}

TEST(PointerListRecord, ListsOfDerivedOwnersWriteTheBytesOfVectorsOfBasePointers) {
    std::vector<std::unique_ptr<Square>> owned;
    std::vector<std::shared_ptr<Square>> shared;
    std::vector<Shape*> plain;
    for (int side : {1, 2, 5}) {
        owned.push_back(std::make_unique<Square>(side));
        shared.push_back(std::make_shared<Square>(side));
        // Borrowed from owned, which must outlive every use of plain.
        plain.push_back(owned.back().get());
    }
    const std::string expected = WrittenTwice(plain, plain);
    using Record = cdz::files::PointerListRecord<Shape, Square>;
    EXPECT_EQ(WrittenTwice(Record(owned), Record(owned)), expected);
    EXPECT_EQ(WrittenTwice(Record(shared), Record(shared)), expected);
}

// A list of squares in a file that also holds a circle and an empty place keeps
// the squares alone; a read cut anywhere frees every shape it made, once.
TEST(PointerListRecord, AReadKeepsTheOwnedClassAloneAndACutReadFreesEverything) {
    std::vector<std::unique_ptr<Shape>> shapes;
    shapes.push_back(std::make_unique<Square>(1));
    shapes.push_back(std::make_unique<Circle>());
    shapes.push_back(nullptr);
    shapes.push_back(std::make_unique<Square>(7));
    std::vector<Shape*> plain;
    for (const auto& shape : shapes) plain.push_back(shape.get());
    const std::string text = WrittenTwice(plain, plain);
    // Leaves the pointers in plain dangling, so the text has to be made first; the count then
    // starts the reads from zero.
    shapes.clear();
    ASSERT_EQ(Shape::live, 0);

    auto read = [](const std::string& archived, std::vector<std::unique_ptr<Square>>& first,
                   std::vector<std::unique_ptr<Square>>& second) {
        std::istringstream in(archived);
        cdz::files::CheckedTextIArchive archive(in);
        cdz::files::PointerListRecord<Shape, Square> firstRecord(first);
        cdz::files::PointerListRecord<Shape, Square> secondRecord(second);
        archive >> firstRecord >> secondRecord;
    };
    {
        std::vector<std::unique_ptr<Square>> first;
        std::vector<std::unique_ptr<Square>> second;
        read(text, first, second);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(second[0]->size, 1);
        EXPECT_EQ(second[1]->size, 7);
        // Two squares in each of two lists make 4; circles kept alive would raise it to 6.
        EXPECT_EQ(Shape::live, 4);
    }
    int cuts = 0;
    // Cuts fall just after a space, so no number is halved into a shorter one that still parses:
    // "ab cd ef" gives "ab " and "ab cd ". A space at the very end is skipped, as cutting there
    // would leave the text whole.
    for (size_t at = text.find(' '); at != std::string::npos && at + 1 < text.size(); at = text.find(' ', at + 1)) {
        {
            std::vector<std::unique_ptr<Square>> first;
            std::vector<std::unique_ptr<Square>> second;
            EXPECT_ANY_THROW(read(text.substr(0, at + 1), first, second)) << at;
        }
        // Both vectors are gone by now, so a positive count is a leak and a negative one a double
        // free.
        EXPECT_EQ(Shape::live, 0) << at;
        ++cuts;
    }
    // Keeps the loop from passing on a text with hardly any places to cut.
    EXPECT_GT(cuts, 20);
}

}  // namespace list_record_shapes
