// The balance report: one HTML page with its plots inlined, drawn by gnuplot's SVG terminal.
#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/balance/Balance.h"
#include "platform/log/Log.h"

// Builds the report page as one string from a summary and the attempt lines. ReportHtml writes the
// sections in order and calls DrawPlot once per plot; DrawPlot puts a data file and a script into
// a scratch folder, RunGnuplot runs the program there, and the resulting SVG is pasted into the
// page. A plot that fails becomes a short paragraph, so the rest of the page does not depend on
// gnuplot. The flags section collects the line numbers it links to, and the last section prints
// exactly those lines, so flags must be written first.
extern char** environ;

namespace App::Balance {

namespace {

// Used for text between tags; the ampersand is handled in the same single pass as the others, so
// the entities written here are not escaped a second time.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// gnuplot's strings are single-quoted here; a quote inside is doubled.
std::string GnuplotString(const std::string& text) {
    // For example, it's becomes 'it''s', which gnuplot reads back as one string with a single
    // quote in it.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// A null shows as a dash, which is also what a figure missing from the summary becomes, since
// callers pass a null default. Floats are cut to six significant digits, so 0.6666666667 shows as
// 0.666667; integers are printed in full.
std::string Cell(const nlohmann::json& value) {
    if (value.is_null())
        return "–";
    if (value.is_number_float())
        return fmt::format("{:g}", value.get<double>());
    return Escape(value.dump());
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// One figure drawn against the level, with a curve per skill. Both extra and more are pasted into
// the script unquoted, so extra has to end its own line and more has to start with a comma to
// continue the plot command.
struct Plot {
    std::string title;
    std::string yLabel;
    std::string figure;  // the member of a level's skill cell that is drawn
    std::string extra;   // more gnuplot commands before `plot`
    std::string more;    // more curves after the skills'
};

// Runs gnuplot on `script` in `dir`; the SVG it wrote, or the reason there is none.
bool RunGnuplot(const std::string& gnuplot, const std::filesystem::path& dir, std::string& svg,
                std::string& error) {
    const std::string script = (dir / "plot.gp").string();
    const std::string log = (dir / "gnuplot.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // What gnuplot says on stderr goes to a file in the scratch folder, so that it can be quoted
    // in the error if the run fails.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> args{gnuplot, script};
    // argv points into the strings of args, which therefore must neither change nor go away before
    // the spawn call returns; the closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, gnuplot.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = fmt::format("{} could not be started (install Debian's gnuplot-nox)", gnuplot);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is repeated until it gives
    // another result.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string said = ReadText(log).value_or("");
        // Only the first 300 bytes of the log are quoted, to keep the message short in the page
        // and in the warning.
        error = fmt::format("{} failed{}{}", gnuplot, said.empty() ? "" : ": ", said.substr(0, 300));
        // posix_spawnp reports a missing program this way on some C libraries.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            error = fmt::format("{} is not installed (Debian's gnuplot-nox)", gnuplot);
        return false;
    }
    const std::optional<std::string> text = ReadText((dir / "plot.svg").string());
    // gnuplot opens its file with an XML declaration, which has no place in the middle of an HTML
    // page, so everything before the svg tag is cut off. A missing file and one without the tag
    // end in the same error.
    const std::size_t start = text ? text->find("<svg") : std::string::npos;
    if (start == std::string::npos) {
        error = fmt::format("{} wrote no SVG", gnuplot);
        return false;
    }
    svg = text->substr(start);
    return true;
}

std::string DrawPlot(const Plot& plot, const nlohmann::json& summary, const std::string& gnuplot) {
    namespace fs = std::filesystem;
    // The order of the skills fixes the columns of the data file: the level is column 1 and skill
    // i is column i + 2, so with weak, good and best the columns are 2, 3 and 4.
    const std::vector<std::string> skills = summary["grid"]["skills"].get<std::vector<std::string>>();
    std::string data;
    for (const auto& row : summary["levels"]) {
        data += std::to_string(row["level"].get<int>());
        for (const std::string& skill : skills) {
            const nlohmann::json value = row["skills"].contains(skill)
                                             ? row["skills"][skill].value(plot.figure, nlohmann::json())
                                             : nlohmann::json();
            // A skill without a cell, a missing figure and a null one all become a question mark.
            // The column still has to be filled, as otherwise the values of later skills would
            // slide into the wrong curve.
            data += value.is_number() ? fmt::format(" {}", value.get<double>()) : std::string(" ?");
        }
        data += "\n";
    }
    // mkdtemp replaces the six X in place, so templ holds the real folder name only after the
    // call. Each plot gets a folder of its own and fixed file names can be used inside it.
    std::string templ = (fs::temp_directory_path() / "gunarena-plot-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr)
        return "<p class=\"noplot\">no plot: a scratch folder could not be made</p>\n";
    const fs::path dir(templ);
    std::string script = "set terminal svg size 760,360 dynamic font 'sans,11' background rgb 'white'\n";
    script += "set output " + GnuplotString((dir / "plot.svg").string()) + "\n";
    // Declaring the question mark as missing makes gnuplot treat such an entry as no data instead
    // of trying to read it as a number.
    script += "set datafile missing '?'\nset key outside right top\nset grid\n";
    script += "set xlabel 'level'\nset ylabel " + GnuplotString(plot.yLabel) + "\n";
    script += "set title " + GnuplotString(plot.title) + "\n";
    // One tick per level, and half a level of room on the left and right so that the outermost
    // points do not sit on the frame. The plot's own settings come next because they must precede
    // the plot command.
    script += "set xtics 1\nset offsets 0.5, 0.5, 0, 0\n" + plot.extra;
    script += "plot ";
    // Each curve is one item of a single comma-separated plot command; separate commands would
    // each draw a new graph.
    for (std::size_t i = 0; i < skills.size(); ++i)
        script += fmt::format("{}{} using 1:{} with linespoints pt 7 ps 0.6 title {}", i == 0 ? "" : ", ",
                              GnuplotString((dir / "data.dat").string()), i + 2, GnuplotString(skills[i]));
    script += plot.more + "\n";
    std::string error, svg;
    std::string html;
    // The chain stops at the first failure, so gnuplot runs only once both files are written, and
    // error holds the reason of the step that failed.
    if (!WriteText((dir / "data.dat").string(), data, error) ||
        !WriteText((dir / "plot.gp").string(), script, error) || !RunGnuplot(gnuplot, dir, svg, error)) {
        Platform::Log::Warning("balance: the plot '{}' is left out: {}", plot.title, error);
        html = "<p class=\"noplot\">no plot: " + Escape(error) + "</p>\n";
    } else {
        html = "<figure>" + svg + "</figure>\n";
    }
    // The SVG is already in memory, so the folder can go whether or not the plot succeeded.
    // Passing an error code keeps a failed removal from throwing and losing the page.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return html;
}

}  // namespace

std::string ReportHtml(const nlohmann::json& summary, const std::vector<std::string>& attemptLines,
                       const std::string& gnuplot) {
    // The grid, campaigns, levels and flags members are read without a test for their presence, so
    // the summary must carry them; upgrade_prices may be absent.
    const nlohmann::json& grid = summary["grid"];
    const std::vector<std::string> skills = grid["skills"].get<std::vector<std::string>>();
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html +=
        "<title>Gun Arena balance</title>\n<style>\n"
        "body{font-family:sans-serif;margin:2em;max-width:70em}"
        "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}"
        "th{background:#f0f0f0}.flag{color:#a00}.noplot{color:#a00}"
        "pre{margin:0;font-size:0.8em;white-space:pre-wrap}pre:target{background:#ffd}\n"
        "</style>\n</head>\n<body>\n";
    html += "<h1>Gun Arena balance</h1>\n";
    // An empty table name in the grid is shown as the shipped table.
    html += fmt::format(
        "<p>Levels {}–{}, skills {}, seeds 1–{}, table {}, max {} simulated s per campaign "
        "(0: the sim's own budget).</p>\n",
        grid["levels"]["from"].get<int>(), grid["levels"]["to"].get<int>(), Escape(Joined(skills)),
        grid["seeds"].get<int>(),
        Escape(grid["table"].get<std::string>().empty() ? std::string("shipped")
                                                        : grid["table"].get<std::string>()),
        grid["max_seconds"].dump());
    html += "<p>Campaigns:";
    for (const auto& [name, count] : summary["campaigns"].items())
        html += fmt::format(" {} {};", Escape(name), count.dump());
    html += "</p>\n";

    // Upgrade prices as dashed lines across the coin curve (as functions, so that the y range holds them).
    std::string prices;
    // Each price adds a constant function to the plot command, starting with a comma because it
    // follows the skills' curves. Without prices the text stays empty and the command simply ends
    // there.
    if (summary.contains("upgrade_prices"))
        for (const auto& price : summary["upgrade_prices"])
            prices += fmt::format(", {} with lines dt 2 lc rgb '#999999' title {}", price.value("start", 0.0),
                                  GnuplotString(fmt::format("{} {}", price.value("key", std::string("?")),
                                                            price.value("start", 0.0))));
    // The share axis reaches 1.05 so that a curve at 1 stays clear of the frame. The clear time
    // plot has a pale band from 20 to 60 seconds over its full width, placed behind the curves;
    // the open-ended ranges start at 0 and let gnuplot choose the top.
    const Plot plots[] = {
        {"First-try clear share", "share of campaigns", "first_try_share", "set yrange [0:1.05]\n", ""},
        {"Median clear time", "simulated seconds", "clear_seconds_median",
         "set object 1 rect from graph 0, first 20 to graph 1, first 60 fc rgb '#eef6ee' behind\nset yrange "
         "[0:*]\n",
         ""},
        {"Defeats before the clear (mean)", "defeats", "defeats_mean", "set yrange [0:*]\n", ""},
        {"Coin balance once cleared (median), against the upgrade prices", "coins", "coins_balance_median",
         "set yrange [0:*]\n", prices},
    };
    html += "<h2>Plots</h2>\n";
    for (const Plot& plot : plots)
        html += DrawPlot(plot, summary, gnuplot);

    // Flags, each pointing at its attempt lines below.
    std::set<std::size_t> wanted;
    html += "<h2 id=\"flags\">Flags</h2>\n";
    const nlohmann::json& flags = summary["flags"];
    if (flags.empty())
        html += "<p>None.</p>\n";
    else
        html += "<ul>\n";
    std::size_t n = 0;
    for (const auto& flag : flags) {
        ++n;
        std::string links;
        for (const auto& line : flag.value("lines", nlohmann::json::array())) {
            const std::size_t number = line.get<std::size_t>();
            wanted.insert(number);
            // The link target must match the id given to the line's block at the end of the page;
            // the style rule for a targeted block then highlights the line that was followed.
            links += fmt::format(" <a href=\"#line-{0}\">{0}</a>", number);
        }
        // A flag with a seed concerns one campaign; one without is shown for the skill alone.
        std::string who = Escape(flag.value("skill", std::string()));
        if (flag.contains("seed"))
            who += " seed " + flag["seed"].dump();
        html += fmt::format("<li id=\"flag-{}\" class=\"flag\"><b>{}</b> at level {} for {}: {}{}</li>\n", n,
                            Escape(flag.value("kind", std::string())), flag.value("level", 0), who,
                            Escape(flag.value("detail", std::string())),
                            links.empty() ? std::string() : "; attempt lines" + links);
    }
    if (!flags.empty())
        html += "</ul>\n";

    // The header has six columns per skill, and the row loop below must write six cells per skill
    // in the same order or the table shifts.
    html += "<h2>Per level</h2>\n<table>\n<tr><th>level</th><th>boss</th>";
    for (const std::string& skill : skills)
        html += fmt::format(
            "<th>{0} first try</th><th>{0} defeats mean / worst</th><th>{0} clear s</th>"
            "<th>{0} coins won</th><th>{0} balance</th><th>{0} health in</th>",
            Escape(skill));
    html += "</tr>\n";
    for (const auto& row : summary["levels"]) {
        html += fmt::format("<tr><td>{}</td><td>{}</td>", row["level"].get<int>(),
                            row.value("boss", false) ? "boss" : "");
        for (const std::string& skill : skills) {
            // A skill that has no figures for this level gets an empty object, so its six cells
            // are still written, filled with dashes.
            const nlohmann::json cell = row["skills"].value(skill, nlohmann::json::object());
            html += fmt::format("<td>{}</td><td>{} / {}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>",
                                Cell(cell.value("first_try_share", nlohmann::json())),
                                Cell(cell.value("defeats_mean", nlohmann::json())),
                                Cell(cell.value("defeats_worst", nlohmann::json())),
                                Cell(cell.value("clear_seconds_median", nlohmann::json())),
                                Cell(cell.value("coins_won_mean", nlohmann::json())),
                                Cell(cell.value("coins_balance_median", nlohmann::json())),
                                Cell(cell.value("health_on_entering_median", nlohmann::json())));
        }
        html += "</tr>\n";
    }
    html += "</table>\n";

    html += "<h2 id=\"lines\">Attempt lines the flags point at</h2>\n<p>Numbered as in attempts.jsonl.</p>\n";
    for (const std::size_t number : wanted) {
        const std::string text = number >= 1 && number <= attemptLines.size()
                                     ? attemptLines[number - 1]
                                     : std::string("(not in attempts.jsonl)");
        html += fmt::format("<pre id=\"line-{0}\">{0}: {1}</pre>\n", number, Escape(text));
    }
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace App::Balance
