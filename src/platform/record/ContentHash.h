#pragma once
// A fingerprint of a content folder: every file's path (relative, '/'-separated) and bytes, in path
// order. Two folders with the same files give the same hash on every machine.
#include <cstdint>
#include <string>

namespace Platform {

/// 64-bit FNV-1a over the folder's files; 0 when the folder cannot be read (logged).
std::uint64_t ContentHash(const std::string& folder);

}  // namespace Platform
