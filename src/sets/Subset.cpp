/*
 * Moves a subset between memory, the text archive and JSON, copies it, and draws its group marks.
 * Save and Load are a matched pair: the values are written one after another without names, so
 * both must go through them in the same order, and Load branches on the version for older layouts.
 * Group members are archived by name and looked up again in the performer list, so the performers
 * must be in that list before a subset is loaded. Forms and arrows are held by shared pointers:
 * the copy constructor shares them with the source, while CopyFrom makes new ones.
 */
#include "sets/Subset.h"

#include "archive/ArchiveLimits.h"
#include "archive/LoadPointer.h"

#include "forms/Form.h"
#include "forms/FormPod.h"
#include "foundation/Painter.h"
#include "motion/Bezier.h"
#include "foundation/wxStringBoostSerialization.h"
#include "performers/Group.h"
#include "performers/GroupData.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/WidgetExpand.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <wx/log.h>

#include <functional>
#include <memory>
#include <sstream>

// One element of the arrow list in the archive's shared-pointer form: the pointer's
// record (version 1, untracked) holding the curve's own pointer. Written by hand
// because the library refuses shared pointers of untracked classes, which curves are.
class SubsetArrowRecord {
public:
    // The archive library builds the elements of a vector before it fills them, so a record must
    // be constructible without a curve.
    SubsetArrowRecord() = default;
    explicit SubsetArrowRecord(std::shared_ptr<Bezier> curve) : arrow(std::move(curve)) {}
    std::shared_ptr<Bezier> arrow;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const Bezier* curve = arrow.get();
        ar << curve;
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        // The record becomes the owner of the curve that LoadPointer hands back; prv_LoadArrows
        // later moves that ownership into the arrow list.
        arrow.reset(cdz::files::LoadPointer<Bezier>(ar));
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

BOOST_CLASS_VERSION(SubsetArrowRecord, 1)
BOOST_CLASS_TRACKING(SubsetArrowRecord, boost::serialization::track_never)

namespace {
// A performer group gives the names stored in its own items. For other groups the member objects
// are asked, and a missing object is left out, so the result can be shorter than GetCount(): three
// members with one missing give two names.
std::vector<std::string> SubsetMemberNames(const Group& group) {
    std::vector<std::string> names;
    if (const auto* performers = dynamic_cast<const PerformerGroup*>(&group)) {
        for (const GroupItem& item : *performers) names.push_back(item.name);
        return names;
    }
    for (int i = 0; i < group.GetCount(); ++i) {
        if (auto member = group.GetObjectAt(i))
            names.push_back(member->GetName());
    }
    return names;
}

// The subset's groups with their members' names: each group's settings as the
// old group record (asGroupData) or as a group's own. Each group is added to
// groups, then reinstate puts its members back in it.
void ReadSubsetGroups(cdz::files::CheckedTextIArchive& ar, Groups& groups, bool asGroupData, bool logEach,
                      const std::function<void(const std::vector<std::string>&, const std::string&)>& reinstate) {
    int groupCount = 0;
    ar >> groupCount;
    // The count comes from the file, so it is checked before it bounds the loop; the member count
    // below is treated the same way.
    cdz::files::CheckLimit(groupCount, 0, cdz::files::ArchiveLimits::kMostGroups, "groups in a subset");
    for (int i = 0; i < groupCount; ++i) {
        if (logEach) {
            wxLogStatus("Group %i of totalGroups %i", i, groupCount);
        }
        // Owned here until the whole record is read: a damaged file must not leak it.
        auto group = std::make_unique<PerformerGroup>("", true, false);
        if (asGroupData) {
            GroupData data;
            ar >> data;
            group->CopySettingsFrom(data);
        } else {
            // Read through the base class because Save writes the group through a Group pointer.
            // Reading it as a PerformerGroup would expect another record.
            ar >> static_cast<Group&>(*group);
        }
        int memberCount = 0;
        ar >> memberCount;
        cdz::files::CheckLimit(memberCount, 0, cdz::files::ArchiveLimits::kMostPerformers, "members of a group");
        std::vector<std::string> names;
        for (int m = 0; m < memberCount; ++m) {
            std::string name;
            ar >> name;
            names.push_back(name);
        }
        // The name is taken while the group is still owned here. After release() the group belongs
        // to groups, and reinstate finds it by this name alone.
        const std::string groupName = group->GetName();
        groups.AddGroup(group.release());
        // Members can be added only once the group is in the list, so this call must stay after
        // AddGroup.
        reinstate(names, groupName);
    }
}
}  // namespace

Subset::Subset() : _focus(this) {}

// Text boxes and groups are copied, but the form and arrow lists copy only the shared pointers:
// moving a form through one subset shows in the other too. Use CopyFrom for a subset that has to
// be edited on its own.
Subset::Subset(const Subset& other)
    : _isHalt(other._isHalt),
      _rehearsalMark(other._rehearsalMark),
      _rehearsalMarkOverride(other._rehearsalMarkOverride),
      _notes(other._notes),
      _textCtrls(other._textCtrls),
      _forms(other._forms),
      _arrows(other._arrows),
      _focus(this),
      _counts(other._counts),
      _auxPair(other._auxPair),
      _auxPoint(other._auxPoint),
      _pageViewLocked(other._pageViewLocked),
      _groups(other._groups.GetDefaultTracking()) {
    // The focus is first built with this subset as its owner and then assigned, rather than
    // copy-constructed from the other subset's focus.
    _focus = other._focus;
    for (const Group* group : other._groups.GetGroupList()) {
        _groups.AddGroup(new PerformerGroup(*group));
    }
}

Subset::~Subset() {
    wxLogStatus("Subset::~Subset");
    DeleteForms();
    DeleteArrowList();
}

// Replaces the lists with new boxes, curves, groups and forms, so later edits do not reach the
// source. The self check has to come first: the lists are cleared before they are refilled, and
// copying a subset onto itself would empty it.
void Subset::CopyFrom(const Subset& other) {
    if (&other == this) {
        return;
    }
    _textCtrls.clear();
    for (const DrillTextCtrlObj& box : other._textCtrls) {
        DrillTextCtrlObj copy(false);
        copy = box;
        // Assignment leaves the text out: without it the copy would lose the text with the page's control.
        copy.SetContent(box.GetText());
        _textCtrls.push_back(copy);
    }

    DeleteArrowList();
    for (const auto& arrow : other._arrows) {
        if (!arrow)
            continue;
        // A new curve is made and assigned to, since pushing the pointer itself would leave both
        // subsets editing one arrow.
        auto copy = std::make_shared<Bezier>(true);
        *copy = *arrow;
        _arrows.push_back(copy);
    }

    _focus = other._focus;
    _counts = other._counts;
    _isHalt = other._isHalt;
    _rehearsalMark = other._rehearsalMark;
    _notes = other._notes;
    _auxPair = other._auxPair;
    _auxPoint = other._auxPoint;
    _pageViewLocked = other._pageViewLocked;

    _groups.DeleteAllGroups(false);
    for (const Group* group : other._groups.GetGroupList()) {
        _groups.CopyGroup(group, group->GetName());
    }

    DeleteForms();
    for (const auto& form : other._forms) {
        if (!form)
            continue;
        std::shared_ptr<Form> clone = form->Clone();
        // The clone goes in without performers. RemoveEmptyForms would therefore drop it if it ran
        // before performers are put into the form.
        clone->RemoveAllPerformers(false);
        _forms.push_back(clone);
    }
}

// The pointer returned points into the vector. Adding or removing another box can move the
// elements, so keep the box's id and call GetTextCtrl again instead of holding the pointer.
DrillTextCtrlObj* Subset::AddTextCtrl(const DrillTextCtrlObj& box) {
    _textCtrls.push_back(box);
    return &_textCtrls.back();
}

bool Subset::RemoveTextCtrl(int id) {
    for (auto it = _textCtrls.begin(); it != _textCtrls.end(); ++it) {
        if (it->GetId() == id) {
            _textCtrls.erase(it);
            return true;
        }
    }
    return false;
}

DrillTextCtrlObj* Subset::GetTextCtrl(int id) {
    for (DrillTextCtrlObj& box : _textCtrls) {
        if (box.GetId() == id)
            return &box;
    }
    return nullptr;
}

// Names need not be unique; the first form in list order wins, and an empty pointer means no
// match.
std::shared_ptr<Form> Subset::GetFormByName(const std::string& name) const {
    for (const auto& form : _forms) {
        if (form && form->GetName() == name)
            return form;
    }
    return {};
}

void Subset::RemoveEmptyForms() {
    // Goes from the back so that an erase shifts only forms already looked at. With forms 1 and 2
    // of four empty, 3 is kept, 2 and 1 are erased, and 0 is still in its place; going forward
    // would skip the form after each erased one.
    for (int i = static_cast<int>(_forms.size()) - 1; i >= 0; --i) {
        if (!_forms[i] || _forms[i]->GetPerformerCount() == 0) {
            _forms.erase(_forms.begin() + i);
        }
    }
}

void Subset::CollectFormsInRect(const WidgetExpand& rect, FormPod& pod) const {
    for (const auto& form : _forms) {
        if (form && form->GetWidgetExpand().Intersects(rect)) {
            pod.AddForm(form);
        }
    }
}

// Keeps a form's number and rewrites the rest from the given set and subset: "Form 3 Set 1 Subset
// 0" with set 4 and subset 2 becomes "Form 3 Set 4 Subset 2". The number is the second word of the
// old name; without a number there it becomes 0, so several such forms end up with the same name.
void Subset::RenameForms(int set, int subset) {
    for (const auto& form : _forms) {
        if (!form)
            continue;
        std::istringstream words(form->GetName());
        std::string first;
        int number = 0;
        words >> first >> number;
        form->SetName("Form " + std::to_string(number) + " Set " + std::to_string(set) + " Subset " +
                      std::to_string(subset));
    }
}

// Drops this subset's hold on the forms. A form that a pod or a copied subset also holds lives on.
void Subset::DeleteForms() {
    wxLogStatus("Subset::DeleteForms");
    _forms.clear();
}

void Subset::DeleteArrowList() {
    wxLogStatus("Subset::DeleteArrowList");
    _arrows.clear();
}

// Turns archived names back into members of the group called groupName. A name the performer list
// doesn't know is logged and skipped, so one lost performer doesn't stop the load.
void Subset::ReinstateGroups(const std::vector<std::string>& memberNames, const std::string& groupName) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    for (const std::string& name : memberNames) {
        std::shared_ptr<Performer> performer = performers->GetPerformerByName(name);
        if (!performer) {
            wxLogError("Subset::ReinstateGroups performer doesn't exist!");
            continue;
        }
        _groups.AddToPerformerGroup(performer, groupName);
    }
}

