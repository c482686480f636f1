
/*
 * Holds the program's text archive writer against boost's: the same objects go through both, and
 * the two texts must be equal. `Sample` carries numbers, strings, lists and pointers, and is also
 * read back through CheckedTextIArchive and compared bit for bit. The shapes are only written, to
 * exercise pointers to untracked classes, through a base and nested in one another. The last test
 * alters the class version inside a text written by boost and reads it with both readers.
 */
#include "FileText.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace text_archive_sample {

// Untracked, at a version of its own: all but its first record go without
// the class lookup, in and out.
struct Leaf {
    int number = 0;
    float value = 0;
    std::string name;
    // Not part of the record: each run of `serialize` stores the version it was given here, so a
    // test can see which version a reader passed on.
    unsigned int versionRead = 0;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        ar & number & value & name;
        versionRead = version;
    }
    bool operator==(const Leaf& other) const {
        // Compares the float by its bits, as 0.0f == -0.0f would hide a lost sign. `versionRead`
        // is left out, so leaves read at different versions can still be equal.
        return number == other.number && std::memcmp(&value, &other.value, sizeof value) == 0 && name == other.name;
    }
};

// Reached through pointers, so tracked: each record carries its object id.
struct Node {
    double weight = 0;
    std::vector<Leaf> leaves;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & weight & leaves;
    }
};

struct Sample {
    bool truth = false;
    char letter = 0;
    unsigned char byte = 0;
    short small = 0;
    unsigned short smallUnsigned = 0;
    int whole = 0;
    unsigned int wholeUnsigned = 0;
    long wide = 0;
    unsigned long wideUnsigned = 0;
    long long widest = 0;
    unsigned long long widestUnsigned = 0;
    std::string text;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::vector<Leaf> leaves;
    Leaf single;
    std::unique_ptr<Node> first;
    std::unique_ptr<Node> second;
    // Stays null in every sample, so that a null pointer is written and read too.
    std::unique_ptr<Node> none;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar << truth << letter << byte << small << smallUnsigned << whole << wholeUnsigned << wide << wideUnsigned
           << widest << widestUnsigned << text << floats << doubles << leaves << single;
        // The owners are written as plain pointers, in the order first, second, none. `load` must
        // take them in that same order, as the text holds no field names.
        const Node* pointers[] = {first.get(), second.get(), none.get()};
        for (const Node* pointer : pointers) {
            ar << pointer;
        }
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        ar >> truth >> letter >> byte >> small >> smallUnsigned >> whole >> wholeUnsigned >> wide >> wideUnsigned >>
            widest >> widestUnsigned >> text >> floats >> doubles >> leaves >> single;
        // The archive makes each Node with new and hands back a plain pointer, which its owner
        // takes over at once; a null pointer leaves the owner empty.
        for (std::unique_ptr<Node>* owner : {&first, &second, &none}) {
            Node* pointer = nullptr;
            ar >> pointer;
            owner->reset(pointer);
        }
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

}  // namespace text_archive_sample

// The tests rely on this 3: it is the version expected in `versionRead`, and part of the preamble
// that the last test searches for. The macro specialises a boost template, so it has to stand
// outside the namespace.
BOOST_CLASS_VERSION(text_archive_sample::Leaf, 3)

// Untracked classes written through pointers of their own class and of their
// base, one of them holding a pointer itself, next to a tracked class.
namespace text_archive_pointers {

struct Shape {
    // Makes the class polymorphic, which lets an archive find the real class behind a `const
    // Shape*`; it also lets the test delete squares and circles through their base.
    virtual ~Shape() = default;
    int id = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & id;
    }
};

struct Square : Shape {
    int side = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & boost::serialization::base_object<Shape>(*this) & side;
    }
};

