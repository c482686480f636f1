/*
 * Looks up a part's animations by name or by Cal3D file, with one linear search shared by the
 * const and non-const forms.
 */
#include "uniforms/ModelPart.h"

#include <algorithm>

namespace {
// The decltype makes the result a const pointer for a const list. It points into the vector
// itself, so adding or removing animations can leave it dangling.
template <typename Entries, typename Field>
auto ModelPartFind(Entries& entries, Field field, const wxString& text) -> decltype(&entries.front()) {
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const AnimationEntry& entry) { return entry.*field == text; });
    return it != entries.end() ? &*it : nullptr;
}
}  // namespace

AnimationEntry* ModelPart::FindAnimationByName(const wxString& name) {
    return ModelPartFind(_animations, &AnimationEntry::_name, name);
}

const AnimationEntry* ModelPart::FindAnimationByName(const wxString& name) const {
    return ModelPartFind(_animations, &AnimationEntry::_name, name);
}

AnimationEntry* ModelPart::FindAnimationByFile(const wxString& file) {
    return ModelPartFind(_animations, &AnimationEntry::_fileName, file);
}

const AnimationEntry* ModelPart::FindAnimationByFile(const wxString& file) const {
    return ModelPartFind(_animations, &AnimationEntry::_fileName, file);
}
