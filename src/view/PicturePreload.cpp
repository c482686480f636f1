#include "view/PicturePreload.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct PreloadEntry {
    PicturePreload::Picture picture;
    // Made and filled by a worker, handed over whole: wxImage counts its references
    // without atomics, so no image is ever shared between threads.
    std::unique_ptr<wxImage> image;
    bool done = false;
    bool taken = false;
};

struct PreloadState {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<PreloadEntry> entries;
    wxString folder;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    bool started = false;

    // A run that ends before anybody stopped the workers still waits for them.
    ~PreloadState() {
        next = entries.size();
        for (std::thread& worker : workers) {
            if (worker.joinable()) {
                worker.join();
            }
        }
    }
};

PreloadState& State() {
    static PreloadState state;
    return state;
}

void PreloadWork() {
    PreloadState& state = State();
    wxLogNull quiet;  // a picture that does not read is reported by the renderer, on the main thread
    for (size_t at = state.next++; at < state.entries.size(); at = state.next++) {
        const PicturePreload::Picture& picture = state.entries[at].picture;
        auto image = std::make_unique<wxImage>();
        const wxString path = state.folder + picture.path;
        if (!wxFileExists(path) || !image->LoadFile(path, picture.type) || !image->IsOk()) {
            image.reset();
        }
        std::lock_guard<std::mutex> lock(state.mutex);
        state.entries[at].image = std::move(image);
        state.entries[at].done = true;
        state.ready.notify_all();
    }
}

}  // namespace

void PicturePreload::Start(const wxString& folder, const std::vector<Picture>& pictures) {
    PreloadState& state = State();
    if (state.started || pictures.empty()) {
        return;
    }
    state.started = true;
    state.folder = folder;
    for (const Picture& picture : pictures) {
        state.entries.push_back({picture, nullptr, false, false});
    }
    // Two workers: decoding is most of the cost, and the main thread is busy meanwhile.
    for (int i = 0; i < 2; ++i) {
        state.workers.emplace_back(PreloadWork);
    }
}

bool PicturePreload::Take(const wxString& path, wxImage& image) {
    PreloadState& state = State();
    if (!state.started) {
        return false;
    }
    std::unique_lock<std::mutex> lock(state.mutex);
    for (PreloadEntry& entry : state.entries) {
        if (entry.taken || entry.picture.path != path) {
            continue;
        }
        state.ready.wait(lock, [&entry] { return entry.done; });
        entry.taken = true;
        image = entry.image != nullptr ? *entry.image : wxImage();
        entry.image.reset();
        return true;
    }
    return false;
}

void PicturePreload::Stop() {
    PreloadState& state = State();
    // No picture is left to start: workers finish the one in hand.
    state.next = state.entries.size();
    for (std::thread& worker : state.workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    state.workers.clear();
    state.entries.clear();
}
