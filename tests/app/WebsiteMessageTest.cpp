/*
 * Runs GetMessageFromWebsite against a tiny HTTP server kept in a thread of the test, so fetched
 * pages need no outside network. The path of the address picks the server's answer: plain text,
 * nothing, bytes above ASCII, binary data, an answer held back, or a 404. The tests compare the
 * text returned, the log line and the error text, which FetchError takes out of the exception.
 */
#include "app/WebsiteMessage.h"

#include "LogCapture.h"
#include "RefusedPort.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A small HTTP server on 127.0.0.1 answering fixed pages, one connection at a time.
class PageServer {
public:
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns: the connection waits in the backlog until accept takes it.
    PageServer() {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        _port = cdz::test::BindToFreeLoopbackPort(_socket);
        listen(_socket, 8);
        _thread = std::thread([this] { prv_Serve(); });
    }
    // Everything the thread may be waiting on is ended before the join: Release frees a held
    // answer, and on Linux shutdown wakes a blocked accept, which then fails and ends the loop.
    // The join must come last, since destroying a running std::thread ends the program.
    ~PageServer() {
        _stop = true;
        Release();
        shutdown(_socket, SHUT_RDWR);
        close(_socket);
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // Lets a held answer (of /slow) go.
    void Release() {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex, so that the waiting thread cannot miss it between its check and its
        // sleep. It is not reset: a later /slow is answered at once.
        _released = true;
        _release.notify_all();
    }

private:
    void prv_Serve() {
        while (!_stop) {
            const int client = accept(_socket, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            char buffer[2048];
            const ssize_t got = recv(client, buffer, sizeof(buffer) - 1, 0);
            std::string request(buffer, got > 0 ? static_cast<size_t>(got) : 0);
            // Skips "GET " and stops at the next space: in "GET /hello HTTP/1.1" that space is at
            // 10, so 10 - 4 = 6 characters, "/hello", are taken.
            const std::string path = request.substr(4, request.find(' ', 4) - 4);
            std::string status = "200 OK";
            std::string body;
            if (path == "/hello") {
                body = "Thanks for the log";
            } else if (path == "/empty") {
                body = "";
            } else if (path == "/utf8") {
                body = "caf\xc3\xa9";
            } else if (path == "/binary") {
                // The length is given because the bytes hold zeros: without it the string would
                // end after the first 8.
                body = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
            } else if (path == "/slow") {
                // Held until the test lets it go, so that only the client's time-out ends the wait
                // however slowly this machine runs.
                std::unique_lock<std::mutex> lock(_mutex);
                _release.wait_for(lock, std::chrono::seconds(60), [this] { return _released; });
                body = "late";
            } else {
                status = "404 Not Found";
                body = "no such page";
            }
            const std::string answer = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            // The client of /slow has hung up by now; without MSG_NOSIGNAL, writing to its closed
            // connection could kill the test program with SIGPIPE.
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::condition_variable _release;
    bool _released = false;
    std::thread _thread;
};

// Only website_error is turned into text; another exception passes through and fails the test.
std::string FetchError(const wxString& address, long timeoutMs = 5000) {
    try {
        cdz::misc::GetMessageFromWebsite(address, timeoutMs);
    } catch (const cdz::website_error& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(WebsiteMessage, ReturnsThePageBodyByteForByte) {
    PageServer server;
    cdz::test::LogCapture log;
    EXPECT_EQ(cdz::misc::GetMessageFromWebsite(server.Url("/hello")), "Thanks for the log");
    EXPECT_TRUE(log.Contains("Connecting to " + server.Url("/hello") + " OK! Output:"));
    EXPECT_EQ(cdz::misc::GetMessageFromWebsite(server.Url("/empty")), "");
    const wxString accented = cdz::misc::GetMessageFromWebsite(server.Url("/utf8"));
    // Each byte becomes one character: c, a, f, 0xC3, 0xA9. Decoding the UTF-8 would give four.
    ASSERT_EQ(accented.length(), 5u);
    EXPECT_EQ(accented[3].GetValue(), 0xC3u);
    EXPECT_EQ(accented[4].GetValue(), 0xA9u);
}

TEST(WebsiteMessage, UnusableAddressesAreRefusedBeforeAnyFetch) {
    struct Case {
        const char* address;
        const char* error;
    };
    for (const Case c : {Case{"example.com/notes", "Connection to website is not okay. Error 2"},
                         Case{"gopher://example.com/", "Connection to website is not okay. Error 2"},
                         Case{"file:///etc/passwd", "Connection to website is not okay. Error 2"},
                         Case{"http://", "Connection to website is not okay. Error 3"},
                         Case{"http://exa mple.com/", "Connection to website is not okay. Error 1"}}) {
        // A fresh capture for each case, so that an earlier address's log lines cannot satisfy the
        // check.
        cdz::test::LogCapture log;
        EXPECT_EQ(FetchError(c.address), c.error) << c.address;
        EXPECT_TRUE(log.Contains(std::string("Cannot connect to ") + c.address)) << c.address;
    }
}

TEST(WebsiteMessage, PagesThatCannotBeReadThrow) {
    PageServer server;
    EXPECT_EQ(FetchError(server.Url("/missing")), "Reading stream failed");
    EXPECT_EQ(FetchError(server.Url("/binary")), "The page is not text");
    // The server holds its answer until it is let go: the fetch ends by its own time-out.
    EXPECT_EQ(FetchError(server.Url("/slow"), 300), "Reading stream failed");
    server.Release();
}
