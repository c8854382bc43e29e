#include "menu/classes.h"

#include "menu/open_scenes.h"

namespace menu {

void addClasses(engine::ClassRegistry& classes) {
    classes.add<OpenScenes>("OpenScenes");
    classes.add<ShowBanner>("showbanner");  // the name scenes give it
}

}  // namespace menu
