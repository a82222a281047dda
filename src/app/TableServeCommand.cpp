// `gunarena table serve FILE [--port N]`: a development server for a level table. It listens on
// 127.0.0.1 only (the default port 8765; 0 picks a free one), prints its address as the first line
// of stdout, and answers a GET of any path with FILE as "application/json". FILE is checked with the
// game's parser at start (exit 1 naming the row and cell) and read again at every request, so edits
// show up in the next game started against it; once malformed it is answered with status 500 and a
// JSON error object. One log line per request. Ctrl-C or SIGTERM stops it (exit 0).
#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "app/Output.h"
#include "generators/LevelsGenerateTableDatas.h"
#include "platform/log/Log.h"
#include "platform/net/HttpServer.h"

namespace App {
namespace {

constexpr int kDefaultPort = 8765;

struct ServeArguments {
    std::string file;
    int port = kDefaultPort;
};

struct TableFile {
    std::string text;
    std::string error;  ///< why the file cannot be served; empty when it can
    std::size_t rows = 0;
};

// Reads the file and parses it as the game does.
TableFile Load(const std::string& path) {
    TableFile table;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad()) {
        table.error = "cannot read " + path;
        return table;
    }
    table.text = text.str();
    Generators::LevelsGenerateTableDatas parsed;
    std::string error;
    if (!parsed.ParseJsonTableDatasToLevelsGenerateTableDatas(table.text, error))
        table.error = path + " is malformed: " + error;
    table.rows = parsed.LevelsGenerateDatas().size();
    return table;
}

int Serve(const ServeArguments& args) {
    const TableFile first = Load(args.file);
    if (!first.error.empty()) {
        Output::Error("gunarena table serve: {}\n", first.error);
        return 1;
    }
    if (first.rows == 0)
        Platform::Log::Warning("table serve: {} has no rows; a game never takes a table without rows",
                               args.file);

    // The stop signals are taken by this thread alone (sigwait below): the server's threads, made
    // after this, inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Platform::HttpServer server;
    std::string error;
    if (!server.Bind(args.port, error)) {
        Output::Error("gunarena table serve: {}\n", error);
        return 1;
    }
    const std::string file = args.file;
    server.SetHandler(
        [file](const Platform::HttpServerRequest& request, Platform::HttpServerResponse& response) {
            response.contentType = "application/json";
            if (request.method != "GET" && request.method != "HEAD") {
                response.status = 405;
                response.headers.Set("Allow", "GET, HEAD");
                response.body = nlohmann::json{{"error", "only GET is served"}}.dump();
            } else if (TableFile table = Load(file); !table.error.empty()) {
                response.status = 500;
                response.body = nlohmann::json{{"error", table.error}}.dump(
                    -1, ' ', false, nlohmann::json::error_handler_t::replace);
            } else {
                response.body = std::move(table.text);
            }
            Platform::Log::Info("table serve: {} {} -> {} ({} bytes)", request.method, request.target,
                                response.status, response.body.size());
        });
    // The address first, flushed, so that a script can read it before it sends anything.
    Output::Print("{}\n", server.BaseUrl());
    if (!Output::Flush())
        return 1;
    Platform::Log::Info("table serve: serving {} ({} rows) at {}; Ctrl-C stops", args.file, first.rows,
                        server.BaseUrl());
    server.Start();
    int received = 0;
    sigwait(&stopSignals, &received);
    Platform::Log::Info("table serve: {}; stopping", strsignal(received));
    server.Stop();
    return 0;
}

}  // namespace

void AddTableServeCommand(CLI::App& table, CommandRun& run) {
    auto args = std::make_shared<ServeArguments>();
    CLI::App* serve = table.add_subcommand(
        "serve",
        "Serve a level table over HTTP on 127.0.0.1 for a game started with --config {\"levelTableUrl\": "
        "\"http://127.0.0.1:PORT/\"}; the file is read again at every request");
    serve->fallthrough();
    serve->add_option("FILE", args->file, "Level table to serve (checked at start)")->required();
    serve->add_option("--port", args->port, "Port on 127.0.0.1; 0 picks a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    serve->callback([&run, args] { run = [args] { return Serve(*args); }; });
}

}  // namespace App
