#include "foundation/InternedName.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace {
struct InternHash {
    std::size_t operator()(const std::string& text) const { return std::hash<std::string>()(text); }
    std::size_t operator()(const wxString& text) const {
        return std::hash<std::wstring_view>()(std::wstring_view(text.wx_str(), text.length()));
    }
};

// The kept texts of one kind; a set's elements stay in place as others are added.
template <class Text>
struct InternPool {
    std::mutex lock;
    std::unordered_set<Text, InternHash> texts;
};

template <class Text>
InternPool<Text>& Pool() {
    // Never destroyed: names may still be read while static objects go away at exit.
    static auto* pool = new InternPool<Text>;
    return *pool;
}
}  // namespace

template <class Text>
const Text& InternedName<Text>::prv_Empty() {
    static const Text* empty = new Text;
    return *empty;
}

template <class Text>
const Text* InternedName<Text>::prv_Intern(const Text& text) {
    if (text.empty()) {
        return &prv_Empty();
    }
    // Names come in runs (a drill's states name the same uniform over and over): the
    // last text kept for this thread is met again without the hash or the lock.
    thread_local const Text* last = nullptr;
    if (last != nullptr && *last == text) {
        return last;
    }
    InternPool<Text>& pool = Pool<Text>();
    std::lock_guard<std::mutex> guard(pool.lock);
    last = &*pool.texts.insert(text).first;
    return last;
}

template class InternedName<std::string>;
template class InternedName<wxString>;
