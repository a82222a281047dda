/*
 * Builds the level table from a reply body in stages: UTF-8 check, empty-body exit, then parsing.
 * The status code is not consulted, so the body of an error reply is parsed too.
 */
#include "network/GetGenerateLevelDatalListRequestResult.h"

#include <fmt/format.h>

#include <string_view>

namespace Network::API::Requests {
namespace {

// The offset of the first byte that does not belong to well-formed UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned min = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Leads 0xc0 and 0xc1 could only start overlong forms, and those above 0xf4 only codes
        // past 0x10ffff, so they fall through to the rejection.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            min = 0x80;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            min = 0x800;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            min = 0x10000;
        } else {
            return i;
        }
        // Must precede the loop, which reads up to `length` - 1 bytes past the lead.
        if (i + length > text.size())
            return i;
        // Keeps the lead's payload bits: 5, 4 or 3 for lengths 2, 3 and 4. For e2 82 ac the code
        // grows from 0x2 to 0x82 to 0x20ac.
        unsigned code = lead & (0xff >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return i;
            code = (code << 6) | (next & 0x3f);
        }
        // Rejects overlong forms (e0 80 80 decodes to 0, below 0x800) and surrogates (ed a0 80
        // decodes to 0xd800).
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

GetGenerateLevelDatalListRequestResult::GetGenerateLevelDatalListRequestResult(const BaseRequestResult& base)
    : BaseRequestResult(base) {
    if (const std::size_t bad = FirstInvalidUtf8(response); bad != std::string_view::npos) {
        parseError = fmt::format("the body is not UTF-8 text (byte {})", bad);
        return;
    }
    // An empty body (no reply at all, or an empty one) is an absent table: no rows, no error.
    if (response.empty())
        return;
    std::string error;
    // Parsed into a local, so a failed parse leaves the member table empty.
    Generators::LevelsGenerateTableDatas table;
    if (table.ParseJsonTableDatasToLevelsGenerateTableDatas(response, error))
        levelsGenerateTableDatas = std::move(table);
    else
        parseError = std::move(error);
}

}  // namespace Network::API::Requests
