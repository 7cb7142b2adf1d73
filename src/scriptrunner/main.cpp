// The script runner: the process in which the program runs its users' chart
// scripts (scripting/script_runner.h starts it). It reads its channel on
// descriptor 3, caps its own memory and ends with the program.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "scripting/script_runner_service.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QORVEL_RUNNER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QORVEL_RUNNER_SANITIZED 1
#endif
#endif

namespace {

constexpr int kChannelFd = 3;
// The whole process, beside the script's own cap of 256 MB: code, stacks and the chart.
constexpr rlim_t kAddressSpaceLimit = rlim_t{1} << 30;

}  // namespace

int main() {
    // Ends with the program, even in the middle of a long call.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Nothing of the program but the channel stays open here.
    ::syscall(SYS_close_range, kChannelFd + 1, ~0u, 0);
#ifndef QORVEL_RUNNER_SANITIZED
    // The sanitizers that map shadow memory need more address space than this.
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    if (::fcntl(kChannelFd, F_GETFD) < 0) {
        std::fprintf(stderr, "qorvel-script-runner: started without its channel; the program starts it.\n");
        return 2;
    }
    return qorvel::ServeScriptRequests(kChannelFd);
}
