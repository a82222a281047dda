// The level table as a file and as the server's reply. The first byte picks the path: even bytes
// parse the text as the shipped default file is parsed, odd ones hand it to the level-table request's
// result as a 2xx reply body. Promises checked: a rejected table names its row or cell (or what is
// wrong with the text) and leaves the table exactly as it was; a reply body that is not UTF-8 or not a
// table gives a parse error and no rows.
#include <string>

#include "FuzzSupport.h"
#include "generators/LevelsGenerateTableDatas.h"
#include "network/GetGenerateLevelDatalListRequestResult.h"
#include "platform/log/Log.h"
#include "platform/net/HttpResponse.h"

namespace {

constexpr const char* kKnownTable =
    R"({"values": [["version", "7"], ["9", "42", "1,5", "1", "1", "1", "5", "0"]]})";

// The table in use before each input: parsed once, copied for each.
struct Known {
    Known() {
        std::string error;
        FUZZ_EXPECT(table.ParseJsonTableDatasToLevelsGenerateTableDatas(kKnownTable, error), error);
        json = table.ToJson().dump();
    }
    Generators::LevelsGenerateTableDatas table;
    std::string json;
};

void FromFile(std::string_view text) {
    static const Known known;
    Generators::LevelsGenerateTableDatas table = known.table;
    const std::string& before = known.json;
    std::string error;
    if (table.ParseJsonTableDatasToLevelsGenerateTableDatas(text, error)) {
        for (const Generators::LevelGenerateData& row : table.LevelsGenerateDatas())
            (void)row.ToJson().dump();
        return;
    }
    FUZZ_EXPECT(!error.empty(), std::string("rejected without a reason"));
    FUZZ_EXPECT(table.ToJson().dump() == before, "a rejected table changed the one in use: " + error);
}

void FromReply(std::string_view body) {
    Platform::HttpResponse reply;
    reply.finished = true;
    reply.status = 200;
    reply.body = std::string(body);
    const Network::API::Requests::BaseRequestResult base(reply);
    FUZZ_EXPECT(base.IsValid() && base.Code() == 200 && base.Response() == reply.body,
                std::string("the base record does not carry the reply"));
    const Network::API::Requests::GetGenerateLevelDatalListRequestResult result(base);
    if (result.ParseError().empty()) {
        if (body.empty())
            FUZZ_EXPECT(result.LevelsGenerateTableDatas().LevelsGenerateDatas().empty(),
                        std::string("an empty body gave rows"));
        // What the request accepted, the file path accepts too: the two read the same format.
        Generators::LevelsGenerateTableDatas table;
        std::string error;
        FUZZ_EXPECT(body.empty() || table.ParseJsonTableDatasToLevelsGenerateTableDatas(body, error),
                    "the reply was taken but the same text as a file is rejected: " + error);
        return;
    }
    FUZZ_EXPECT(result.LevelsGenerateTableDatas().LevelsGenerateDatas().empty(),
                "a rejected reply still gave rows: " + result.ParseError());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text = Fuzz::Text(data + 1, size - 1);
    if ((data[0] & 1) == 0)
        FromFile(text);
    else
        FromReply(text);
    return 0;
}
