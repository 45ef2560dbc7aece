/*
 * Keeps a limited number of child processes going and gathers their output in one thread. Run
 * fills the free slots through StartChild, sleeps in poll until some pipe has data or has ended,
 * and lets Drain append what arrived to the child's record. A child is waited for only after both
 * its pipes have ended, which frees its slot for the next one. Results stay in the caller's order
 * because each running entry carries its index into the children.
 */
#include "app/sim/Sweep.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace Sim {

namespace {

// A child in flight. It owns the read ends of both pipes but has no destructor, so copies are
// harmless and closing is up to Run; -1 marks an end already closed.
struct Running {
    size_t index = 0;
    pid_t pid = -1;
    int outFd = -1, errFd = -1;
};

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Starts one child with its stdout and stderr on fresh pipes; false with startError set.
bool StartChild(const std::string& program, Sweep::Child& child, Running& running) {
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    // Close-on-exec keeps these ends out of the other children. A sibling holding a copied write
    // end would delay end of file until it exited too. The dup2 copies below lose the flag, so the
    // child keeps its own stdout and stderr.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        // The error text is taken before the closes, which may change errno.
        child.startError = std::string("no pipe: ") + std::strerror(errno);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            if (fd >= 0)
                ::close(fd);
        return false;
    }
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), child.args.begin(), child.args.end());
    // These pointers lead into the strings of argv, so argv must not change until the spawn is
    // done.
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    pid_t pid = -1;
    // A bare name is looked up on PATH, as a shell would; a path is taken as it is.
    const bool bare = program.find('/') == std::string::npos;
    const int failed = bare ? ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, cargv.data(), environ)
                            : ::posix_spawn(&pid, program.c_str(), &actions, nullptr, cargv.data(), environ);
    // The parent must also drop its write ends, or its reads would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (failed != 0) {
        // The spawn calls return the error number instead of setting errno.
        child.startError = program + ": " + std::strerror(failed);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return false;
    }
    child.started = true;
    running.pid = pid;
    running.outFd = outPipe[0];
    running.errFd = errPipe[0];
    return true;
}

// Reads what is there; false once the pipe has ended.
bool Drain(int fd, std::string& into) {
    char buffer[65536];
    // One read per call: the pipes are blocking, so a second could hang. Anything beyond the
    // buffer is reported by the next poll.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<size_t>(n));
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

std::string Sweep::Child::HowItEnded() const {
    // Tested first, since a child that never started still has signal 0 and would read as exited
    // with status -1.
    if (!started)
        return "could not start: " + startError;
    if (signal != 0)
        return "was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "exited with status " + std::to_string(exitStatus);
}

std::string Sweep::SelfExecutable() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::vector<Sweep::Child> Sweep::Run(const std::string& program, std::vector<Child> children, int parallel) {
    // With a limit of 0 nothing would ever start and the loop below would spin forever.
    parallel = std::max(1, parallel);
    std::vector<Running> running;
    size_t next = 0;
    while (next < children.size() || !running.empty()) {
        while (next < children.size() && static_cast<int>(running.size()) < parallel) {
            Running r;
            r.index = next;
            if (StartChild(program, children[next], r))
                running.push_back(r);
            // Advances after a failed start too: that child keeps its startError and takes no
            // slot.
            ++next;
        }
        if (running.empty())
            continue;

        std::vector<pollfd> fds;
        for (const Running& r : running)
            for (int fd : {r.outFd, r.errFd})
                if (fd >= 0)
                    fds.push_back({fd, POLLIN, 0});
        // Waits without a timeout. After an interruption no descriptor is flagged, so the pass
        // does nothing and polls again.
        if (!fds.empty() && ::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;

        for (Running& r : running) {
            Child& child = children[r.index];
            for (const pollfd& p : fds) {
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                // Nothing is opened during this pass, so a number closed here cannot come back as
                // another child's pipe.
                if (p.fd == r.outFd && !Drain(r.outFd, child.out))
                    CloseFd(r.outFd);
                else if (p.fd == r.errFd && !Drain(r.errFd, child.err))
                    CloseFd(r.errFd);
            }
        }
        // A child whose pipes have both ended is collected.
        for (auto it = running.begin(); it != running.end();) {
            if (it->outFd >= 0 || it->errFd >= 0) {
                ++it;
                continue;
            }
            // Reading to the end before waiting avoids a deadlock with a child blocked on a full
            // pipe.
            int status = 0;
            while (::waitpid(it->pid, &status, 0) < 0 && errno == EINTR) {
            }
            Child& child = children[it->index];
            if (WIFEXITED(status))
                child.exitStatus = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                child.signal = WTERMSIG(status);
            it = running.erase(it);
        }
    }
    // Only after a failed poll: nothing is left running behind us.
    for (Running& r : running) {
        ::kill(r.pid, SIGTERM);
        // Closed before the wait, so a child stuck writing is released instead of blocking it.
        CloseFd(r.outFd);
        CloseFd(r.errFd);
        int status = 0;
        ::waitpid(r.pid, &status, 0);
        children[r.index].signal = SIGTERM;
    }
    return children;
}

}  // namespace Sim
