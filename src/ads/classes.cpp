#include "ads/classes.h"

#include "ads/ads_manger.h"

namespace ads {

// The name scenes bind to, spelling included.
void addClasses(engine::ClassRegistry& classes) { classes.add<AdsManger>("AdsManger"); }

}  // namespace ads
