/*
 * Hands out places from blocks of 1024 under one mutex, using a returned place before a fresh one.
 * Blocks are only added, so a pointer into one stays good. Taking and giving both raise the change
 * count, which is read without the lock.
 */
#include "performers/PerformerPlaces.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {
struct PlacePool {
    static constexpr std::size_t kBlock = 1024;
    std::mutex mutex;
    std::vector<std::unique_ptr<PerformerPlace[]>> blocks;
    // Starts as though a block were full, so that the first Take makes the first block.
    std::size_t usedInLast = kBlock;
    // Given back, taken again last in first out.
    std::vector<PerformerPlace*> free;
    // Starts at 1, which leaves 0 free for a reader to mean that it has gathered nothing yet.
    std::atomic<unsigned long long> changes{1};
};

PlacePool& Pool() {
    // Never destroyed: performers held until the program ends give their places back after it.
    static PlacePool* pool = new PlacePool;
    return *pool;
}
}  // namespace

PerformerPlace* PerformerPlaces::Take() {
    PlacePool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.changes.fetch_add(1, std::memory_order_relaxed);
    PerformerPlace* place = nullptr;
    if (!pool.free.empty()) {
        place = pool.free.back();
        pool.free.pop_back();
        *place = PerformerPlace();
        return place;
    }
    if (pool.usedInLast == PlacePool::kBlock) {
        pool.blocks.push_back(std::make_unique<PerformerPlace[]>(PlacePool::kBlock));
        pool.usedInLast = 0;
    }
    return &pool.blocks.back()[pool.usedInLast++];
}

void PerformerPlaces::Give(PerformerPlace* place) {
    if (place == nullptr) {
        return;
    }
    PlacePool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.changes.fetch_add(1, std::memory_order_relaxed);
    pool.free.push_back(place);
}

unsigned long long PerformerPlaces::GetChanges() { return Pool().changes.load(std::memory_order_relaxed); }