// Writes the current layout whatever version is passed in. A change of order or type here needs a
// higher class version and a matching branch in Load.
void Subset::Save(cdz::files::TextOArchive& ar, unsigned int version) const {
    ar << _counts;
    ar << _isHalt;
    ar << _auxPair.first;
    ar << _auxPair.second;
    ar << _auxPoint;

    const std::string notes = cdz::archive::ToArchiveLineText(_notes);
    ar << notes;
    ar << _rehearsalMark;

    const int groupCount = _groups.GetGroupCount();
    ar << groupCount;
    for (const Group* group : _groups.GetGroupList()) {
        ar << *group;
        const std::vector<std::string> names = SubsetMemberNames(*group);
        // The count is that of the names collected, not of the group: Load reads exactly this many
        // strings, and a missing member must not shift what follows.
        const int memberCount = static_cast<int>(names.size());
        ar << memberCount;
        for (const std::string& name : names) ar << name;
    }

    SaveForms(ar, version);
    SaveTextCtrls(ar);
    prv_SaveArrows(ar);
    ar << _focus;

    // The flag goes first so that Load knows whether a text follows.
    const bool hasOverride = _rehearsalMarkOverride.has_value();
    ar << hasOverride;
    if (hasOverride) {
        ar << *_rehearsalMarkOverride;
    }
}

