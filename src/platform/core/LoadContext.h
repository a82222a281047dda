#pragma once
// What a field needs while it is read from content or copied with its object.
#include <string>
#include <string_view>

namespace Platform {

class GameObject;
class Component;
class DataAsset;

/// Resolves references met while loading one file. Errors are collected; the loader then
/// discards everything the file made, so nothing half-made is left behind.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// An object of the file being loaded, by its "id"; nullptr when there is none.
    virtual GameObject* FindObjectById(std::string_view id) = 0;
    /// The root object of a template (loaded on first use); nullptr after reporting an error.
    virtual GameObject* FindTemplate(std::string_view name, const std::string& path) = 0;
    /// A data asset (loaded on first use); nullptr after reporting an error.
    virtual DataAsset* FindAsset(std::string_view name, const std::string& path) = 0;
    /// Records an error at a JSON path of the current file.
    virtual void Error(const std::string& path, const std::string& message) = 0;
};

/// Maps objects of a copied tree to their copies; anything outside the tree maps to itself.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual GameObject* Map(GameObject* original) const = 0;
    virtual Component* Map(Component* original) const = 0;
};

}  // namespace Platform
