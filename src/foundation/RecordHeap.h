#pragma once

#include <functional>

namespace cdz::misc {

// Where a drill's records are made while a drill file is read.
// Opening a drill keeps the open one aside until the new one is shown, and the
// C library then lays the new drill's small blocks into the gaps the drill
// before left between the kept one's: each open over another scatters the
// drill a little more, and after some dozens of opens a read takes a third
// longer. The records are therefore made on one of two threads kept for the
// purpose, each with a heap of its own; a read takes the thread whose heap
// holds no kept drill, so that every drill read lies in one piece, as one
// read into an empty document does.
class RecordHeap {
public:
    // Brackets the read of a whole drill file on the calling thread.
    class Read {
    public:
        Read();
        Read(const Read&) = delete;
        Read& operator=(const Read&) = delete;
        ~Read();
        // The drill read is kept: the next read takes the other heap.
        void Keep();

    private:
        int _heap = -1;
    };

    // Runs work on the thread of the read under way, while this thread waits and
    // serves what the work hands back (OnReadingThread); returns once the work is
    // done, throwing what it threw. Outside a read (or in a child process) it runs
    // here. The work logs to this thread's log target.
    static void Run(const std::function<void()>& work);
    // Runs task on the thread that started the read (which holds the windows and
    // the drawing context) and returns once it is done, throwing what it threw;
    // anywhere but in work given to Run it runs here.
    static void OnReadingThread(const std::function<void()>& task);
};

}  // namespace cdz::misc
