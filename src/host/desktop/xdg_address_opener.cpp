#include "host/desktop/xdg_address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace host {

bool spawnDetached(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        errno = rc;
        return false;
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reaped off the main thread
    return true;
}

void XdgAddressOpener::open(std::string_view address) {
    if (address.empty()) {
        log_.warning("address opener: no address to open (empty text)");
        return;
    }
    // "--" is not passed: xdg-open takes exactly one argument, and argv keeps it one argument.
    if (!spawnDetached({program_, std::string(address)}))
        log_.error("address opener: cannot start " + program_ + ": " + std::strerror(errno));
}

}  // namespace host
