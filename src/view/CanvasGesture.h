#pragma once

#include "foundation/EditRecorder.h"
#include "undo/UndoSingleton.h"

#include <memory>

// One press-drag-release on the canvas and every edit it makes: a performer drag, a form
// or handle drag, a tool's drawing. Opened at the press, it notes where the undo list
// stands; the release completes it as one undo step, a lost mouse capture reverts it and
// leaves the undo list as it was before the press.
class CanvasGesture {
public:
    // Marks the undo list at the press; a null list records nothing.
    explicit CanvasGesture(UndoSingleton* undo);
    CanvasGesture(const CanvasGesture&) = delete;
    CanvasGesture& operator=(const CanvasGesture&) = delete;
    ~CanvasGesture();

    // The move of the selected performers the press opened, completed by the release.
    void SetMove(std::unique_ptr<EditRecorder::OpenMove> move);
    // The move still open, or null once recorded (or when nothing records).
    EditRecorder::OpenMove* GetMove() const { return _move.get(); }
    // Records the open move now, so that what the release records later comes after it.
    void RecordMove();
    // Joins everything recorded since the press into one step; later calls do nothing.
    void Complete();
    // Undoes everything recorded since the press and drops it; later calls do nothing.
    void Revert();

private:
    int prv_StepsSincePress() const;

    UndoSingleton* _undo = nullptr;
    // The newest step at the press; 0 on an empty list.
    UndoSingleton::Serial _newestAtPress = 0;
    std::unique_ptr<EditRecorder::OpenMove> _move;
    bool _done = false;
};
