// The camera permission as the browser keeps it: its stored answer (navigator.permissions), else
// the answer to its own prompt (getUserMedia). Granted, denied and dismissed reach the runtime
// on the frame after they come, logged as the desktop's dialog logs its answers; an answer holds
// for the run unless the user asks again. The browser's prompt is the dialog: nothing is drawn for it.
#pragma once

#include <set>
#include <string>

#include "platform/engine/os.h"
#include "platform/engine/services.h"

namespace host {

class WebPermissions final : public engine::Permissions {
public:
    explicit WebPermissions(engine::Log& log) : log_(log) {}

    bool isGranted(std::string_view permission) const override { return granted_.count(std::string(permission)) > 0; }
    // Only the camera is the browser's to grant; any other permission is denied at once.
    void request(std::string_view permission) override;
    // After an answer that was not a grant: asks the browser again (its prompt, where it still
    // shows one); nothing while a request is on its way or once granted.
    void askAgain();
    // Takes the browser's answer if it has come; run at the start of a frame.
    void answerPending();

private:
    engine::Log& log_;
    std::set<std::string, std::less<>> granted_;
    bool asked_ = false, answered_ = false;
};

}  // namespace host