// Meant for a newly built subset: groups are added to those already present, and values an older
// record lacks keep what they had.
void Subset::Load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    wxLogStatus("Subset::Load");
    int counts = 0;
    ar >> counts;
    cdz::files::CheckLimit(counts, 0, cdz::files::ArchiveLimits::kMostCountsPerSubset, "counts in a subset");
    _counts = counts;
    ar >> _isHalt;
    ar >> _auxPair.first;
    ar >> _auxPair.second;
    // Before version 5 the point was two whole numbers: 12 and 7 in the file become (12.0, 7.0).
    if (version < 5) {
        int x = 0;
        int y = 0;
        ar >> x;
        ar >> y;
        _auxPoint = VECTOR2(static_cast<float>(x), static_cast<float>(y));
    } else {
        ar >> _auxPoint;
    }

    if (version >= 1) {
        std::string notes;
        ar >> notes;
        _notes = cdz::archive::FromArchiveLineText(notes);
        ar >> _rehearsalMark;
        wxLogStatus("RehearsalMark: %s", _rehearsalMark ? "true" : "false");
    }
    // Versions 0 and 1 end here, so reading on would take values that belong to the next record.
    if (version < 2) {
        return;
    }

    // Only version 2 holds the old group record; from version 3 on the settings are the group's
    // own.
    ReadSubsetGroups(ar, _groups, version == 2, true,
                     [this](const std::vector<std::string>& names, const std::string& groupName) {
                         ReinstateGroups(names, groupName);
                     });

    LoadForms(ar, version);
    LoadTextCtrls(ar);
    prv_LoadArrows(ar, version);
    ar >> _focus;
    // The focus read from the archive has to refer to the subset that now holds it.
    _focus.SetOwner(this);

    if (version >= 6) {
        bool hasOverride = false;
        ar >> hasOverride;
        if (hasOverride) {
            wxString text;
            ar >> text;
            _rehearsalMarkOverride = text;
        }
    }
}

