/*
 * Registers the call screen's four component classes, each under a string equal to its C++ class
 * name.
 */
#include "call/classes.h"

#include "call/ringing.h"
#include "call/show_msg.h"
#include "call/timer.h"
#include "call/webcam.h"

namespace call {

void addClasses(engine::ClassRegistry& classes) {
    classes.add<ShowMSG>("ShowMSG");
    classes.add<Webcam>("Webcam");
    classes.add<Timer>("Timer");
    classes.add<Ringing>("Ringing");
}

}  // namespace call
