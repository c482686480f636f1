#include "sets/PerformerFocus.h"

#include "foundation/wxStringBoostSerialization.h"
#include "sets/Subset.h"

#include <boost/serialization/string.hpp>

#include <algorithm>
#include <string>

PerformerFocus& PerformerFocus::operator=(const PerformerFocus& other) {
    _focusNames[0] = other._focusNames[0];
    _focusNames[1] = other._focusNames[1];
    return *this;
}

void PerformerFocus::SetFocus(int id, const wxString& name) {
    if (id == ID_PRIMARY) {
        _focusNames[0] = name;
    } else if (id == ID_SECONDARY) {
        _focusNames[1] = name;
    }
}

void PerformerFocus::SetPlacement(int a, int b) {
    _placement[0] = a + 4;
    _placement[1] = b - 14;
    _placement[2] = std::max(b - a - 18, 5);
}

void PerformerFocus::Save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    const std::string primary = cdz::archive::ToArchiveText(_focusNames[0]);
    const std::string secondary = cdz::archive::ToArchiveText(_focusNames[1]);
    ar << primary;
    ar << secondary;
}

void PerformerFocus::Load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    std::string primary;
    std::string secondary;
    ar >> primary;
    ar >> secondary;
    cdz::archive::CheckArchiveText(primary);
    cdz::archive::CheckArchiveText(secondary);
    _focusNames[0] = cdz::archive::FromArchiveText(primary);
    _focusNames[1] = cdz::archive::FromArchiveText(secondary);
    if (version == 0) {
        // The old record also held the back reference. Those files track subsets,
        // so it arrives as the subset being read, which lives on: keep it, never free it.
        // The owning subset sets the back reference again after loading.
        Subset* stored = nullptr;
        ar.AllowBackReference();
        ar >> stored;
        _owner = stored;
    }
}
