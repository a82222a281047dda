/*
 * Registers the text component and describes its string, size and alignment as fields.
 */
#include "platform/ui/Text.h"

namespace Platform {

GA_REGISTER_COMPONENT(Text)

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
}

}  // namespace Platform
