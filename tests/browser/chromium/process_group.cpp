/*
 * Reads the Linux /proc tree afresh on each call, so every answer is a snapshot that may be out of
 * date as soon as it returns. The questions about a group share one scan of the stat files that
 * leaves out zombies; the argument search then reads the cmdline of those members, and the wait
 * repeats the count until it is zero. The search for children makes its own scan and does not look
 * at the process state.
 */
#include "process_group.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace NavmarkChromiumTest {

namespace {

// The living members of the group.
std::vector<pid_t> Members(pid_t nGroup) {
    std::vector<pid_t> vecMembers;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stream(entry.path() / "stat");
        std::string strStat;
        // Entries that are no process have no stat file below them, and a process may end after it
        // was listed; both are passed over here.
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
        // For "42 (a) b) S 1 40" the text after the last bracket gives state S, parent 1 and group
        // 40.
        if (std::sscanf(strStat.c_str() + nClose + 1, " %c %ld %ld", &cState, &nParent,
                        &nGroupOf) == 3 &&
            nGroupOf == nGroup && cState != 'Z' && cState != 'X') {
            // stol stops at the blank after the leading number, which is the pid.
            vecMembers.push_back(static_cast<pid_t>(std::stol(strStat)));
        }
    }
    return vecMembers;
}

} // namespace

int LivingMembers(pid_t nGroup) {
    return static_cast<int>(Members(nGroup).size());
}

std::vector<pid_t> MembersWithArgument(pid_t nGroup, const std::string& strArgument) {
    std::vector<pid_t> vecFound;
    for (const pid_t nMember : Members(nGroup)) {
        // A program may rewrite its arguments as one text, blanks between them.
        std::ifstream stream("/proc/" + std::to_string(nMember) + "/cmdline");
        std::string strArgumentOf;
        while (std::getline(stream, strArgumentOf, '\0')) {
            // The added blanks make only whole words match: "--type=renderer" is found in "x
            // --type=renderer --y" but not in "--type=renderer2".
            if ((" " + strArgumentOf + " ").find(" " + strArgument + " ") != std::string::npos) {
                vecFound.push_back(nMember);
                // One match is enough; going on could list the process twice.
                break;
            }
        }
    }
    return vecFound;
}

bool GroupEndsWithin(pid_t nGroup, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The members are counted before the clock is read, so a group that has already ended gives
    // true even with a timeout of zero.
    while (LivingMembers(nGroup) > 0) {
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
        // The name runs from the first '(' to the last ')', since it may hold brackets itself. The
        // kernel cuts a program's name here to 15 characters, so a longer strName has to be passed
        // cut.
        const std::size_t nOpen = strStat.find('(');
        const std::size_t nClose = strStat.rfind(')');
        if (nOpen == std::string::npos || nClose == std::string::npos) {
            continue;
        }
        char cState = 0;
        long nParentOf = 0;
        if (std::sscanf(strStat.c_str() + nClose + 1, " %c %ld", &cState, &nParentOf) == 2 &&
            nParentOf == nParent && strStat.substr(nOpen + 1, nClose - nOpen - 1) == strName) {
            vecChildren.push_back(static_cast<pid_t>(std::stol(strStat)));
        }
    }
    return vecChildren;
}

} // namespace NavmarkChromiumTest
