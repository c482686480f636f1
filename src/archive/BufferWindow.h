#pragma once

#include <streambuf>

namespace cdz::files {

// The read and write positions and ends of a stream buffer's current blocks,
// reached through a class of our own as the standard allows for protected
// members: the archives read and write numbers where they lie in the buffer.
struct BufferWindow : std::streambuf {
    static char* Next(std::streambuf& buffer) { return (buffer.*&BufferWindow::gptr)(); }
    static char* End(std::streambuf& buffer) { return (buffer.*&BufferWindow::egptr)(); }
    static void Skip(std::streambuf& buffer, int count) { (buffer.*&BufferWindow::gbump)(count); }
    static char* PutNext(std::streambuf& buffer) { return (buffer.*&BufferWindow::pptr)(); }
    static char* PutEnd(std::streambuf& buffer) { return (buffer.*&BufferWindow::epptr)(); }
    static void PutSkip(std::streambuf& buffer, int count) { (buffer.*&BufferWindow::pbump)(count); }
};

}  // namespace cdz::files
