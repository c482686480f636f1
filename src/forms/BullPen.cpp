#include "forms/BullPen.h"

#include "forms/Dot.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/Painter.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "performers/DrillSetQueries.h"

#include <algorithm>
#include <cmath>

// A pen replaced by one read from a file goes after the new drill's performers
// have arrived: its forms must not take their pen places from them.
BullPen::~BullPen() {
    for (const std::shared_ptr<FormLine>& form : _forms) {
        form->SetReleasePerformers(false);
    }
}

std::string BullPen::FormNameOfRow(int row) { return "BullPen " + std::to_string(row) + " Set 1 Subset 0"; }

bool BullPen::IsPenFormName(const std::string& name) { return name.rfind("BullPen ", 0) == 0; }

namespace {

// A row's line, one dot per performer of the group, named as the first row until laid out.
std::shared_ptr<FormLine> MakeRow(PerformerGroup* group) {
    auto form = std::make_shared<FormLine>();
    form->SetName(BullPen::FormNameOfRow(0));
    form->SetEndPoint(VECTOR2(0.0f, 0.0f), 0);
    form->SetEndPoint(VECTOR2(1.0f, 0.0f), 1);
    form->Initialize(true);
    form->SetNormalMode();
    form->SetInterval(2.0f);
    if (group != nullptr) {
        // One dot per performer: a small group must leave none of the line's dots free.
        form->SetDotCount(std::max(1, group->GetCount()));
        form->InsertGroup(*group);
    }
    return form;
}

}  // namespace

void BullPen::InsertGroup(PerformerGroup* group) {
    wxLogStatus("BullPen::InsertGroup");
    _forms.push_back(MakeRow(group));
    // New performers wait in every set: the layout then carries them along to their spot.
    if (group != nullptr) {
        const int sets = DrillSetQueries::Get().GetNumberOfSets();
        for (int j = 0; j < group->GetCount(); ++j) {
            if (std::shared_ptr<Performer> performer = group->GetPerformerAt(j)) {
                for (int set = 2; set <= sets && set <= performer->GetSetDataCount(); ++set) {
                    performer->CopyPosition(1, 0, set, 0);
                }
            }
        }
    }
    Tidy();
}

