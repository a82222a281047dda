#pragma once
// The save store's contents as a recording's header keeps them, and back: a replay starts from the
// store the run started from. Written and read side by side so the two cannot drift apart.
#include <nlohmann/json.hpp>

namespace Platform {
class SaveStore;
}

namespace App::RecordedSave {

/// Every readable entry as [key, type, value] ("int", "bool", "date_time" in nanoseconds since the
/// epoch, "string"), in key order.
nlohmann::json Capture(const Platform::SaveStore& store);
/// Replaces the store's contents with `saved` in one batch; entries that do not read are skipped with
/// a log line. False when the store could not be written.
bool Restore(Platform::SaveStore& store, const nlohmann::json& saved);

}  // namespace App::RecordedSave