struct Circle : Shape {
    float radius = 0;
    // Not owned. Writing it starts another pointer record in the middle of this one, possibly of a
    // class the archive has not met yet.
    const Shape* inner = nullptr;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar << boost::serialization::base_object<Shape>(*this) << radius << inner;
    }
    // Reads nothing; it is there because the split macro needs both directions to compile. A text
    // holding circles can be compared but not read back.
    template <class Archive>
    void load(Archive&, const unsigned int) {}
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// The loop runs over `shapes` and writes no counts, so circles or nodes beyond the number of
// shapes would be dropped. The test uses 8 shapes, 4 circles and 5 nodes.
struct Drawing {
    std::vector<const Shape*> shapes;
    std::vector<const Circle*> circles;
    std::vector<const text_archive_sample::Node*> nodes;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        // Interleaved, so that a class's first pointer comes after other classes' later ones.
        for (size_t i = 0; i < shapes.size(); ++i) {
            ar << shapes[i];
            if (i < circles.size()) {
                ar << circles[i];
            }
            if (i < nodes.size()) {
                ar << nodes[i];
            }
        }
    }
    template <class Archive>
    void load(Archive&, const unsigned int) {}
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

}  // namespace text_archive_pointers

// Without this, boost would track these classes because they are written through pointers, and
// give each object an id. Untracked, an object reached twice is written twice. The exported names
// identify the real class when the pointer is one to the base.
BOOST_CLASS_TRACKING(text_archive_pointers::Shape, boost::serialization::track_never)
BOOST_CLASS_TRACKING(text_archive_pointers::Square, boost::serialization::track_never)
BOOST_CLASS_TRACKING(text_archive_pointers::Circle, boost::serialization::track_never)
BOOST_CLASS_EXPORT_GUID(text_archive_pointers::Square, "TextArchiveSquare")
BOOST_CLASS_EXPORT_GUID(text_archive_pointers::Circle, "TextArchiveCircle")

namespace {

using text_archive_sample::Leaf;
using text_archive_sample::Node;
using text_archive_sample::Sample;

// Fills every field with values at the edge of its type or awkward to print, since a difference
// between the two writers is most likely there.
Sample MakeSample() {
    Sample sample;
    sample.truth = true;
    sample.letter = -5;
    sample.byte = 250;
    sample.small = -32768;
    sample.smallUnsigned = 65535;
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would be an
    // expression of a wider type.
    sample.whole = -2147483647 - 1;
    sample.wholeUnsigned = 4294967295u;
    sample.wide = -9000000000L;
    sample.wideUnsigned = 18446744073709551615ul;
    sample.widest = std::numeric_limits<long long>::min();
    sample.widestUnsigned = 12345678901234567890ull;
    // A string goes out as its length, here 20, and then its characters, so the spaces and the
    // line break must survive.
    sample.text = "two words\nand a line";
    // Both zeros, the smallest subnormal, the smallest normal and the largest float are here.
    // 16777217 is the first whole number a float cannot hold, and is stored as 16777216.
    sample.floats = {0.0f, -0.0f, 1.0f, 0.5f, -2.0f, 0.1f, 1e-45f, 1.17549435e-38f, 3.40282347e+38f, 16777216.0f,
                     16777217.0f, 123.456f};
    sample.doubles = {0.0, -0.0, 1.0, 0.1, 5e-324, 1.7976931348623157e308, 1e22, 1e23, 2.5e-5};
    // Short decimals, which the writer spells out without rounding.
    for (int i = -300; i <= 300; ++i) {
        // 601 values of i times 9 scales give 5409 floats; i = -300 with scale 0.25f gives -75.
        for (const float scale : {1.0f, 0.5f, 0.25f, 0.1f, 0.001f, 1e-9f, 1234.5f, 1e6f, 33554432.0f}) {
            sample.floats.push_back(static_cast<float>(i) * scale);
        }
    }
    for (const float value : {9999999999.0f, 1e10f, 4294967296.0f, 123456789.0f, 0.0001220703125f, 1e-10f, 3e-5f}) {
        sample.floats.push_back(value);
    }
    // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
        const auto bits = static_cast<uint32_t>(random());
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Random bits can form an infinity or a NaN. These floats are also read back, so such
        // values are left to the `odd` sample, which is only written.
        if (std::isfinite(value)) {
            sample.floats.push_back(value);
        }
        sample.doubles.push_back(std::uniform_real_distribution<double>(-200.0, 200.0)(random));
    }
    for (int i = 0; i < 4; ++i) {
        sample.leaves.push_back(Leaf{i, 0.25f * static_cast<float>(i), "leaf " + std::to_string(i)});
    }
    sample.single = Leaf{9, -1.5f, ""};
    sample.first = std::make_unique<Node>();
    sample.first->weight = 2.5;
    sample.first->leaves = {Leaf{1, 1.0f, "a"}, Leaf{2, 2.0f, "b"}};
    // Has no leaves, so an empty list is written behind a pointer as well.
    sample.second = std::make_unique<Node>();
    sample.second->weight = -0.125;
    return sample;
}

