#include "view/PicturePreload.h"

#include "foundation/ImageFile.h"
#include "view/DecodedPictureCache.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

struct PreloadEntry {
    PicturePreload::Picture picture;
    // Made and filled by a worker, handed over whole: wxImage counts its references
    // without atomics, so no image is ever shared between threads.
    std::unique_ptr<wxImage> image;
    std::unique_ptr<PicturePreload::MipChain> chain;
    std::unique_ptr<PicturePreload::MipChain::Level> bgra;
    bool done = false;
    bool taken = false;
};

struct PreloadState {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<PreloadEntry> entries;
    wxString folder;
    DecodedPictureCache cache{wxString()};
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

// The form a worker leaves a picture in: levels when asked for, else BGRA when asked for, else as read.
enum class PreloadForm { Image, Levels, Bgra };

PreloadForm FormOf(const PicturePreload::Picture& picture) {
    return picture.mipmaps ? PreloadForm::Levels : picture.bgra ? PreloadForm::Bgra : PreloadForm::Image;
}

// Hands the first untaken entry of path asked for in that form to handOver, once its worker is
// done with it; false when no such entry waits.
template <class HandOver>
bool TakeEntry(const wxString& path, PreloadForm form, HandOver handOver) {
    PreloadState& state = State();
    if (!state.started) {
        return false;
    }
    std::unique_lock<std::mutex> lock(state.mutex);
    for (PreloadEntry& entry : state.entries) {
        if (entry.taken || FormOf(entry.picture) != form || entry.picture.path != path) {
            continue;
        }
        state.ready.wait(lock, [&entry] { return entry.done; });
        entry.taken = true;
        handOver(entry);
        return true;
    }
    return false;
}

void PreloadWork() {
    PreloadState& state = State();
    wxLogNull quiet;  // a picture that does not read is reported by the renderer, on the main thread
    // The main thread and the renderer's load come first; the pictures are wanted only once
    // the window is up.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    for (size_t at = state.next++; at < state.entries.size(); at = state.next++) {
        const PicturePreload::Picture& picture = state.entries[at].picture;
        const wxString path = state.folder + picture.path;
        std::unique_ptr<wxImage> image;
        std::unique_ptr<PicturePreload::MipChain> chain;
        std::unique_ptr<PicturePreload::MipChain::Level> bgra;
        const auto form = picture.mipmaps ? DecodedPictureCache::Form::Levels : DecodedPictureCache::Form::Bgra;
        PicturePreload::MipChain kept;
        if ((picture.mipmaps || picture.bgra) && state.cache.Read(path, picture.path, form, kept)) {
            if (picture.mipmaps) {
                chain = std::make_unique<PicturePreload::MipChain>(std::move(kept));
            } else {
                bgra = std::make_unique<PicturePreload::MipChain::Level>(std::move(kept.levels.front()));
            }
        } else {
            image = std::make_unique<wxImage>();
            if (!wxFileExists(path) || !cdz::image::LoadImageFile(*image, path, picture.type) || !image->IsOk()) {
                image.reset();
            }
            // The levels or the pixels are all the renderer needs: the decoded picture goes at once.
            if (image != nullptr && picture.mipmaps) {
                chain = std::make_unique<PicturePreload::MipChain>(PicturePreload::BuildMipChain(*image));
                image.reset();
                state.cache.Write(path, picture.path, form, chain->levels.data(), chain->levels.size(),
                                  chain->luminanceAlpha);
            } else if (image != nullptr && picture.bgra) {
                bgra = std::make_unique<PicturePreload::MipChain::Level>(PicturePreload::BuildBGRA(*image));
                image.reset();
                state.cache.Write(path, picture.path, form, bgra.get(), 1, false);
            }
        }
        std::lock_guard<std::mutex> lock(state.mutex);
        state.entries[at].image = std::move(image);
        state.entries[at].chain = std::move(chain);
        state.entries[at].bgra = std::move(bgra);
        state.entries[at].done = true;
        state.ready.notify_all();
    }
}

}  // namespace

void PicturePreload::Start(const wxString& folder, const std::vector<Picture>& pictures, const wxString& cacheFolder) {
    PreloadState& state = State();
    if (state.started || pictures.empty()) {
        return;
    }
    state.started = true;
    state.folder = folder;
    state.cache = DecodedPictureCache(cacheFolder);
    for (const Picture& picture : pictures) {
        state.entries.push_back({picture, nullptr, nullptr, nullptr, false, false});
    }
    // Two workers: decoding is most of the cost, and the main thread is busy meanwhile.
    for (int i = 0; i < 2; ++i) {
        state.workers.emplace_back(PreloadWork);
    }
}

