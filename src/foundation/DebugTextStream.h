#pragma once

#include <wx/string.h>

class VECTOR2;
class VECTOR3;
class VECTOR4;

// Developer traces: written, never read, emptied on every fetch.
wxString& GetDebugTextStream();
void PrintVector2(const wxString& label, const VECTOR2& v);
void PrintVector3(const wxString& label, const VECTOR3& v);
void PrintVector4(const wxString& label, const VECTOR4& v);
