// Campaign processes: spawned each in a process group of its own (so that a Ctrl-C on the terminal
// reaches this process alone, and it stops exactly the children it started), read through a pipe.
#include "app/balance/Runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"

// Runs the campaigns as child processes, at most a given number at once, and collects what they
// print. RunCampaigns is a single-threaded loop: it looks at the stop flag, fills free places
// through Spawn, waits briefly on all pipes, and lets Drain read those with news. Drain cuts the
// bytes into lines and TakeLine stores each in its campaign. The end of a pipe is what marks a
// campaign as over; only then is the process waited for and its campaign moved to the result.
extern char** environ;

namespace App::Balance {

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait for output in one pass, and so also roughly how late a stop request, the kill
// deadline or the progress line can be noticed while the children are silent.
constexpr int kPollMs = 100;
// How long children have to end by themselves after SIGTERM before SIGKILL follows.
constexpr auto kKillAfter = std::chrono::seconds(5);
constexpr auto kProgressEvery = std::chrono::milliseconds(500);

// A running campaign with its process and the read end of its pipe. Nothing is closed on
// destruction: the main loop must close fd and reap pid before it drops the entry.
struct Child {
    Campaign campaign;
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last newline
    bool reaped = false;
    int levelsWon = 0;
};

// Starts one campaign; false (logged) when it cannot be started.
bool Spawn(const RunOptions& options, Child& child) {
    int fds[2];
    // Both ends close on exec, so a child keeps only the copy made for its stdout and does not
    // inherit the read ends of other campaigns.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Platform::Log::Error("balance: no pipe for a campaign: {}", std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string log =
        options.logDir.empty()
            ? std::string()
            : fmt::format("{}/{}-{}.log", options.logDir, child.campaign.key.skill, child.campaign.key.seed);
    // Without a log folder the child shares this process's stderr.
    if (!log.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals and the signal mask are inherited across exec. Resetting both makes the
    // child react to SIGTERM in the default way until it installs something else, whatever this
    // process has set up for itself.
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 means a new group whose id is the child's pid; the kill calls with a negative pid in
    // RunCampaigns rely on this.
    posix_spawnattr_setpgroup(&attr, 0);
    // The attributes set above have no effect unless their flags are given here.
    posix_spawnattr_setflags(
        &attr, static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    std::vector<std::string> args = options.command(child.campaign.key);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // An empty command is reported as an invalid argument without calling spawn, since argv[0]
    // would be a null pointer.
    const int spawned =
        args.empty() ? EINVAL : posix_spawnp(&child.pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent must give up its write end in either case: while it stays open, reading never
    // reaches the end of the pipe and the campaign would never count as over.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        Platform::Log::Error("balance: cannot start {}: {}", args.empty() ? "a campaign" : args[0],
                             std::strerror(spawned));
        return false;
    }
    child.fd = fds[0];
    return true;
}

void TakeLine(const RunOptions& options, Child& child, const std::string& text, std::ofstream& live) {
    if (text.empty())
        return;
    auto line = nlohmann::ordered_json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
        Platform::Log::Warning("balance: {} seed {}: a line that is not JSON is skipped: {}",
                               child.campaign.key.skill, child.campaign.key.seed, text.substr(0, 200));
        return;
    }
    // An object with a level is an attempt; any other object is taken as the summary, and a later
    // one replaces an earlier one.
    if (line.contains("level")) {
        // ReadFolder needs these two members to find the campaign again, so they are added before
        // the line is written or stored.
        line["skill"] = child.campaign.key.skill;
        line["seed"] = child.campaign.key.seed;
        if (line.value("won", false))
            ++child.levelsWon;
        if (live.is_open()) {
            live << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            // Flushed line by line so that the live file keeps up with the run. Its lines are in
            // order of arrival, mixed across campaigns, unlike the grid order of WriteAttempts.
            live.flush();
        }
        child.campaign.attempts.push_back(std::move(line));
    } else {
        child.campaign.summary = std::move(line);
    }
    (void)options;
}

// Reads what the pipe holds; false at its end.
bool Drain(const RunOptions& options, Child& child, std::ofstream& live) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(child.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // Zero bytes means all writers have closed the pipe, and any other error is treated the
        // same way. What is left over is then a last line without a newline and is still taken.
        if (got <= 0) {
            if (!child.pending.empty())
                TakeLine(options, child, child.pending, live);
            child.pending.clear();
            return false;
        }
        child.pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        // One read may hold several lines or part of one. If pending is {"level":1} with a
        // newline, followed by {"lev, the first part goes to TakeLine and {"lev stays for the next
        // read.
        for (std::size_t end; (end = child.pending.find('\n', start)) != std::string::npos; start = end + 1)
            TakeLine(options, child, child.pending.substr(start, end - start), live);
        child.pending.erase(0, start);
        // A short read means the pipe was emptied, so the turn passes to the other children; the
        // end of the pipe is seen after a later poll. A full buffer may leave more behind, so
        // reading goes on.
        if (static_cast<std::size_t>(got) < sizeof buffer)
            return true;
    }
}