PicturePreload::MipChain PicturePreload::BuildMipChain(const wxImage& image) {
    MipChain chain;
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
        return chain;
    }
    MipChain::Level full;
    full.width = image.GetWidth();
    full.height = image.GetHeight();
    const size_t count = size_t(full.width) * size_t(full.height);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    bool grey = true;
    for (size_t i = 0; i < count && grey; ++i) {
        grey = rgb[i * 3] == rgb[i * 3 + 1] && rgb[i * 3] == rgb[i * 3 + 2];
    }
    // The box average treats every channel alike, so the smaller levels of a grey picture stay grey.
    chain.luminanceAlpha = grey;
    const int channels = chain.BytesPerPixel();
    full.pixels.resize(count * size_t(channels));
    for (size_t i = 0; i < count; ++i) {
        unsigned char* out = &full.pixels[i * size_t(channels)];
        if (grey) {
            out[0] = rgb[i * 3];
        } else {
            out[0] = rgb[i * 3 + 0];
            out[1] = rgb[i * 3 + 1];
            out[2] = rgb[i * 3 + 2];
        }
        out[channels - 1] = alpha != nullptr ? alpha[i] : 255;
    }
    chain.levels.push_back(std::move(full));
    while (chain.levels.back().width > 1 || chain.levels.back().height > 1) {
        const MipChain::Level& above = chain.levels.back();
        MipChain::Level level;
        level.width = std::max(1, above.width / 2);
        level.height = std::max(1, above.height / 2);
        level.pixels.resize(size_t(level.width) * size_t(level.height) * size_t(channels));
        // Each pixel averages the 2x2 block above it (a side of one pixel repeats its row or column).
        for (int y = 0; y < level.height; ++y) {
            const int y0 = std::min(2 * y, above.height - 1);
            const int y1 = std::min(2 * y + 1, above.height - 1);
            for (int x = 0; x < level.width; ++x) {
                const int x0 = std::min(2 * x, above.width - 1);
                const int x1 = std::min(2 * x + 1, above.width - 1);
                const unsigned char* a = &above.pixels[(size_t(y0) * above.width + x0) * channels];
                const unsigned char* b = &above.pixels[(size_t(y0) * above.width + x1) * channels];
                const unsigned char* c = &above.pixels[(size_t(y1) * above.width + x0) * channels];
                const unsigned char* d = &above.pixels[(size_t(y1) * above.width + x1) * channels];
                unsigned char* out = &level.pixels[(size_t(y) * level.width + x) * channels];
                for (int k = 0; k < channels; ++k) {
                    out[k] = static_cast<unsigned char>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
                }
            }
        }
        chain.levels.push_back(std::move(level));
    }
    return chain;
}

PicturePreload::MipChain::Level PicturePreload::BuildBGRA(const wxImage& image) {
    MipChain::Level level;
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
        return level;
    }
    level.width = image.GetWidth();
    level.height = image.GetHeight();
    const size_t count = size_t(level.width) * size_t(level.height);
    const unsigned char* rgb = image.GetData();
    level.pixels.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        level.pixels[i * 4 + 0] = rgb[i * 3 + 2];
        level.pixels[i * 4 + 1] = rgb[i * 3 + 1];
        level.pixels[i * 4 + 2] = rgb[i * 3 + 0];
        level.pixels[i * 4 + 3] = 255;
    }
    return level;
}

bool PicturePreload::TakeBGRA(const wxString& path, MipChain::Level& pixels) {
    return TakeEntry(path, PreloadForm::Bgra, [&pixels](PreloadEntry& entry) {
        pixels = entry.bgra != nullptr ? std::move(*entry.bgra) : MipChain::Level();
        entry.bgra.reset();
    });
}

bool PicturePreload::TakeMipChain(const wxString& path, MipChain& chain) {
    return TakeEntry(path, PreloadForm::Levels, [&chain](PreloadEntry& entry) {
        chain = entry.chain != nullptr ? std::move(*entry.chain) : MipChain();
        entry.chain.reset();
    });
}

bool PicturePreload::Take(const wxString& path, wxImage& image) {
    return TakeEntry(path, PreloadForm::Image, [&image](PreloadEntry& entry) {
        image = entry.image != nullptr ? *entry.image : wxImage();
        entry.image.reset();
    });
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
