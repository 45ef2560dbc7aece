#pragma once

#include <string>
#include <vector>

namespace Sim {

// Runs one program many times in parallel child processes and collects what each printed.
// The children are started straight from an argument vector (posix_spawn, no shell), so no
// argument is ever read as a command; their output comes back through pipes.
//
//     std::vector<Sweep::Child> done = Sweep::Run("/proc/self/exe", {{"--seed", "1"}, ...}, 8);
class Sweep {
  public:
    struct Child {
        std::vector<std::string> args;  // without the program itself
        // Filled by Run:
        bool started = false;
        std::string startError;  // why it could not be started
        int exitStatus = -1;     // its exit status when it exited
        int signal = 0;          // the signal that ended it, else 0
        std::string out, err;

        bool Exited(int status) const { return started && signal == 0 && exitStatus == status; }
        // "exited with status 2", "was killed by signal 11 (Segmentation fault)", "could not start: ...".
        std::string HowItEnded() const;
    };

    // Runs `program` (a path, or a bare name looked up on PATH) once per child, at most `parallel` (at least
    // 1) at a time, and answers the children in the order given, each with its output and how it ended.
    static std::vector<Child> Run(const std::string& program, std::vector<Child> children, int parallel);

    // The program running now, as a path another process can start.
    static std::string SelfExecutable();
};

}  // namespace Sim