void Subset::LoadLegacyGroups(cdz::files::CheckedTextIArchive& ar) {
    // From drill version 0.9 on nothing is read, and the archive stays where it was.
    if (DrillSetListSingleton::GetInstance()->drillVersion >= 0.9f) {
        return;
    }
    ReadSubsetGroups(ar, _groups, true, false,
                     [this](const std::vector<std::string>& names, const std::string& groupName) {
                         ReinstateGroups(names, groupName);
                     });
}

// The subset's forms are written as a form pod's record.
void Subset::LoadForms(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    DeleteForms();
    FormPod pod;
    pod.load(ar, version);
    for (int i = 0; i < pod.GetFormCount(); ++i) {
        // The list shares each form with the pod, so the forms outlive the pod when it goes at the
        // end of this function.
        _forms.push_back(pod.GetFormAt(i));
    }
}

void Subset::SaveForms(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    // The pod's layout, written form by form: a pod keeps one form per name and
    // would drop forms that share one (legacy forms renamed after their set do).
    int count = 0;
    for (const auto& form : _forms) {
        if (form)
            ++count;
    }
    // The count precedes the forms, so empty slots are left out of both: three slots with one
    // empty write 2 and then two forms.
    ar << count;
    for (const auto& form : _forms) {
        if (form)
            form->Save(ar);
    }
}

void Subset::LoadTextCtrls(cdz::files::CheckedTextIArchive& ar) {
    ar >> _textCtrls;
    for (DrillTextCtrlObj& box : _textCtrls) {
        // Ids from the file are replaced, so an id noted before the load no longer finds its box.
        box.AssignNewId();
    }
}

void Subset::SaveTextCtrls(cdz::files::TextOArchive& ar) const { ar << _textCtrls; }

