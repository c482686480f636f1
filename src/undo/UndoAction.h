#pragma once

#include <string>

// One undoable step (stand-in: its type name).
class UndoAction {
public:
    explicit UndoAction(std::string typeName) : _typeName(std::move(typeName)) {}
    virtual ~UndoAction() = default;
    const std::string& GetTypeName() const { return _typeName; }

private:
    std::string _typeName;
};
