#include "foundation/RecordHeap.h"

#include <wx/log.h>

#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace cdz::misc {

namespace {

class RecordThread;

// Runs task and gives back what it threw (null when it returned).
std::exception_ptr RunCatching(const std::function<void()>& task) {
    try {
        task();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Throws what a piece of work threw, if it threw, once the lock is let go.
void RethrowUnlocked(std::exception_ptr& thrown, std::unique_lock<std::mutex>& lock) {
    if (!thrown) {
        return;
    }
    std::exception_ptr error = std::move(thrown);
    thrown = nullptr;
    lock.unlock();
    std::rethrow_exception(error);
}

// The record thread the calling thread is (null on any other thread).
thread_local RecordThread* tRecordThread = nullptr;
// The record thread of the read this thread started (null outside a read).
thread_local RecordThread* tReadThread = nullptr;

// One of the two threads. The C library gives each thread that allocates a heap
// of its own and keeps it for the thread's life. Between pieces of work it sleeps.
class RecordThread {
public:
    RecordThread() : _thread([this] { prv_Serve(); }) {}
    RecordThread(const RecordThread&) = delete;
    RecordThread& operator=(const RecordThread&) = delete;
    ~RecordThread() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _quit = true;
        }
        _changed.notify_all();
        _thread.join();
    }

    // Only the thread that started the read asks.
    bool IsRunning() const { return _running; }

    void Run(const std::function<void()>& work) {
        _running = true;
        struct Ran {
            bool& running;
            ~Ran() { running = false; }
        } ran{_running};
        std::unique_lock<std::mutex> lock(_mutex);
        _logTarget = wxLog::GetActiveTarget();
        _logging = wxLog::IsEnabled();
        _work = &work;
        _workDone = false;
        _changed.notify_all();
        for (;;) {
            _changed.wait(lock, [this] { return _workDone || _handedBack != nullptr; });
            if (_workDone) {
                break;
            }
            const std::function<void()>* task = _handedBack;
            lock.unlock();
            const std::exception_ptr error = RunCatching(*task);
            lock.lock();
            _handedBack = nullptr;
            _handedBackError = error;
            _handedBackDone = true;
            _changed.notify_all();
        }
        _work = nullptr;
        RethrowUnlocked(_workError, lock);
    }

    // On this thread, within work given to Run.
    void HandBack(const std::function<void()>& task) {
        std::unique_lock<std::mutex> lock(_mutex);
        _handedBack = &task;
        _handedBackDone = false;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _handedBackDone; });
        _handedBackDone = false;
        RethrowUnlocked(_handedBackError, lock);
    }

private:
    void prv_Serve() {
        tRecordThread = this;
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _changed.wait(lock, [this] { return _quit || (_work != nullptr && !_workDone); });
            if (_quit) {
                return;
            }
            const std::function<void()>* work = _work;
            wxLog* const target = _logTarget;
            const bool logging = _logging;
            lock.unlock();
            // The log of the thread that asked: what it holds back while a file is read is held here too.
            wxLog* const previous = wxLog::SetThreadActiveTarget(target);
            wxLog::EnableLogging(logging);
            const std::exception_ptr error = RunCatching(*work);
            wxLog::SetThreadActiveTarget(previous);
            lock.lock();
            _workError = error;
            _workDone = true;
            _changed.notify_all();
        }
    }

    bool _running = false;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _quit = false;
    const std::function<void()>* _work = nullptr;
    bool _workDone = false;
    std::exception_ptr _workError;
    wxLog* _logTarget = nullptr;
    bool _logging = true;
    const std::function<void()>* _handedBack = nullptr;
    bool _handedBackDone = false;
    std::exception_ptr _handedBackError;
    std::thread _thread;
};

// One read at a time.
struct RecordHeaps {
    std::mutex mutex;
    std::array<std::unique_ptr<RecordThread>, 2> threads;
    // The process that made the threads: a child made by fork has none of them.
    pid_t owner = getpid();
    bool busy = false;
    // The thread whose heap holds the drill kept last.
    int kept = -1;
};

RecordHeaps& Heaps() {
    static RecordHeaps heaps;
    return heaps;
}

}  // namespace

RecordHeap::Read::Read() {
    RecordHeaps& heaps = Heaps();
    std::lock_guard<std::mutex> lock(heaps.mutex);
    // A read within a read, or beside one, stays on its own thread.
    if (heaps.busy || heaps.owner != getpid() || tRecordThread != nullptr) {
        return;
    }
    _heap = heaps.kept == 0 ? 1 : 0;
    std::unique_ptr<RecordThread>& thread = heaps.threads[static_cast<std::size_t>(_heap)];
    if (thread == nullptr) {
        thread = std::make_unique<RecordThread>();
    }
    heaps.busy = true;
    tReadThread = thread.get();
}

RecordHeap::Read::~Read() {
    if (_heap < 0) {
        return;
    }
    tReadThread = nullptr;
    RecordHeaps& heaps = Heaps();
    std::lock_guard<std::mutex> lock(heaps.mutex);
    heaps.busy = false;
}

void RecordHeap::Read::Keep() {
    if (_heap < 0) {
        return;
    }
    RecordHeaps& heaps = Heaps();
    std::lock_guard<std::mutex> lock(heaps.mutex);
    heaps.kept = _heap;
}

void RecordHeap::Run(const std::function<void()>& work) {
    // Work handed back to this thread that asks for more runs here.
    if (tReadThread == nullptr || tReadThread->IsRunning()) {
        work();
        return;
    }
    tReadThread->Run(work);
}

void RecordHeap::OnReadingThread(const std::function<void()>& task) {
    if (tRecordThread == nullptr) {
        task();
        return;
    }
    tRecordThread->HandBack(task);
}

}  // namespace cdz::misc
