// The engine's own errors that app code can raise.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when a call needs a setting or reference that is empty (or whose target is gone).
// The runtime catches it around every call into a component and logs it as an error.
class NullReference : public std::runtime_error {
public:
    explicit NullReference(const std::string& what) : std::runtime_error("null reference: " + what) {}
};

}  // namespace engine
