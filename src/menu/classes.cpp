#include "menu/classes.h"

#include "menu/open_scenes.h"
#include "menu/scheduled_call.h"

namespace menu {

void addClasses(engine::ClassRegistry& classes) {
    classes.add<OpenScenes>("OpenScenes");
    classes.add<ShowBanner>("showbanner");  // the name scenes give it
    classes.add<ScheduledCall>("ScheduledCall");
}

}  // namespace menu
