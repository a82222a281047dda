#pragma once
// Per-renderer overrides of shader properties, by name. Only floats: the built-in shader reads the
// ones MeshRenderer lists; any other name is kept and shown in the developer overlay, so game code
// can set what a future shader will read. A few names per renderer, so a flat list beats a map.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class MaterialPropertyBlock {
public:
    /// Sets or replaces a float property.
    void SetFloat(std::string_view name, float value);
    /// The property's value; `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const;
    /// Removes every property.
    void Clear() { floats.clear(); }
    bool IsEmpty() const { return floats.empty(); }
    /// Every property in the order first set.
    const std::vector<std::pair<std::string, float>>& Floats() const { return floats; }

private:
    std::vector<std::pair<std::string, float>> floats;
};

}  // namespace Platform
