/*
 * Turns the save store into JSON rows and back. Capture writes one row of key, type name and value
 * per entry; Restore empties the store and feeds the rows to the setter that each type name
 * selects, all inside one batch. The type names join the two functions, so a name changed in one
 * must change in the other.
 */
#include "app/RecordedSave.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"

namespace App::RecordedSave {

nlohmann::json Capture(const Platform::SaveStore& store) {
    nlohmann::json out = nlohmann::json::array();
    for (const Platform::SaveStore::Entry& entry : store.Entries()) {
        // The variant's index is read as a ValueType, so the enumerators must follow the order of
        // the variant's alternatives; otherwise std::get throws.
        switch (static_cast<Platform::SaveStore::ValueType>(entry.value.index())) {
            case Platform::SaveStore::ValueType::Int:
                out.push_back({entry.key, "int", std::get<int>(entry.value)});
                break;
            case Platform::SaveStore::ValueType::Bool:
                out.push_back({entry.key, "bool", std::get<bool>(entry.value)});
                break;
            case Platform::SaveStore::ValueType::DateTime: {
                const auto since = std::get<Platform::SaveStore::TimePoint>(entry.value).time_since_epoch();
                // A whole number of nanoseconds avoids floating-point rounding: 1.5 s after the
                // epoch is stored as 1500000000.
                out.push_back({entry.key, "date_time",
                               static_cast<std::int64_t>(
                                   std::chrono::duration_cast<std::chrono::nanoseconds>(since).count())});
                break;
            }
            case Platform::SaveStore::ValueType::String:
                out.push_back({entry.key, "string", std::get<std::string>(entry.value)});
                break;
        }
    }
    return out;
}

bool Restore(Platform::SaveStore& store, const nlohmann::json& saved) {
    bool ok = true;
    const bool written = store.Batch([&] {
        // Here and below the call stands before `&& ok`, so an earlier failure cannot
        // short-circuit it: the remaining entries are still written and the failure is remembered.
        ok = store.DeleteAll() && ok;
        // The store is already emptied here, so a value that is not an array leaves it empty and
        // is no failure.
        if (!saved.is_array())
            return;
        for (const nlohmann::json& row : saved) {
            // Checking the shape first keeps the get calls below from throwing inside the batch. A
            // skipped row leaves `ok` as it was.
            if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string()) {
                Platform::Log::Warning("replay: a saved entry of the recording does not read ({}); skipped",
                                       row.dump());
                continue;
            }
            const std::string key = row[0].get<std::string>();
            const std::string type = row[1].get<std::string>();
            const nlohmann::json& value = row[2];
            // Name and JSON type must both fit: an "int" row holding "5" or 3.5 reaches the
            // warning at the end.
            if (type == "int" && value.is_number_integer())
                ok = store.SetInt(key, value.get<int>()) && ok;
            else if (type == "bool" && value.is_boolean())
                ok = store.SetBool(key, value.get<bool>()) && ok;
            else if (type == "date_time" && value.is_number_integer())
                ok = store.SetDateTime(
                         key, Platform::SaveStore::TimePoint(
                                  std::chrono::duration_cast<Platform::SaveStore::TimePoint::duration>(
                                      std::chrono::nanoseconds(value.get<std::int64_t>())))) &&
                     ok;
            else if (type == "string" && value.is_string())
                ok = store.SetString(key, value.get<std::string>()) && ok;
            else
                Platform::Log::Warning(
                    "replay: the saved entry '{}' of the recording does not read ({}); skipped", key,
                    row.dump());
        }
    });
    return written && ok;
}

}  // namespace App::RecordedSave
