#pragma once

#include "archive/LoadPointer.h"
#include "foundation/Extents.h"
#include "forms/FormLine.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>
#include <wx/log.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Performer;
class PerformerGroup;

// The staging area beside the field: every group of new performers waits on a
// line form of its own, one row per group beyond the field's far edge (in columns of
// a few rows), in set 1 and (at the same spot) in subset 0 of every later set.
class BullPen {
public:
    // Pen forms are numbered by row: "BullPen <row> Set 1 Subset 0".
    static std::string FormNameOfRow(int row);
    static bool IsPenFormName(const std::string& name);
    // Rows lie this far apart, the first this far beyond the field's edge.
    static constexpr float kRowSpacing = 0.75f;
    // Steps between the performers of a row.
    static constexpr float kInterval = 3.0f;
    // How far the pen's floor reaches beyond its rows.
    static constexpr float kFloorMargin = 0.3f;
    // How far the floor reaches beyond a label's edge.
    static constexpr float kLabelMargin = 0.05f;
    // Rows stack this high, then a new column of rows starts to the right: the pen keeps
    // inside the default view and short of the stands (16 units out from the centre line).
    static constexpr int kRowsPerColumn = 6;
    // Between the longest row of a column and the next column.
    static constexpr float kColumnGap = 1.0f;

    BullPen() = default;
    ~BullPen();
    BullPen(const BullPen&) = delete;
    BullPen& operator=(const BullPen&) = delete;
    BullPen(BullPen&&) = default;
    BullPen& operator=(BullPen&&) = default;

    // A new row for the group's performers; the pen is laid out again.
    void InsertGroup(PerformerGroup* group);
    void RemoveEmptyForms();
    // Places the rows beside the field and the pen performers in every set.
    void LayoutForms();
    void RenameForms();
    // After performers left for other forms: their dots here are freed, the emptied rows go
    // and the rest close up under new names.
    void Tidy();
    // The pen's performers are staged by their record of set 1, subset 0 alone. After an edit
    // that replaced or shifted the first set's records, each performer of a row is staged there
    // again (unless that set now puts it on a form of its own) and no later set keeps a row's name.
    void Restage();
    // The pen's floor under the performers still waiting in the current set and their labels;
    // empty while none waits there.
    Extents GetFloor() const;
    void Draw(unsigned int renderMode) const;
    // Takes a performer off the pen form of that name. Without such a form the
    // performer only forgets a group of that name. The caller tidies the pen.
    void RemovePerformerFromForm(const wxString& formName, const wxString& performerName);

    // The performers' names of every row in dot order: what an undo needs to give the rows back.
    std::vector<std::vector<std::string>> GetRowNames() const;
    // Every row's dots in order, each with the name of the performer on it or empty: RestoreRows
    // gives a row back with the dots its leavers left empty.
    std::vector<std::vector<std::string>> GetRowDots() const;
    // Each row's rotate handle. It was placed for the view of the moment its row was laid out,
    // so an undo gives it back as it was instead of placing it anew for today's view.
    std::vector<WidgetRotate> GetRowHandles() const;
    // Gives the rows as they stand their handles, in row order, without laying them out.
    void SetRowHandles(const std::vector<WidgetRotate>& handles);
    // Lays the pen out again as those rows, each with its handle where one is given; names of
    // performers that are gone are passed over, an empty name is an empty dot.
    void RestoreRows(const std::vector<std::vector<std::string>>& rows, const std::vector<WidgetRotate>& handles = {});

    const std::vector<std::shared_ptr<FormLine>>& GetForms() const { return _forms; }
    const Extents& GetExtents() const { return _extents; }

    // The pen's lines, each written as the pointer its shared owner holds (files
    // of the first version stored plain pointers: the bytes are the same).
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const boost::serialization::collection_size_type count(_forms.size());
        ar << count;
        const boost::serialization::item_version_type itemVersion(1);
        ar << itemVersion;
        for (const std::shared_ptr<FormLine>& form : _forms) {
            const FormLine* pointer = form.get();
            ar << pointer;
        }
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        wxLogStatus("BullPen::Load");
        if (version > 1) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                    "BullPen");
        }
        _forms.clear();
        wxLogStatus("BullPen::Load Forms Cleared");
        boost::serialization::collection_size_type count;
        ar >> count;
        boost::serialization::item_version_type itemVersion(0);
        ar >> itemVersion;
        for (std::size_t i = 0; i < count; ++i) {
            FormLine* pointer = cdz::files::LoadPointer<FormLine>(ar);
            if (pointer != nullptr) {
                _forms.push_back(std::shared_ptr<FormLine>(pointer));
            }
        }
        prv_AfterLoad();
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // Each performer of the rows with the later sets and subsets in which it waits on its spot.
    using Waiting = std::vector<std::pair<std::shared_ptr<Performer>, std::vector<std::pair<int, int>>>>;
    // Lays the rows out and carries each performer along in the sets it waits in.
    void prv_Layout(const Waiting& waiting);
    // Dots learn their form once a shared owner holds it; a form saved without
    // dots gets one. The stored names stay as read.
    void prv_AfterLoad();

    std::vector<std::shared_ptr<FormLine>> _forms;
    Extents _extents;
};

BOOST_CLASS_VERSION(BullPen, 1)
