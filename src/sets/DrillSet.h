#pragma once

#include "foundation/Ids.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FieldDrawOptions;
class DrillTextCtrlObj;
class Form;
class FormPod;
class Group;
class Subset;
class WidgetExpand;

// One set of the drill: a never-empty ordered list of subsets played at one tempo.
class DrillSet {
public:
    DrillSet();
    DrillSet(const DrillSet&) = delete;
    DrillSet& operator=(const DrillSet&) = delete;
    ~DrillSet();

    void ClearSubsetList(bool all);
    bool HasSubset(int i) const { return i >= 0 && i < GetSubsetCount(); }
    int GetSubsetCount() const { return static_cast<int>(_subsetList.size()); }
    Subset* GetSubset(int i = cdz::kCurrentSubset) const;
    int GetCurrentSubset() const { return _currentSubset; }
    void SetCurrentSubset(int i);
    void SetCurrentSubsetSaving(int i);
    void RestorePreviousSubset();
    int SplitSubsetAt(int count);
    // The print-layout zoom pair of the current subset.
    void SetCurrentSubsetZoom(double x, double y);
    // The current subset's page view: its zoom pair and its translation in page-scaled units.
    std::pair<double, double> GetPageZoom() const;
    void SetPageZoom(double x, double y) { SetCurrentSubsetZoom(x, y); }
    VECTOR2 GetPageTranslation() const;
    void SetPageTranslation(const VECTOR2& translation);
    bool IsSubsetStart(int count) const;
    void MergeSubsetIntoPrevious(int i);
    void AppendSubsetsFrom(DrillSet& other);
    // Structural edits of the set list: the subset at i is handed over, not deleted.
    std::unique_ptr<Subset> ReplaceSubsetAt(int i, std::unique_ptr<Subset> replacement);
    std::unique_ptr<Subset> DetachSubsetAt(int i);
    void AppendSubset(std::unique_ptr<Subset> subset);

    float GetTempo() const { return _tempo; }
    void SetTempo(float tempo) { _tempo = tempo; }

    int GetTotalCounts() const;
    int GetCountsForSubset(int i) const;
    int GetCountsBetweenSubsets(int a, int b) const;
    int GetCountsBeforeSubset(int i, int offset) const;
    int GetCountOffsetInSubset(int count, int* subsetIndex) const;
    void SetCounts(int total);

    int GetPrintedSubsetCount() const;
    int GetNonHaltSubsetsUpTo(int i) const;
    Subset* GetPrintedSubset(int page, int* subsetIndex) const;
    std::vector<DrillTextCtrlObj>& GetTextCtrlList(int i);

    void AddForm(std::shared_ptr<Form> form);
    std::shared_ptr<Form> GetFormByName(const std::string& name) const;
    void RemoveFormByName(const std::string& name);
    void RemoveSelectedForms();
    void RemoveEmptyForms(int i);
    bool HasSelectedForm() const;
    std::shared_ptr<Form> GetFirstSelectedForm() const;
    bool HasFormInEditMode() const;
    void DeSelectAllForms(const std::string& name);
    void CollectFormsInRect(const WidgetExpand& rect, FormPod& pod) const;
    std::shared_ptr<Form> ConvertForm(const std::string& name);
    void RemovePerformerFromFormByName(const std::string& formName, const std::string& performerName);
    void RenameAllForms(int set);
    // The forms of the current subset, with their handles in form mode.
    void DrawForms(int renderMode, const FieldDrawOptions& options);
    void DrawFocus(int renderMode);

    void Save(cdz::files::TextOArchive& ar, unsigned int version) const;
    void Load(cdz::files::CheckedTextIArchive& ar, unsigned int version);
    void EmitJson(JsonValue& setData, unsigned int index) const;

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
    // Draws the focus marker of focus index (0 primary, 1 secondary) at each member.
    static void prv_DrawFocusMarkers(const Group& group, int index);

    int _currentSubset = 0;
    int _previousSubset = 0;
    // Mutable so that a lookup can repair a list found empty.
    mutable std::vector<std::unique_ptr<Subset>> _subsetList;
    float _tempo = 160.0f;
};

BOOST_CLASS_VERSION(DrillSet, 1)
BOOST_CLASS_TRACKING(DrillSet, boost::serialization::track_never)
