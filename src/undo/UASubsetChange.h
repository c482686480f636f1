#pragma once

#include "undo/UndoAction.h"

#include <memory>
#include <string>

class Subset;

// Anything inside one subset: its counts, notes, groups, forms with the
// performers on their dots, text boxes, arrows and focus. The copy is the
// subset's own drill-file record, so it holds exactly what the file keeps.
class UASubsetChange : public UndoAction {
public:
    UASubsetChange(Subset* subset, int set, int subsetIndex);
    ~UASubsetChange() override;

    void HandleUndo() override;

    int GetSet() const { return _set; }
    int GetSubsetIndex() const { return _subsetIndex; }
    size_t GetRecordSize() const { return _record.size(); }

    static std::string RecordOf(const Subset& subset);
    // A new subset read from a record; null (and an error line) when it cannot be read.
    static std::unique_ptr<Subset> SubsetFrom(const std::string& record);

private:
    std::string _record;
    int _set;
    int _subsetIndex;
};
