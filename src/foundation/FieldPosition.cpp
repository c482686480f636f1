/*
 * Registers FieldPosition with Boost serialization for the archive types included here.
 */
#include "foundation/FieldPosition.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(FieldPosition)