void Subset::prv_SaveArrows(cdz::files::TextOArchive& ar) const {
    std::vector<SubsetArrowRecord> arrows;
    for (const auto& arrow : _arrows) {
        if (arrow)
            arrows.emplace_back(arrow);
    }
    ar << arrows;
}

void Subset::prv_LoadArrows(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    DeleteArrowList();
    if (version < 4) {
        // Older records hold plain pointers: take each curve over at once, also
        // when a later one breaks the record.
        std::vector<Bezier*> arrows;
        try {
            ar >> arrows;
        } catch (...) {
            // Built only for its destructor: it owns the curves read so far and deletes them as
            // the handler is left, before the error goes on to the caller.
            const std::vector<std::unique_ptr<Bezier>> release(arrows.begin(), arrows.end());
            throw;
        }
        for (Bezier* arrow : arrows) {
            if (arrow)
                _arrows.emplace_back(arrow);
        }
    } else {
        std::vector<SubsetArrowRecord> arrows;
        ar >> arrows;
        for (SubsetArrowRecord& record : arrows) {
            if (record.arrow)
                _arrows.push_back(std::move(record.arrow));
        }
    }
}

// Appends one object to subsets, with index as its id. Forms, arrows, groups and focus are not
// part of it.
void Subset::EmitJson(JsonValue& subsets, unsigned int index) const {
    JsonValue subset = JsonValue::object();
    subset["subsetId"] = index;
    subset["counts"] = _counts;
    subset["rehearsalMark"] = _rehearsalMark;
    if (_rehearsalMarkOverride) {
        subset["rehearsalMarkOverride"] = _rehearsalMarkOverride->utf8_string();
    }
    subset["notes"] = _notes.utf8_string();
    JsonValue boxes;
    for (const DrillTextCtrlObj& box : _textCtrls) {
        box.EmitJson(boxes);
    }
    subset["textCtrls"] = boxes;
    subsets.push_back(subset);
}

// Takes over notes, rehearsal mark and its override; counts and text boxes in the object are not
// read. A mark that is missing or not a boolean leaves the old one, and an override that is not a
// string is kept as its JSON text, so 12 becomes "12".
void Subset::ConvertJson(const JsonValue& subset) {
    const JsonValue notes = subset.contains("notes") ? subset["notes"] : JsonValue();
    _notes = wxString::FromUTF8(notes.is_string() ? notes.get<std::string>() : notes.dump());
    if (subset.contains("rehearsalMark") && subset["rehearsalMark"].is_boolean()) {
        _rehearsalMark = subset["rehearsalMark"].get<bool>();
    }
    if (subset.contains("rehearsalMarkOverride")) {
        const JsonValue& text = subset["rehearsalMarkOverride"];
        _rehearsalMarkOverride = wxString::FromUTF8(text.is_string() ? text.get<std::string>() : text.dump());
    }
}

void Subset::DrawGroupHighlights(int renderMode) const {
    // Marks only: nothing here is a pick target.
    if (renderMode != static_cast<int>(Painter::kRender)) {
        return;
    }
    Painter& painter = Painter::Get();
    for (const Group* group : _groups.GetGroupList()) {
        if (group == nullptr) {
            continue;
        }
        const VECTOR4 colour = group->GetColour();
        // A performer in two groups gets a triangle from each. Hidden performers are passed over
        // before the matrix is pushed, which keeps push and pop paired.
        for (int i = 0; i < group->GetCount(); ++i) {
            std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
            if (!performer || !performer->IsDisplayed()) {
                continue;
            }
            const VECTOR3 position = performer->GetPosition();
            // Each triangle starts from the same matrix. Without push and pop the moves would add
            // up: members at x 2 and 5 would be marked at 2 and 7.
            painter.PushMatrix();
            painter.Translate(position[0], position[1], position[2]);
            painter.Colour(colour[0], colour[1], colour[2], colour[3]);
            painter.DrawTriangleHighlight();
            painter.PopMatrix();
        }
    }
}
