/*
 * Keeps named floats in a flat list, searched from the front by exact, case-sensitive name.
 */
#include "platform/graphics/MaterialPropertyBlock.h"

namespace Platform {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    for (auto& [key, stored] : floats) {
        if (key == name) {
            // Overwriting in place keeps names unique and in first-set order: setting a, b, then a
            // again leaves a, b.
            stored = value;
            return;
        }
    }
    floats.emplace_back(std::string(name), value);
}

float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [key, stored] : floats)
        if (key == name)
            return stored;
    return fallback;
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    for (const auto& entry : floats)
        if (entry.first == name)
            return true;
    return false;
}

}  // namespace Platform
