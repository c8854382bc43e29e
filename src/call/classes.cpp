#include "call/classes.h"

#include "call/show_msg.h"

namespace call {

void addClasses(engine::ClassRegistry& classes) {
    classes.add<ShowMSG>("ShowMSG");
}

}  // namespace call
