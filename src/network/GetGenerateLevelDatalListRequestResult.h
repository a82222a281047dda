#pragma once
// The level-table request's result: the base record and the table built from the body. The table is
// built whatever the outcome (no reply gives an empty table); when the body does not give one, the
// parse error says why, naming the row and cell.
#include <string>

#include "generators/LevelsGenerateTableDatas.h"
#include "network/BaseRequestResult.h"

namespace Network::API::Requests {

class GetGenerateLevelDatalListRequestResult : public BaseRequestResult {
public:
    GetGenerateLevelDatalListRequestResult() = default;
    /// Copies the base fields and builds the table from the body: parsing, so the request runs it on
    /// its worker thread.
    explicit GetGenerateLevelDatalListRequestResult(const BaseRequestResult& base);

    const Generators::LevelsGenerateTableDatas& LevelsGenerateTableDatas() const {
        return levelsGenerateTableDatas;
    }
    /// Why the body is not a level table: not UTF-8, not JSON, or not in the table's format (row and
    /// cell named). Empty when it parsed, and when there was no reply.
    const std::string& ParseError() const { return parseError; }

private:
    Generators::LevelsGenerateTableDatas levelsGenerateTableDatas;
    std::string parseError;
};

}  // namespace Network::API::Requests