template <class Archive>
std::string Written(const Sample& sample, unsigned int flags = 0) {
    std::ostringstream out;
    {
        // The inner block ends the archive before the text is taken: boost's writer adds its
        // closing line break in its destructor, and a text taken earlier would lack it.
        Archive archive(out, flags);
        archive << sample;
    }
    return out.str();
}

void ExpectSameSample(const Sample& read, const Sample& written) {
    EXPECT_EQ(read.truth, written.truth);
    EXPECT_EQ(read.letter, written.letter);
    EXPECT_EQ(read.byte, written.byte);
    EXPECT_EQ(read.small, written.small);
    EXPECT_EQ(read.smallUnsigned, written.smallUnsigned);
    EXPECT_EQ(read.whole, written.whole);
    EXPECT_EQ(read.wholeUnsigned, written.wholeUnsigned);
    EXPECT_EQ(read.wide, written.wide);
    EXPECT_EQ(read.wideUnsigned, written.wideUnsigned);
    EXPECT_EQ(read.widest, written.widest);
    EXPECT_EQ(read.widestUnsigned, written.widestUnsigned);
    EXPECT_EQ(read.text, written.text);
    // The sizes are asserted before the bytes are compared, as memcmp runs over the length of
    // `read` and would pass the end of a shorter `written`.
    ASSERT_EQ(read.floats.size(), written.floats.size());
    EXPECT_EQ(std::memcmp(read.floats.data(), written.floats.data(), sizeof(float) * read.floats.size()), 0);
    ASSERT_EQ(read.doubles.size(), written.doubles.size());
    EXPECT_EQ(std::memcmp(read.doubles.data(), written.doubles.data(), sizeof(double) * read.doubles.size()), 0);
    EXPECT_EQ(read.leaves, written.leaves);
    EXPECT_EQ(read.single, written.single);
    // Guards the dereferences below. An ASSERT in a helper leaves only the helper; the calling
    // test carries on.
    ASSERT_TRUE(read.first && read.second);
    EXPECT_EQ(read.first->weight, written.first->weight);
    EXPECT_EQ(read.first->leaves, written.first->leaves);
    EXPECT_EQ(read.second->weight, written.second->weight);
    EXPECT_FALSE(read.none);
}

TEST(TextOArchive, WritesWhatTheLibrarysTextArchiveWritesAndReadsItBack) {
    const Sample sample = MakeSample();
    // Runs once with the archive header and once without. The reader gets the same flags as the
    // writer, or it would look for a header that is not there.
    for (const unsigned int flags : {0u, static_cast<unsigned int>(boost::archive::no_header)}) {
        const std::string text = Written<cdz::files::TextOArchive>(sample, flags);
        cdz::test::ExpectSameText(text, Written<boost::archive::text_oarchive>(sample, flags));
        std::istringstream in(text);
        Sample read;
        {
            cdz::files::CheckedTextIArchive archive(in, flags);
            archive >> read;
        }
        ExpectSameSample(read, sample);
        // Takes the first record of the class, a later one in the same list, one outside the list
        // and one behind a pointer: the version must reach them all.
        for (const Leaf* leaf : {&read.leaves[0], &read.leaves[3], &read.single, &read.first->leaves[1]}) {
            EXPECT_EQ(leaf->versionRead, 3u);
        }
    }
    // Values that no drill holds come out as the library writes them too.
    Sample odd;
    odd.floats = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    odd.doubles = {std::numeric_limits<double>::infinity(), std::nan("")};
    EXPECT_EQ(Written<cdz::files::TextOArchive>(odd), Written<boost::archive::text_oarchive>(odd));
}

