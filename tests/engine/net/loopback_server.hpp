#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the web request tests. It listens on a free port, serves
// one connection at a time on its own thread, and stops when destroyed or, at the latest, after
// kLifetimeSeconds, so a failing test never leaves it behind. Fixed paths:
//   /text      200 "hello, world"            /missing   404 "no such page"
//   /bom       200 UTF-8 byte-order mark + "hi"
//   /echo      200 with the request head as the body
//   /stall     reads the request, never answers
//   /endless   200 without a length, then data until the client goes
//   /huge      200 announcing 10 GB, then nothing
//   /to-text   302 to /text                  /to-file   302 to file:///etc/hostname
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class LoopbackServer {
public:
    static constexpr int kLifetimeSeconds = 30;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    int connections() const { return connections_.load(); }
    std::string lastRequest() const;

    // A loopback port nothing listens on (connecting to it is refused).
    static int ClosedPort();

private:
    void Run();
    void Serve(int fd);
    bool Stopping() const;

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread thread_;
};

}  // namespace nettest
