#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace cdz::test {

// Binds the socket to a port on 127.0.0.1 the system picks, and gives that port (0 when it
// could not be bound).
inline int BindToFreeLoopbackPort(int socket) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        return 0;
    }
    socklen_t length = sizeof(address);
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A port on 127.0.0.1 where every connection is refused, for as long as this lives: it is
// bound here but never listened on, so no other program can take it meanwhile.
class RefusedPort {
public:
    RefusedPort() {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        _port = BindToFreeLoopbackPort(_socket);
    }
    ~RefusedPort() {
        if (_socket >= 0) close(_socket);
    }
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    int Port() const { return _port; }
    // "127.0.0.1:port", as a host setting names it.
    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }

private:
    int _socket = -1;
    int _port = 0;
};

}  // namespace cdz::test
