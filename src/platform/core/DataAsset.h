#pragma once
// A data asset: designer data that lives outside scenes (weapon stats, scene lists, collections).
// Loaded once from content/assets and shared by everything that refers to it for the whole run.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace Platform {

class DataAsset : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    /// The asset's name in content (its file path under assets/, without ".json").
    const std::string& AssetName() const { return assetName; }
    void SetAssetName(std::string name) { assetName = std::move(name); }

    /// Called once after its fields were loaded from content.
    virtual void OnLoaded() {}

private:
    std::string assetName;
};

}  // namespace Platform
