/*
 * Declares the subset: plain settings with accessors, lists of text boxes, forms and arrows, a
 * focus and groups, and the ways to archive them or turn them into JSON. The Boost hooks save and
 * load pass straight on to Save and Load, which hold the actual layout. Several getters return the
 * lists themselves, so callers change the subset directly, without any check or notice. Form and
 * arrow lists may hold empty pointers, which the methods here test for.
 */
#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"
#include "performers/Groups.h"
#include "sets/DrillTextCtrlObj.h"
#include "sets/PerformerFocus.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Names are enough here because the lists hold these types by shared pointer; code that looks
// inside them includes their headers.
class Bezier;
class Form;
class FormPod;
class WidgetExpand;

// One picture inside a set: a stretch of counts with its forms, notes, text boxes,
// arrows, focus and groups.
class Subset {
public:
    Subset();
    Subset(const Subset& other);
    // Assignment is ruled out because it would share forms and arrows silently; CopyFrom makes
    // separate ones.
    Subset& operator=(const Subset&) = delete;
    ~Subset();

    void CopyFrom(const Subset& other);

    bool IsHalt() const { return _isHalt; }
    void SetHalt(bool isHalt) { _isHalt = isHalt; }
    int GetCounts() const { return _counts; }
    void SetCounts(int counts) { _counts = counts; }
    bool HasRehearsalMark() const { return _rehearsalMark; }
    void SetRehearsalMark(bool mark) { _rehearsalMark = mark; }
    const std::optional<wxString>& GetRehearsalMarkOverride() const { return _rehearsalMarkOverride; }
    // Independent of the mark flag: setting a text does not turn the mark on, and no value differs
    // from an empty text in the archive.
    void SetRehearsalMarkOverride(std::optional<wxString> text) { _rehearsalMarkOverride = std::move(text); }
    const wxString& GetNotes() const { return _notes; }
    void SetNotes(const wxString& notes) { _notes = notes; }
    std::pair<double, double> GetAuxPair() const { return _auxPair; }
    // Neither this nor SetAuxPoint looks at the page view lock; the caller must ask
    // IsPageViewLocked first.
    void SetAuxPair(std::pair<double, double> pair) { _auxPair = pair; }
    const VECTOR2& GetAuxPoint() const { return _auxPoint; }
    void SetAuxPoint(const VECTOR2& point) { _auxPoint = point; }
    // The print-layout page view (zoom pair, translation) may be changed with the mouse only while unlocked.
    bool IsPageViewLocked() const { return _pageViewLocked; }
    void SetPageViewLocked(bool locked) { _pageViewLocked = locked; }
    PerformerFocus& GetFocus() { return _focus; }
    const PerformerFocus& GetFocus() const { return _focus; }
    Groups& GetGroups() { return _groups; }
    const Groups& GetGroups() const { return _groups; }
    // A triangle in the group's colour under every shown member of each of the subset's groups.
    void DrawGroupHighlights(int renderMode) const;

    DrillTextCtrlObj* AddTextCtrl(const DrillTextCtrlObj& box);
    bool RemoveTextCtrl(int id);
    // Null when no box has the id. The pointer is good only until the box list changes.
    DrillTextCtrlObj* GetTextCtrl(int id);
    std::vector<DrillTextCtrlObj>& GetTextCtrlList() { return _textCtrls; }

    std::vector<std::shared_ptr<Form>>& GetForms() { return _forms; }
    const std::vector<std::shared_ptr<Form>>& GetForms() const { return _forms; }
    std::shared_ptr<Form> GetFormByName(const std::string& name) const;
    void RemoveEmptyForms();
    void CollectFormsInRect(const WidgetExpand& rect, FormPod& pod) const;
    void RenameForms(int set, int subset);
    void DeleteForms();
    std::vector<std::shared_ptr<Bezier>>& GetArrows() { return _arrows; }
    void DeleteArrowList();

    void ReinstateGroups(const std::vector<std::string>& memberNames, const std::string& groupName);

    void Save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void Load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    void LoadLegacyGroups(cdz::files::CheckedTextIArchive& ar);
    void LoadForms(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    void SaveForms(cdz::files::TextOArchive& ar, unsigned int version) const;
    void LoadTextCtrls(cdz::files::CheckedTextIArchive& ar);
    void SaveTextCtrls(cdz::files::TextOArchive& ar) const;

    void EmitJson(JsonValue& subsets, unsigned int index) const;
    void ConvertJson(const JsonValue& subset);

    // Boost passes the class version below when saving and the file's own version when loading.
    // Only archives that fit the parameter types of Save and Load will compile.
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
    void prv_LoadArrows(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    void prv_SaveArrows(cdz::files::TextOArchive& ar) const;
    void prv_CopyGroupsFrom(const Subset& other);

    bool _isHalt = false;
    bool _rehearsalMark = false;
    std::optional<wxString> _rehearsalMarkOverride;
    wxString _notes;
    std::vector<DrillTextCtrlObj> _textCtrls;
    std::vector<std::shared_ptr<Form>> _forms;
    std::vector<std::shared_ptr<Bezier>> _arrows;
    // Built with a pointer to this subset, so it has to be tied to the new owner whenever a subset
    // is copied or loaded.
    PerformerFocus _focus;
    // In a loaded subset this lies between 0 and kMostCountsPerSubset; SetCounts does not check
    // its value.
    int _counts = 8;
    std::pair<double, double> _auxPair{0.1, 0.1};
    VECTOR2 _auxPoint;
    // Not written to the archive, so a newly built subset is still locked after Load.
    bool _pageViewLocked = true;
    Groups _groups{true};
};

// The number Save's layout is filed under. Raise it with each change of that layout and keep the
// older branches in Load, or existing files become unreadable. With tracking off, a subset is
// written out in full each time it is saved.
BOOST_CLASS_VERSION(Subset, 6)
BOOST_CLASS_TRACKING(Subset, boost::serialization::track_never)
