/*
 * Passes one class table through the registration functions of the runtime, the app's modules and
 * the simulated ads; a new module's classes reach the table by a call added here.
 */
#include "app_classes/app_classes.h"

#include "ads/classes.h"
#include "adsim/simulated_ads.h"
#include "audio_visuals/classes.h"
#include "call/classes.h"
#include "callers/classes.h"
#include "menu/classes.h"
#include "runtime/runtime_classes.h"

namespace fakecall {

void addAppClasses(runtime::ClassTable& classes) {
    runtime::addRuntimeClasses(classes);
    menu::addClasses(classes);
    call::addClasses(classes);
    callers::addClasses(classes);
    audio_visuals::addClasses(classes);
    ads::addClasses(classes);
    adsim::addClasses(classes);
}

}  // namespace fakecall
