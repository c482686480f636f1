#pragma once

#include <memory>

class Form;
class PerformerGroup;

// How the drill model records its edits for undo without knowing the undo list.
// The undo side installs the recorder in use; the base class records nothing.
class EditRecorder {
public:
    // A move of performers whose "before" is taken when it opens. It reaches the undo
    // list only when it is committed, so whoever opened it may complete it first: the
    // form the performers join, and the dots they take there.
    class OpenMove {
    public:
        virtual ~OpenMove() = default;
        // The form as it is now, put back by the undo before the positions.
        virtual void AttachFormChange(const std::shared_ptr<Form>& form) = 0;
        // The forms and dots the group stands on now, put back by the redo.
        virtual void SetNewDotData(PerformerGroup* group) = 0;
        // Pushes the record; later calls do nothing.
        virtual void Commit() = 0;
    };

    virtual ~EditRecorder() = default;

    // The recorder in use, never null.
    static EditRecorder& Get();
    // Installs a recorder (null restores the default); the caller keeps ownership.
    static void Set(EditRecorder* recorder);

    // Opens a move of the group at a set and subset; null when nothing records.
    virtual std::unique_ptr<OpenMove> OpenPerformerMove(int set, int subset, PerformerGroup* group);
};
