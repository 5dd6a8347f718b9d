/*
 * Runs a small HTTP server on one background thread and lets the request path pick a canned
 * behaviour. The constructor binds and listens before it starts the thread, so a client may
 * connect as soon as construction returns and the kernel queues it until Run accepts. Run hands
 * one connection at a time to Serve and closes it afterwards. The accept and read loops poll in 50
 * ms slices so that they notice stop_; the destructor sets that flag, joins the thread and then
 * closes the listening socket. The last request text is shared with the test thread under mutex_,
 * while the flag and the connection count are atomics.
 */
#include "tests/engine/net/loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace nettest {
namespace {

using Clock = std::chrono::steady_clock;

// The caller owns the returned socket. On failure the result is -1 and nothing stays open. Port 0
// asks the kernel for a free port, which PortOf reads back.
int BindLoopback() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        pollfd waiter{fd, POLLOUT, 0};
        if (poll(&waiter, 1, 2000) <= 0) return false;  // a client that stopped reading
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test process.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        // send may take only part of the data, so the next round continues from the new offset.
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// `extra` must hold complete header lines with their own line ends, because it is placed directly
// before the blank line that closes the head.
std::string Reply(int status, const std::string& reason, const std::string& body, const std::string& extra = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listenFd_ = BindLoopback();
    if (listenFd_ < 0 || listen(listenFd_, 8) != 0) {
        if (listenFd_ >= 0) close(listenFd_);
        // Back to -1 so that listening() reports the failure and the destructor does not close the
        // descriptor again.
        listenFd_ = -1;
        return;
    }
    // Written before the thread exists and not changed later, so port() needs no lock.
    port_ = PortOf(listenFd_);
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) close(listenFd_);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

int LoopbackServer::ClosedPort() {
    const int fd = BindLoopback();
    if (fd < 0) return 1;
    const int port = PortOf(fd);
    close(fd);  // bound but never listening: the port is free and refuses connections
    return port;
}

bool LoopbackServer::Stopping() const { return stop_.load(); }

void LoopbackServer::Run() {
    const auto end = Clock::now() + std::chrono::seconds(kLifetimeSeconds);
    while (!Stopping() && Clock::now() < end) {
        pollfd waiter{listenFd_, POLLIN, 0};
        if (poll(&waiter, 1, 50) <= 0) continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counted on accept, so a client that connects and sends nothing still shows up.
        ++connections_;
        Serve(fd);
        close(fd);
    }
    stop_ = true;
}

void LoopbackServer::Serve(int fd) {
    std::string head;
    char buffer[4096];
    const auto readEnd = Clock::now() + std::chrono::seconds(5);
    while (head.find("\r\n\r\n") == std::string::npos && !Stopping() && Clock::now() < readEnd) {
        pollfd waiter{fd, POLLIN, 0};
        if (poll(&waiter, 1, 50) <= 0) continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        lastRequest_ = head;
    }
    const std::size_t pathStart = head.find(' ');
    // For "GET /text HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from 4.
    // Without a first space, npos + 1 wraps to 0 and the check below still returns.
    const std::size_t pathEnd = head.find(' ', pathStart + 1);
    if (pathStart == std::string::npos || pathEnd == std::string::npos) return;
    const std::string path = head.substr(pathStart + 1, pathEnd - pathStart - 1);

    // Holds the connection open without answering until the client leaves or the server stops.
    auto hold = [&] {
        while (!Stopping()) {
            pollfd waiter{fd, POLLIN, 0};
            // Data that arrives is read and dropped; a recv result of 0 or less means the client
            // has gone.
            if (poll(&waiter, 1, 50) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) return;
        }
    };

    if (path == "/text") {
        SendAll(fd, Reply(200, "OK", "hello, world"));
    } else if (path == "/missing") {
        SendAll(fd, Reply(404, "Not Found", "no such page"));
    } else if (path == "/bom") {
        SendAll(fd, Reply(200, "OK", "\xEF\xBB\xBFhi"));
    } else if (path == "/echo") {
        SendAll(fd, Reply(200, "OK", head));
    } else if (path == "/to-text") {
        SendAll(fd, Reply(302, "Found", "", "Location: /text\r\n"));
    } else if (path == "/to-file") {
        SendAll(fd, Reply(302, "Found", "", "Location: file:///etc/hostname\r\n"));
    } else if (path == "/stall") {
        hold();
    } else if (path == "/huge") {
        // No body byte follows, so a client can judge this reply by its announced length alone.
        SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\nConnection: close\r\n\r\n");
        hold();
    } else if (path == "/endless") {
        if (!SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        // Without a Content-Length the body lasts until the connection closes, so the loop runs
        // until a send fails or the server stops.
        const std::string chunk(16 * 1024, 'x');
        while (!Stopping() && SendAll(fd, chunk)) {
        }
    } else {
        SendAll(fd, Reply(404, "Not Found", "unknown path"));
    }
}

}  // namespace nettest
