/*
 * Hands out one shared string per distinct text. The pool keeps only weak pointers, grouped by
 * hash, so a text goes with its last holder and its dead entry waits for a sweep.
 */
#include "undo/RecordPool.h"

#include <algorithm>
#include <functional>
#include <iterator>

RecordPool& RecordPool::Get() {
    static RecordPool pool;
    return pool;
}

RecordPool::Text RecordPool::Intern(std::string&& text) {
    // Sweeps on calls 4096, 8192 and so on, before a bucket is referenced, because a sweep can
    // erase buckets.
    if (++_calls % 4096 == 0) {
        prv_Sweep();
    }
    auto& bucket = _texts[std::hash<std::string>()(text)];
    for (const auto& weak : bucket) {
        // Different texts can share a hash, so the text itself is compared.
        if (auto held = weak.lock(); held && *held == text) {
            return held;
        }
    }
    auto held = std::make_shared<const std::string>(std::move(text));
    bucket.push_back(held);
    return held;
}

size_t RecordPool::GetSize() {
    prv_Sweep();
    size_t size = 0;
    for (const auto& [hash, bucket] : _texts) {
        for (const auto& weak : bucket) {
            if (auto held = weak.lock()) size += held->capacity() + sizeof(std::string);
        }
    }
    return size;
}

void RecordPool::prv_Sweep() {
    for (auto it = _texts.begin(); it != _texts.end();) {
        auto& bucket = it->second;
        bucket.erase(std::remove_if(bucket.begin(), bucket.end(), [](const auto& weak) { return weak.expired(); }),
                     bucket.end());
        it = bucket.empty() ? _texts.erase(it) : std::next(it);
    }
}
