/*
 * Holds the root type description for data assets, created on first use.
 */
#include "platform/core/DataAsset.h"

namespace Platform {

const TypeInfo& DataAsset::StaticType() {
    static TypeInfo info("DataAsset", TypeKind::Asset, nullptr);
    return info;
}

}  // namespace Platform
