#include "runtime/runtime_classes.h"

#include "runtime/audio/audio_source.h"
#include "runtime/button.h"

namespace runtime {

void addRuntimeClasses(ClassTable& classes) {
    classes.add<Button>("Button");
    classes.add<RuntimeAudioSource>("AudioSource");
}

}  // namespace runtime
