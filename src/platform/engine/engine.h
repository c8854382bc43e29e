// Everything a component can ask of the engine.
#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/engine/os.h"
#include "platform/engine/services.h"

namespace engine {

class Engine {
public:
    virtual ~Engine() = default;

    virtual Log& log() = 0;
    virtual const Time& time() const = 0;
    virtual Scenes& scenes() = 0;
    virtual Objects& objects() = 0;
    virtual const Screen& screen() const = 0;
    virtual Random& random() = 0;
    virtual Scheduler& scheduler() = 0;
    virtual MainThread& mainThread() = 0;
    virtual Permissions& permissions() = 0;
    virtual ShareSheet& shareSheet() = 0;
    virtual AddressOpener& addresses() = 0;
    virtual DeviceControls& device() = 0;

    // Further services by interface (cameras, audio, the ad SDKs); raises std::logic_error
    // when the app was started without one.
    template <class T>
    T& service() {
        if (T* found = optionalService<T>()) return *found;
        throw std::logic_error(std::string("no service of kind ") + typeid(T).name());
    }
    // The same for a service the caller can do without: nullptr when there is none.
    template <class T>
    T* optionalService() {
        return static_cast<T*>(findService(typeid(T)));
    }

protected:
    virtual void* findService(std::type_index kind) = 0;
};

}  // namespace engine
