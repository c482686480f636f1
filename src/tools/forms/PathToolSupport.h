#pragma once

#include <memory>

class PerformerGroup;
class UAMultipleUndos;

// What the tools that lay new paths for a group of performers share.
namespace cdz::misc {

// The undo step for new paths of the group in the given subset: performers not yet in it
// join it at count (and leave it again on undo); every path is recorded as it is now.
std::unique_ptr<UAMultipleUndos> BeginPathChange(PerformerGroup& group, int set, int subset, int count);

// Takes back a path change that was not accepted and forgets it; undoing it moves to its
// set, so the user is put back at the set and count of the moment.
void DiscardPathChange(std::unique_ptr<UAMultipleUndos>& pending);

}  // namespace cdz::misc
