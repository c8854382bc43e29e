// Opens an address with the desktop's handler: xdg-open, started by argv, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/os.h"
#include "platform/engine/services.h"

namespace host {

class XdgAddressOpener final : public engine::AddressOpener {
public:
    // program: the opener to run; tests point it at a stand-in.
    explicit XdgAddressOpener(engine::Log& log, std::string program = "xdg-open")
        : log_(log), program_(std::move(program)) {}
    void open(std::string_view address) override;

private:
    engine::Log& log_;
    std::string program_;
};

// Starts program with the arguments exactly as given and does not wait for it.
// false (with errno set) when it cannot be started.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace host
