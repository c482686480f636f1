#pragma once

#include <memory>

class Performer;

// What the dispatcher hands the paths tool when a path is clicked: the performer and
// the move's set and subset. The paths tool implements it; the dispatcher, which
// stands below the tool folders, knows the tool only by this link.
class PathsToolLink {
public:
    virtual ~PathsToolLink() = default;
    virtual void SetPerformer(std::shared_ptr<Performer> performer) = 0;
    virtual void SetSetAndSubset(int set, int subset) = 0;
};
