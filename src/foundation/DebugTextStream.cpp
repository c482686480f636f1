/*
 * Hands every caller the same static string, so a new fetch wipes text written through an earlier
 * reference.
 */
#include "foundation/DebugTextStream.h"

wxString& GetDebugTextStream() {
    static wxString stream;
    stream.clear();
    return stream;
}

void PrintVector2(const wxString&, const VECTOR2&) {}
void PrintVector3(const wxString&, const VECTOR3&) {}
void PrintVector4(const wxString&, const VECTOR4&) {}
