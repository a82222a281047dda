#pragma once
// Runs campaigns as child processes, a number at a time, and gathers their JSON lines.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/balance/Balance.h"

namespace App::Balance {

struct RunOptions {
    std::vector<CampaignKey> campaigns;
    int jobs = 1;
    /// The program and arguments of one campaign's process; its stdout carries the JSON lines.
    std::function<std::vector<std::string>(const CampaignKey&)> command;
    /// Folder of one campaign's stderr, as `<skill>-<seed>.log`; empty: the children's stderr is ours.
    std::string logDir;
    /// Every attempt line is appended to this file as it comes (flushed), so that a run that dies
    /// keeps them; empty: none.
    std::string liveAttemptsPath;
    /// Set (from a signal handler, say) to stop: the running children's process groups get SIGTERM
    /// (SIGKILL 5 s later), no new one starts, and what has finished is kept.
    const std::atomic<bool>* stop = nullptr;
    /// Levels a campaign plays, for the progress figures.
    int levelsPerCampaign = 1;
    /// One progress line rewritten in place (a terminal), else one plain line per campaign ended.
    bool progressLine = false;
    /// Where progress goes; empty: nothing is said.
    std::function<void(const std::string&)> say;
};

struct RunResult {
    std::vector<Campaign> campaigns;  ///< those started, in the order they ended
    bool interrupted = false;
};

RunResult RunCampaigns(const RunOptions& options);

}  // namespace App::Balance
