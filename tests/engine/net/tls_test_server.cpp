/*
 * Runs the openssl tool twice: once to the end, to write a key and a certificate, and once as a
 * background server whose output comes back through a pipe. The constructor waits up to ten
 * seconds for the word ACCEPT in that output before it sets ready_. A step that fails stores its
 * reason in whyNot_ and leaves ready_ false, so callers check ready() before they use the port.
 * The object owns the server process and the read end of the pipe, and the destructor ends and
 * reaps the process before it closes the pipe.
 */
#include "tests/engine/net/tls_test_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/engine/net/loopback_server.hpp"

extern char** environ;

namespace nettest {
namespace {

// Starts `program` with `args`; stdout goes to `stdoutFd` (or /dev/null when -1), stderr to /dev/null.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd) {
    // The array borrows the characters of `program` and `args`, which outlive the spawn call. The
    // program comes first by convention and a null pointer must end the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0) {
        // The copy made by dup2 does not inherit close-on-exec, so the child keeps its stdout
        // while the original pipe ends close when openssl starts.
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number, 0 for success. It does not search PATH, which is why
    // FindOpenssl supplies a path.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

}  // namespace

std::string TlsTestServer::FindOpenssl() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/openssl";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

TlsTestServer::TlsTestServer(const std::filesystem::path& folder) {
    const std::string openssl = FindOpenssl();
    if (openssl.empty()) {
        whyNot_ = "the openssl command line tool is not installed";
        return;
    }
    std::filesystem::create_directories(folder);
    const std::string key = (folder / "key.pem").string();
    const std::string cert = (folder / "cert.pem").string();
    const pid_t maker = Spawn(openssl,
                              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-days",
                               "1", "-keyout", key, "-out", cert},
                              -1);
    int status = 0;
    // Waits for the tool to finish, because the server needs both files. The exit code has a
    // meaning only after a normal exit, so WIFEXITED is tested first.
    if (maker < 0 || waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        whyNot_ = "openssl could not make a certificate";
        return;
    }

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        whyNot_ = "no pipe for openssl's output";
        return;
    }
    port_ = LoopbackServer::ClosedPort();
    child_ = Spawn(openssl,
                   {"s_server", "-accept", "127.0.0.1:" + std::to_string(port_), "-www", "-naccept", "1", "-cert",
                    cert, "-key", key},
                   pipeFds[1]);
    // The parent must give up its write end, or read would not report the end of output when the
    // child exits early.
    close(pipeFds[1]);
    output_ = pipeFds[0];
    if (child_ < 0) {
        whyNot_ = "openssl s_server did not start";
        return;
    }
    // s_server prints ACCEPT once it listens.
    std::string seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find("ACCEPT") == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd waiter{output_, POLLIN, 0};
        if (poll(&waiter, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) break;
        // Output is collected because the word may be split between two reads, such as "ACC" and
        // "EPT".
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    ready_ = seen.find("ACCEPT") != std::string::npos;
    if (!ready_) whyNot_ = "openssl s_server did not start listening";
}

TlsTestServer::~TlsTestServer() {
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (child_ > 0) {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

}  // namespace nettest