void Reap(Child& child, bool wait) {
    if (child.reaped)
        return;
    int status = 0;
    pid_t done;
    while ((done = waitpid(child.pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == child.pid) {
        child.reaped = true;
        // An exit by signal has no exit code and is recorded as -1.
        child.campaign.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else if (done < 0) {
        child.reaped = true;  // not ours to wait for any more
    }
}

std::string Duration(double seconds) {
    // Rounds to whole seconds before splitting, so 59.6 gives 1m00s and not 60s; 125.2 gives
    // 2m05s.
    const long s = static_cast<long>(seconds + 0.5);
    return s >= 60 ? fmt::format("{}m{:02}s", s / 60, s % 60) : fmt::format("{}s", s);
}

}  // namespace

// The result lists campaigns in the order they ended, not the grid's order; those not yet started
// when a stop came are absent from it.
RunResult RunCampaigns(const RunOptions& options) {
    RunResult result;
    std::ofstream live;
    if (!options.liveAttemptsPath.empty()) {
        live.open(options.liveAttemptsPath, std::ios::binary | std::ios::trunc);
        if (!live)
            Platform::Log::Warning("balance: cannot write {}; the lines are kept in memory only",
                                   options.liveAttemptsPath);
    }
    const auto stopAsked = [&] { return options.stop != nullptr && options.stop->load(); };
    // At least one place, since with none the loop below would wait forever for campaigns it never
    // starts.
    const int jobs = std::max(1, options.jobs);
    const std::size_t total = options.campaigns.size();
    std::size_t next = 0;
    std::vector<Child> running;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastProgress = start;
    // Set once, when the stop is first noticed; from then on it bars new starts and times the
    // SIGKILL.
    std::optional<Clock::time_point> killedAt;
    int levelsDone = 0;  // of campaigns ended
    const auto say = [&](const std::string& text) {
        if (options.say)
            options.say(text);
    };
    const auto progress = [&](bool force) {
        if (!options.progressLine || (!force && Clock::now() - lastProgress < kProgressEvery))
            return;
        lastProgress = Clock::now();
        int levels = levelsDone;
        // Levels won by running children are added on the fly, while those of ended ones were
        // moved into levelsDone.
        for (const Child& child : running)
            levels += child.levelsWon;
        const int target = static_cast<int>(total) * options.levelsPerCampaign;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Assumes the remaining levels take as long as the average so far: 30 of 90 levels in 60 s
        // leaves 60 * 60 / 30 = 120 s, shown as 2m00s. Before the first win there is nothing to
        // divide by.
        const std::string left =
            levels > 0 ? Duration(elapsed * (target - levels) / levels) + " left" : std::string("estimating");
        // The carriage return and the erase sequence redraw the same terminal line instead of
        // adding one.
        say(fmt::format("\r\033[Kcampaigns {}/{} · levels {}/{} · {} · {}", result.campaigns.size(), total,
                        levels, target, Duration(elapsed), left));
    };

    while (next < total || !running.empty()) {
        if (stopAsked() && !killedAt) {
            killedAt = Clock::now();
            result.interrupted = true;
            for (Child& child : running) {
                child.campaign.interrupted = true;
                kill(-child.pid, SIGTERM);
            }
            // Treats the unstarted campaigns as used up, so the loop ends once the running
            // children are gone.
            next = total;
        }
        if (killedAt && Clock::now() - *killedAt > kKillAfter) {
            for (Child& child : running)
                if (!child.reaped)
                    kill(-child.pid, SIGKILL);
        }
        while (!killedAt && next < total && static_cast<int>(running.size()) < jobs) {
            Child child;
            child.campaign.key = options.campaigns[next++];
            if (Spawn(options, child)) {
                // Drain reads again after a full buffer, and on a blocking pipe that could hang
                // the whole loop on one child.
                fcntl(child.fd, F_SETFL, fcntl(child.fd, F_GETFL) | O_NONBLOCK);
                running.push_back(std::move(child));
            } else {
                // A campaign that could not be started still enters the result, with exit code -1
                // and no attempts, and takes up no place.
                result.campaigns.push_back(std::move(child.campaign));
            }
        }
        std::vector<pollfd> fds;
        for (const Child& child : running)
            fds.push_back({child.fd, POLLIN, 0});
        if (!fds.empty())
            poll(fds.data(), fds.size(), kPollMs);
        // Going backwards, erasing entry i moves only entries already handled, so fds[i] keeps
        // belonging to running[i]. If poll was interrupted, revents stays 0 and the pass changes
        // nothing.
        for (std::size_t i = running.size(); i-- > 0;) {
            Child& child = running[i];
            // Not only POLLIN matters: a hang-up is reported without being asked for, and it has
            // to reach Drain so that the end is noticed.
            if (fds[i].revents == 0)
                continue;
            if (Drain(options, child, live))
                continue;
            close(child.fd);
            // The pipe has ended; a killed child may still be on its way out.
            Reap(child, true);
            // Must happen before the entry is erased, or the progress count would drop by this
            // campaign's levels.
            levelsDone += child.levelsWon;
            // A campaign that had ended by itself when the stop came is a whole one.
            if (child.campaign.exitCode == 0 && child.campaign.summary)
                child.campaign.interrupted = false;
            // Refers into child, so the message has to be built before the campaign is moved into
            // the result; that is also why the count of ended campaigns adds 1.
            const Campaign& campaign = child.campaign;
            if (!options.progressLine)
                say(fmt::format(
                    "campaign {} seed {}: {} levels won in {} attempts, exit {}{} ({}/{} ended)\n",
                    campaign.key.skill, campaign.key.seed, child.levelsWon, campaign.attempts.size(),
                    campaign.exitCode, campaign.interrupted ? ", stopped" : "", result.campaigns.size() + 1,
                    total));
            result.campaigns.push_back(std::move(child.campaign));
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        progress(false);
    }
    if (options.progressLine) {
        // Forced past the time limit so that the last line shows the final counts; the newline
        // then leaves it standing on the terminal.
        progress(true);
        say("\n");
    }
    return result;
}

}  // namespace App::Balance
