#pragma once

#include <wx/string.h>

#include <ostream>
#include <string>

// A name kept once per process: every copy of it is a pointer to the one kept text,
// so copying or comparing names (event states are copied for every performer at
// every step) touches no characters and allocates nothing. Reads as the text itself.
// The kept texts are never released: a drill names a handful of uniforms, pictures
// and animations, and the same names come back with every drill opened.
template <class Text>
class InternedName {
public:
    InternedName() : _text(&prv_Empty()) {}
    InternedName(const Text& text) : _text(prv_Intern(text)) {}
    InternedName(const char* text) : _text(prv_Intern(Text(text))) {}
    InternedName& operator=(const Text& text) {
        _text = prv_Intern(text);
        return *this;
    }
    InternedName& operator=(const char* text) { return *this = Text(text); }

    const Text& Get() const { return *_text; }
    operator const Text&() const { return *_text; }
    bool empty() const { return _text->empty(); }

    // Equal texts are one kept text.
    friend bool operator==(const InternedName& a, const InternedName& b) { return a._text == b._text; }
    friend bool operator!=(const InternedName& a, const InternedName& b) { return a._text != b._text; }
    friend bool operator==(const InternedName& a, const Text& b) { return *a._text == b; }
    friend bool operator!=(const InternedName& a, const Text& b) { return *a._text != b; }
    friend bool operator==(const InternedName& a, const char* b) { return *a._text == b; }
    friend bool operator!=(const InternedName& a, const char* b) { return *a._text != b; }
    friend std::ostream& operator<<(std::ostream& out, const InternedName& name) { return out << *name._text; }

private:
    static const Text& prv_Empty();
    static const Text* prv_Intern(const Text& text);

    const Text* _text;
};

using InternedString = InternedName<std::string>;
using InternedWxString = InternedName<wxString>;

extern template class InternedName<std::string>;
extern template class InternedName<wxString>;
