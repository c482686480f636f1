/*
 * Holds the two focus names of a subset, three layout numbers and a plain pointer back to the
 * subset. The names are what gets copied and saved; placement and owner belong to the one object
 * and are set anew by whoever holds it. Load still reads an owner from records of version 0.
 */
#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

class Subset;

// The primary and secondary focus of the performers in one subset: each the name
// of a performer group, or "None".
class PerformerFocus {
public:
    enum { ID_PRIMARY = 1208, ID_SECONDARY = 1209 };

    explicit PerformerFocus(Subset* owner = nullptr) : _owner(owner) {}
    // Runs through the assignment, which copies names only, so a copy starts without an owner and
    // with zero placement until SetOwner and SetPlacement are called.
    PerformerFocus(const PerformerFocus& other) : _owner(nullptr) { *this = other; }
    // Copies the two names only.
    PerformerFocus& operator=(const PerformerFocus& other);

    void SetFocus(int id, const wxString& name);
    const wxString& GetFocusName(int index) const { return _focusNames[index == 0 ? 0 : 1]; }
    void SetPlacement(int a, int b);
    // The index is not checked and must be 0 to 2. For SetPlacement(0, 100) the three values are
    // 4, 86 and 82; the last is the gap between the first two, kept at 5 or more.
    int GetPlacement(int i) const { return _placement[i]; }
    void SetOwner(Subset* owner) { _owner = owner; }
    Subset* GetOwner() const { return _owner; }

    void Save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void Load(cdz::files::CheckedTextIArchive& ar, unsigned int version);

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const {
        Save(ar, version);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        Load(ar, version);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    int _placement[3] = {0, 0, 0};
    Subset* _owner;
    wxString _focusNames[2] = {"None", "None"};
};

BOOST_CLASS_VERSION(PerformerFocus, 1)
BOOST_CLASS_TRACKING(PerformerFocus, boost::serialization::track_never)
