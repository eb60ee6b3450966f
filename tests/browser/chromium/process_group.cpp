/*
 * Reads process states from the stat files under Linux's /proc, to tell whether a process group
 * has ended and which children a process has. Each call scans the directory afresh, so a result is
 * a snapshot that may be outdated as soon as it is returned. Waiting for a group is done by
 * repeating that scan until it finds nobody or the time is up.
 */
#include "process_group.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace NavmarkChromiumTest {

int LivingMembers(pid_t nGroup) {
    int nLiving = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stream(entry.path() / "stat");
        std::string strStat;
        // Entries without a readable stat file are passed over: those that are no process, and
        // processes that ended since the directory was listed.
        if (!std::getline(stream, strStat)) {
            continue;
        }
        // pid (comm) state ppid pgrp ...; comm may hold blanks, so read after the last ')'.
        const std::size_t nClose = strStat.rfind(')');
        if (nClose == std::string::npos) {
            continue;
        }
        char cState = 0;
        long nParent = 0;
        long nGroupOf = 0;
        // For "42 (a) b) S 1 40" the scan starts after the second bracket and reads S, 1 and 40.
        if (std::sscanf(strStat.c_str() + nClose + 1, " %c %ld %ld", &cState, &nParent,
                        &nGroupOf) == 3 &&
            nGroupOf == nGroup && cState != 'Z' && cState != 'X') {
            ++nLiving;
        }
    }
    return nLiving;
}

bool GroupEndsWithin(pid_t nGroup, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (LivingMembers(nGroup) > 0) {
        // The deadline is checked only after a look at the group, so even a zero timeout returns
        // true for a group that has already ended.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<pid_t> ChildrenNamed(pid_t nParent, const std::string& strName) {
    std::vector<pid_t> vecChildren;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stream(entry.path() / "stat");
        std::string strStat;
        if (!std::getline(stream, strStat)) {
            continue;
        }
        // The first '(' and the last ')' enclose the name even if it holds brackets itself. Linux
        // cuts command names to 15 characters, so a longer strName finds nothing.
        const std::size_t nOpen = strStat.find('(');
        const std::size_t nClose = strStat.rfind(')');
        if (nOpen == std::string::npos || nClose == std::string::npos) {
            continue;
        }
        char cState = 0;
        long nParentOf = 0;
        // The state is read only to reach the parent's number, so zombies are listed too, unlike
        // in LivingMembers.
        if (std::sscanf(strStat.c_str() + nClose + 1, " %c %ld", &cState, &nParentOf) == 2 &&
            nParentOf == nParent && strStat.substr(nOpen + 1, nClose - nOpen - 1) == strName) {
            // stol stops at the blank after the leading number, which is the pid.
            vecChildren.push_back(static_cast<pid_t>(std::stol(strStat)));
        }
    }
    return vecChildren;
}

} // namespace NavmarkChromiumTest
