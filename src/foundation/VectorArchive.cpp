// Vectors are also archived through pointers (heap vectors kept in vectors of
// pointers): register their pointer serializers with the text archives.
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

#include <boost/serialization/export.hpp>

BOOST_CLASS_EXPORT(VECTOR2)
BOOST_CLASS_EXPORT(VECTOR3)