// The writer's own way with pointers of untracked classes it has met (their
// class id, then the object) writes what the library writes.
TEST(TextOArchive, WritesPointersAsTheLibrarysTextArchiveDoes) {
    using namespace text_archive_pointers;
    // Owns every shape; the drawing and `inner` hold plain pointers. When the vector grows it
    // moves the unique_ptrs and not the shapes, so pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<Shape>> owned;
    auto square = [&](int id, int side) {
        auto shape = std::make_unique<Square>();
        shape->id = id;
        shape->side = side;
        owned.push_back(std::move(shape));
        return owned.back().get();
    };
    auto circle = [&](int id, float radius, const Shape* inner) {
        auto shape = std::make_unique<Circle>();
        shape->id = id;
        shape->radius = radius;
        shape->inner = inner;
        owned.push_back(std::move(shape));
        return static_cast<Circle*>(owned.back().get());
    };
    Node first;
    first.weight = 1.5;
    Node second;
    second.weight = -3;
    Drawing drawing;
    // The first shape's class and the class of the shape inside it are both new there.
    drawing.shapes = {circle(1, 0.5f, square(2, 3)), square(3, 4),  nullptr,
                      circle(4, 1.0f, nullptr),      square(5, 6),  circle(6, 2.0f, circle(7, 3.0f, square(8, 9))),
                      nullptr,                       square(10, 11)};
    // In the first round circle 20 follows circle 1, so its class has already been met through a
    // base pointer when it is first written through its own.
    drawing.circles = {circle(20, 0.25f, nullptr), nullptr, circle(21, 4.0f, square(22, 1)),
                       circle(23, 8.0f, circle(24, 16.0f, nullptr))};
    // Nodes are tracked, so the second &first and the second &second must come out as references
    // to objects already written, not as full records.
    drawing.nodes = {&first, &second, &first, nullptr, &second};
    std::ostringstream ours;
    {
        cdz::files::TextOArchive archive(ours);
        archive << drawing;
    }
    std::ostringstream library;
    {
        boost::archive::text_oarchive archive(library);
        archive << drawing;
    }
    cdz::test::ExpectSameText(ours.str(), library.str());
}

// Every record of a class is read at the version its first record gives, as
// the library reads an older file, not at the version the program writes.
TEST(TextOArchive, LaterRecordsOfAClassAreReadAtTheVersionOfItsFirst) {
    Sample sample;
    sample.leaves = {Leaf{1, 1.0f, "a"}, Leaf{2, 2.0f, "b"}, Leaf{3, 3.0f, "c"}};
    std::string text = Written<boost::archive::text_oarchive>(sample);
    // The leaves: their count and item version, the first leaf's preamble
    // (untracked, version 3), its number.
    const std::string preamble = " 3 3 0 3 1 ";
    const size_t at = text.find(preamble);
    ASSERT_NE(at, std::string::npos) << text;
    // Only the item version and the class version change, from 3 to 1. The count 3, the tracking 0
    // and the first leaf's number 1 stay, so the rest of the text still fits.
    text.replace(at, preamble.size(), " 3 1 0 1 1 ");
    // Boost's own reader is put through the same text, which shows that the expected result is the
    // library's behaviour and not only the checked reader's.
    for (const bool checked : {true, false}) {
        std::istringstream in(text);
        Sample read;
        if (checked) {
            cdz::files::CheckedTextIArchive archive(in);
            archive >> read;
        } else {
            boost::archive::text_iarchive archive(in);
            archive >> read;
        }
        ASSERT_EQ(read.leaves.size(), 3u);
        EXPECT_EQ(read.leaves, sample.leaves);
        for (const Leaf& leaf : read.leaves) {
            EXPECT_EQ(leaf.versionRead, 1u) << (checked ? "checked reader" : "library's reader");
        }
    }
}

}  // namespace
