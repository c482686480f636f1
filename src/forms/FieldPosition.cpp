/*
 * Registers FieldPosition for export with Boost.Serialization, using the archives included above.
 */
#include "forms/FieldPosition.h"
#include "files/CheckedTextIArchive.h"
#include "files/TextOArchive.h"

BOOST_CLASS_EXPORT_IMPLEMENT(FieldPosition)
