/*
 * Registers the runtime's built-in component types in a ClassTable under the names that scene
 * files write as "class". The scene parser refuses a class it cannot find there, so changing a
 * string here breaks the files that use it.
 */
#include "runtime/runtime_classes.h"

#include "runtime/audio/audio_source.h"
#include "runtime/button.h"
#include "runtime/widgets/rect_transform.h"
#include "runtime/widgets/text_field.h"
#include "runtime/widgets/widgets.h"

namespace runtime {

void addRuntimeClasses(ClassTable& classes) {
    classes.add<Button>("Button");
    classes.add<RuntimeAudioSource>("AudioSource");
    classes.add<RuntimeImage>("Image");
    classes.add<RuntimeRawImage>("RawImage");
    classes.add<RuntimeText>("Text");
    classes.add<RuntimeTextField>("TextField");
    classes.add<RuntimeAspectRatioFitter>("AspectRatioFitter");
    classes.add<RectTransform>("RectTransform");
}

}  // namespace runtime
