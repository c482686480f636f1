#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"
#include "foundation/WidgetRotate.h"
#include "undo/PerformerSetRecords.h"
#include "undo/UndoAction.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Form;
class PerformerGroup;

// Where performers stood at one set and subset: position, form and dot, label.
// The canvas recognises it by its type name "UAMovePerformer" to attach the form
// a drag changed and the dots the performers were dragged to.
class UAMovePerformer : public UndoAction {
public:
    // One performer's record.
    struct DotData {
        VECTOR3 position;
        std::string formName;
        int dotIndex = -1;
        VECTOR2 labelDirection;
        float labelLength = 0.0f;
        // The form and dot after the move (SetNewDotData); the next step puts them back.
        std::string _newFormName;
        int newDotIndex = -1;
        // Taken out of the staging area: the later sets and subsets it waited at, and whether the
        // move took them along to its new spot (-1 until the first undo finds out).
        std::vector<std::pair<int, int>> laterPlaces;
        int carriesLaterPlaces = -1;
        // It did not stop at the subset before: the move adds the stop, and its set's records
        // (_setsWithoutStop) are swapped whole instead.
        bool addsStop = false;
    };

    UAMovePerformer();
    UAMovePerformer(int set, int subset, PerformerGroup* group);
    ~UAMovePerformer() override;

    void SetAll(int set, int subset, PerformerGroup* group);
    void SetNewDotData(PerformerGroup* group);
    void AttachFormChange(const std::shared_ptr<Form>& form);
    void HandleUndo() override;

    int GetSet() const { return _set; }
    int GetSubset() const { return _subset; }
    const std::map<std::string, DotData>& GetRecords() const { return _records; }

private:
    int _set = 1;
    int _subset = 0;
    std::map<std::string, DotData> _records;
    std::unique_ptr<UndoAction> _formChange;
    // The set's records of the performers the move gives a stop at the subset, as they were
    // before (after the undo: as they were after), moves, labels and subset records alike.
    PerformerSetRecords _setsWithoutStop;
    // The staging area's rows on the other side of this step, kept when a performer left them,
    // and their rotate handles, kept always.
    bool _tookFromPen = false;
    std::vector<std::vector<std::string>> _penRows;
    std::vector<WidgetRotate> _penHandles;
};
