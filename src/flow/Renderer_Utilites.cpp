/*
 * Changes an image's alpha through a read, edit and write-back of its whole colour.
 */
#include "flow/Renderer_Utilites.h"

#include "platform/ui/Image.h"

namespace Utilites {

void Renderer_Utilites::SetAlpha(Platform::Image& image, float value) {
    glm::vec4 color = image.Color();
    color.a = value;
    image.SetColor(color);
}

}  // namespace Utilites
