#pragma once

#include <boost/archive/text_iarchive.hpp>

#include <istream>

namespace cdz::files {

// The text input archive every document is read with. It refuses, with an
// archive error, two things that no file of this program holds and that the
// archive library takes on trust, reading foreign memory:
// - a pointer record naming a negative class id (the library indexes its class
//   table with it unchecked);
// - a reference back to an object read before: each object of this program is
//   written whole wherever it is reached, and such a reference would make a
//   pointer alias an object that the reader owns elsewhere.
// Class ids beyond the table cannot be told here (collections of numbers join
// the table without a record of their own): the probe read guards those.
class CheckedTextIArchive : public boost::archive::text_iarchive {
public:
    explicit CheckedTextIArchive(std::istream& in);

private:
    void vload(boost::archive::class_id_type& id) override;
    void vload(boost::archive::object_id_type& id) override;

    // Tracked objects read so far: a new one takes the next id.
    unsigned int _objectsMet = 0;
};

}  // namespace cdz::files
