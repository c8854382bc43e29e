#include "ads/classes.h"

#include "ads/ads_manger.h"

namespace ads {

void addClasses(engine::ClassRegistry& classes) { classes.add<AdsManger>("AdsManger"); }

}  // namespace ads
