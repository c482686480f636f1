#include "forms/FieldSettingsArchive.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

// The drill archives read and write the field through these.
template void FieldSettings::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&, const unsigned int) const;
template void FieldSettings::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&,
                                                                   const unsigned int);