std::vector<std::vector<std::string>> BullPen::GetRowNames() const {
    std::vector<std::vector<std::string>> rows;
    for (const std::shared_ptr<FormLine>& form : _forms) {
        rows.emplace_back();
        for (const std::unique_ptr<Dot>& dot : form->GetDotList()) {
            const std::string name = dot->GetPerformerName();
            if (!name.empty()) {
                rows.back().push_back(name);
            }
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> BullPen::GetRowDots() const {
    std::vector<std::vector<std::string>> rows;
    for (const std::shared_ptr<FormLine>& form : _forms) {
        rows.emplace_back();
        for (const std::unique_ptr<Dot>& dot : form->GetDotList()) {
            rows.back().push_back(dot->GetPerformerName());
        }
    }
    return rows;
}

std::vector<WidgetRotate> BullPen::GetRowHandles() const {
    std::vector<WidgetRotate> handles;
    for (const std::shared_ptr<FormLine>& form : _forms) {
        handles.push_back(form->GetRotateWidget());
    }
    return handles;
}

void BullPen::SetRowHandles(const std::vector<WidgetRotate>& handles) {
    for (std::size_t i = 0; i < _forms.size() && i < handles.size(); ++i) {
        _forms[i]->GetRotateWidget() = handles[i];
    }
}

void BullPen::RestoreRows(const std::vector<std::vector<std::string>>& rows, const std::vector<WidgetRotate>& handles) {
    wxLogStatus("BullPen::RestoreRows rows=%i", static_cast<int>(rows.size()));
    // The old rows go without touching their performers: the new rows name them again.
    for (const std::shared_ptr<FormLine>& form : _forms) {
        form->SetReleasePerformers(false);
    }
    _forms.clear();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    std::vector<const WidgetRotate*> rowHandles;
    // Asked before the new rows take their performers onto their dots.
    Waiting waiting;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Untracked: a tracking group would strip its name from performers of a group so named.
        PerformerGroup group("section", false, false);
        for (const std::string& name : rows[i]) {
            if (std::shared_ptr<Performer> performer = list->GetPerformerByName(name)) {
                group.Add(performer);
                waiting.emplace_back(performer, performer->GetLaterPlacesOnFirstSpot());
            }
        }
        if (group.GetCount() == 0) {
            continue;
        }
        _forms.push_back(MakeRow(&group));
        rowHandles.push_back(i < handles.size() ? &handles[i] : nullptr);
        if (static_cast<int>(rows[i].size()) > group.GetCount()) {
            // A row keeps the dots its leavers left empty: each performer goes back to its own.
            FormLine& form = *_forms.back();
            form.SetDotCount(static_cast<int>(rows[i].size()));
            for (int k = static_cast<int>(rows[i].size()) - 1; k >= 0; --k) {
                const std::string& name = rows[i][k];
                if (!name.empty() && list->GetPerformerByName(name) && form.GetDotIndexOfPerformer(name) != k) {
                    form.RemovePerformerByName(name);
                    form.PlacePerformerAt(name, k);
                }
            }
        }
    }
    prv_Layout(waiting);
    RenameForms();
    for (std::size_t i = 0; i < _forms.size(); ++i) {
        if (rowHandles[i] != nullptr) {
            _forms[i]->GetRotateWidget() = *rowHandles[i];
        }
    }
}

void BullPen::Tidy() {
    for (const std::shared_ptr<FormLine>& form : _forms) {
        std::unique_ptr<PerformerGroup> performers(form->GetPerformerGroup());
        for (int j = 0; j < performers->GetCount(); ++j) {
            std::shared_ptr<Performer> performer = performers->GetPerformerAt(j);
            if (performer && !performer->IsOnForm(form->GetName())) {
                form->RemovePerformerByName(performer->GetName());
            }
        }
    }
    RemoveEmptyForms();
    LayoutForms();
    RenameForms();
}

void BullPen::Restage() {
    for (const std::shared_ptr<FormLine>& form : _forms) {
        std::unique_ptr<PerformerGroup> performers(form->GetPerformerGroup());
        for (int j = 0; j < performers->GetCount(); ++j) {
            const std::shared_ptr<Performer> performer = performers->GetPerformerAt(j);
            if (!performer || performer->GetSetDataCount() == 0) {
                continue;
            }
            for (int set = 2; set <= performer->GetSetDataCount(); ++set) {
                PerformerSetData* record = performer->GetSetData(set);
                if (IsPenFormName(record->GetFormName(0))) {
                    record->SetFormName(std::string(), 0);
                }
            }
            const std::string first = performer->GetSetData(1)->GetFormName(0);
            if (first.empty() || IsPenFormName(first)) {
                performer->SetFormW(form->GetName());
            }
        }
    }
    Tidy();
}

void BullPen::RemoveEmptyForms() {
    for (int i = static_cast<int>(_forms.size()) - 1; i >= 0; --i) {
        if (_forms[i]->GetPerformerCount() == 0) {
            _forms.erase(_forms.begin() + i);
        }
    }
}

void BullPen::LayoutForms() {
    // The sets in which each performer of a row still waits on its spot, asked before the rows
    // move it there: a set in which it stands on the field keeps the place the user gave it.
    Waiting waiting;
    for (const std::shared_ptr<FormLine>& form : _forms) {
        std::unique_ptr<PerformerGroup> performers(form->GetPerformerGroup());
        for (int j = 0; j < performers->GetCount(); ++j) {
            std::shared_ptr<Performer> performer = performers->GetPerformerAt(j);
            std::string row;
            if (performer && performer->IsInBullPen(row)) {
                waiting.emplace_back(performer, performer->GetLaterPlacesOnFirstSpot());
            }
        }
    }
    prv_Layout(waiting);
}

namespace {

// Where the performers who wait in no row stand at the start of the first set, those beyond
// the field's far edge alone: the rows must not be laid over them.
std::vector<VECTOR2> PlacesBeyondTheField(float farEdge) {
    std::vector<VECTOR2> places;
    std::unique_ptr<PerformerGroup> all(PerformerListSingleton::GetInstance()->CreateAllPerformersGroup(1, 0));
    std::string row;
    for (int i = 0; i < all->GetCount(); ++i) {
        const std::shared_ptr<Performer> performer = all->GetPerformerAt(i);
        if (!performer || performer->GetSetDataCount() == 0 || performer->IsInBullPen(row)) {
            continue;
        }
        const VECTOR3 p = performer->GetPositionAt(1, 0);
        if (p[1] > farEdge) {
            places.emplace_back(p[0], p[1]);
        }
    }
    return places;
}

}  // namespace

void BullPen::prv_Layout(const Waiting& waiting) {
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    const float hx = field.GetHalfWidth();
    const float hy = field.GetHalfDepth();
    const float clearance = kRowSpacing / 2;
    const std::vector<VECTOR2> taken = _forms.empty() ? std::vector<VECTOR2>() : PlacesBeyondTheField(hy + clearance);
    // A row closing up passes over a place where a performer stands (one who left a row and was
    // put back beyond the edge, or turned there), and takes the next free one.
    const auto isFree = [&taken, clearance](float left, float y, float length) {
        for (const VECTOR2& p : taken) {
            if (std::abs(p[1] - y) < clearance && p[0] > left - clearance && p[0] < left + length + clearance) {
                return false;
            }
        }
        return true;
    };
    _extents.Reset();
    float left = -hx;
    float longest = 0.0f;
    int slot = 0;
    for (std::size_t i = 0; i < _forms.size(); ++i) {
        FormLine& form = *_forms[i];
        const float length = kInterval * FormLine::kStepSize * static_cast<float>(std::max(0, form.GetDotCount() - 1));
        float y = 0.0f;
        for (;; ++slot) {
            const int row = slot % kRowsPerColumn;
            if (row == 0 && slot > 0) {
                left += longest + kColumnGap;
                longest = 0.0f;
            }
            y = hy + kRowSpacing + kRowSpacing * static_cast<float>(row);
            if (isFree(left, y, length)) {
                break;
            }
        }
        ++slot;
        form.SetEndPoint(VECTOR2(left, y), 0);
        _extents.Add(VECTOR3(left, y, 0.0f));
        form.SetEndPoint(VECTOR2(left + 1.0f, y), 1);
        form.SetDotCountAndInterval(form.GetDotCount(), kInterval);
        _extents.Add(VECTOR3(left + form.GetLength(), y, 0.0f));
        longest = std::max(longest, form.GetLength());
    }
    // Each pen performer waits at the same spot in every later set and subset it has not entered
    // the field in.
    for (const auto& [performer, waits] : waiting) {
        for (const auto& [set, subset] : waits) {
            performer->CopyPosition(1, 0, set, subset);
        }
    }
}

void BullPen::RenameForms() {
    for (std::size_t i = 0; i < _forms.size(); ++i) {
        _forms[i]->SetName(FormNameOfRow(static_cast<int>(i)));
    }
}

Extents BullPen::GetFloor() const {
    Extents floor;
    // The spots of the performers still waiting in the set shown: those that entered the
    // field there stand on it, and the floor must not reach out to them.
    int subset = 0;
    const int set = DrillSetQueries::Get().GetCurrentSet(&subset);
    const float reach = Painter::kCharsHalfHeight + kLabelMargin;
    for (const std::shared_ptr<FormLine>& form : _forms) {
        for (const std::unique_ptr<Dot>& dot : form->GetDotList()) {
            const std::shared_ptr<Performer> performer = dot->GetPerformer();
            if (!performer || !performer->IsInBullPenAt(set, subset)) {
                continue;
            }
            const VECTOR3 p = performer->GetPositionAt(1, 0);
            floor.Add(VECTOR3(p[0] - kFloorMargin, p[1] - kFloorMargin, 0.0f));
            floor.Add(VECTOR3(p[0] + kFloorMargin, p[1] + kFloorMargin, 0.0f));
            // Labels are written beside their performers, the top row's beyond the floor's edge:
            // the floor reaches over each label's height too.
            const VECTOR2 d = performer->GetLabelVector(set, subset) * 0.01f;
            floor.Add(VECTOR3(p[0] - d[0], p[1] - d[1] - reach, 0.0f));
            floor.Add(VECTOR3(p[0] - d[0], p[1] - d[1] + reach, 0.0f));
        }
    }
    return floor;
}

void BullPen::Draw(unsigned int /*renderMode*/) const {
    const Extents floor = GetFloor();
    if (floor.IsEmpty()) {
        return;
    }
    const float left = floor.GetLeft()[0];
    const float right = floor.GetRight()[0];
    const float top = floor.GetTop()[1];
    const float bottom = floor.GetBottom()[1];
    Painter& painter = Painter::Get();
    painter.PushMatrix();
    painter.Colour(1.0f, 1.0f, 1.0f, 1.0f);
    painter.Begin(Painter::Shape::Quads);
    painter.Vertex(left, top, 0.0f);
    painter.Vertex(right, top, 0.0f);
    painter.Vertex(right, bottom, 0.0f);
    painter.Vertex(left, bottom, 0.0f);
    painter.End();
    painter.PopMatrix();
}

void BullPen::RemovePerformerFromForm(const wxString& formName, const wxString& performerName) {
    const std::string form = formName.utf8_string();
    const std::string performer = performerName.utf8_string();
    bool found = false;
    for (const std::shared_ptr<FormLine>& line : _forms) {
        if (line->GetName() == form) {
            line->RemovePerformerByName(performer);
            found = true;
        }
    }
    if (found) {
        return;
    }
    if (std::shared_ptr<Performer> named = PerformerListSingleton::GetInstance()->GetPerformerByName(performer)) {
        named->RemoveGroupName(form);
    }
}

void BullPen::prv_AfterLoad() {
    for (const std::shared_ptr<FormLine>& form : _forms) {
        form->RelinkDots();
        form->AddFirstDot(VECTOR3(0.0f, 0.0f, 0.0f));
    }
    RemoveEmptyForms();
    // A drill's pen is read before the drill's sets: its reader lays it out once they are in.
    const DrillSetQueries& sets = DrillSetQueries::Get();
    if (!sets.HasSetList() || sets.GetNumberOfSets() > 0) {
        LayoutForms();
    }
}
