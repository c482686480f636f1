#pragma once

// A tool with its docked panel (stand-in: the panel refresh the forms ask for).
class Tool {
public:
    virtual ~Tool() = default;
    virtual void UpdateToolDisplay() {}
};
