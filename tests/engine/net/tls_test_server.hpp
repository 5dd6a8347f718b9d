#pragma once
// A throw-away HTTPS server for the certificate test: makes a self-signed certificate with the
// openssl command line tool in `folder`, then runs `openssl s_server -www` on a free loopback port
// as a child process that serves one connection and exits. The destructor ends the child (by its
// process id) in case it is still waiting. ready() is false, with a reason, when openssl is missing
// or did not start.
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace nettest {

class TlsTestServer {
public:
    explicit TlsTestServer(const std::filesystem::path& folder);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool ready() const { return ready_; }
    const std::string& whyNot() const { return whyNot_; }
    int port() const { return port_; }

    // The openssl executable on PATH, or empty.
    static std::string FindOpenssl();

private:
    bool ready_ = false;
    std::string whyNot_;
    int port_ = 0;
    pid_t child_ = -1;
    int output_ = -1;
};

}  // namespace nettest
