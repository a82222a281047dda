/*
 * Collects the relative names of a folder's regular files, sorts them, then feeds each name and
 * the file's bytes into one running 64-bit hash. An error left by the walk is logged and gives 0.
 */
#include "platform/record/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {

namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

// The cast to an unsigned byte matters: where char is signed, a byte of 0x80 or more would be
// sign-extended and also flip the hash's upper 56 bits.
void Mix(std::uint64_t& hash, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<std::uint8_t>(data[i]);
        hash *= kPrime;
    }
}

}  // namespace

std::uint64_t ContentHash(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(fs::relative(it->path(), folder, error).generic_string());
    if (error) {
        Log::Warning("content hash: cannot read the folder {}: {}", folder, error.message());
        return 0;
    }
    // Directory iteration has no specified order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kOffset;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        Mix(hash, name.data(), name.size() + 1);  // the terminating zero keeps names and bytes apart
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually falls short of the buffer; gcount keeps stale bytes out.
            Mix(hash, buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return hash;
}

}  // namespace Platform
