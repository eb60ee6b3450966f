// The command line's benchmark helper (bench/cli_scan.sh runs it):
//
//   navmark_cli_floor page N FILE     writes an HTML page of N items to FILE
//   navmark_cli_floor page-mix N FILE the same, of the other mix (WriteMixedPageMarkup)
//   navmark_cli_floor parse FILE      the parse floor: reads FILE, parses it with gumbo, counts
//                                     the elements that can be items, prints the count
//   navmark_cli_floor measure CMD...  runs CMD with its output thrown away and prints its wall
//                                     time in seconds, its peak resident memory in KiB, its
//                                     minor page faults and its exit status
#include "bench/cli/page_markup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gumbo.h>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int Page(long long nItems, const char* pszFile, bool bMixed) {
    std::ofstream out(pszFile, std::ios::binary);
    if (bMixed) {
        NavmarkBench::WriteMixedPageMarkup(out, nItems);
    } else {
        NavmarkBench::WritePageMarkup(out, nItems);
    }
    return out ? 0 : 1;
}

bool CanBeItem(const GumboElement& element) {
    switch (element.tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_OBJECT:
        return true;
    default:
        return false;
    }
}

int Parse(const char* pszFile) {
    std::string strHtml;
    {
        std::ifstream in(pszFile, std::ios::binary | std::ios::ate);
        if (!in) {
            return 1;
        }
        strHtml.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        if (!in.read(strHtml.data(), static_cast<std::streamsize>(strHtml.size()))) {
            return 1;
        }
    }
    GumboOutput* pOutput =
        gumbo_parse_with_options(&kGumboDefaultOptions, strHtml.data(), strHtml.size());
    long long nCount = 0;
    std::vector<const GumboNode*> vecPending{pOutput->root};
    while (!vecPending.empty()) {
        const GumboNode* pNode = vecPending.back();
        vecPending.pop_back();
        if (pNode->type != GUMBO_NODE_ELEMENT && pNode->type != GUMBO_NODE_TEMPLATE) {
            continue;
        }
        nCount += CanBeItem(pNode->v.element) ? 1 : 0;
        const GumboVector& children = pNode->v.element.children;
        for (unsigned int i = children.length; i > 0; --i) {
            vecPending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, pOutput);
    std::cout << nCount << "\n";
    return 0;
}

int Measure(char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        const int fd = open("/dev/null", O_WRONLY);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            close(fd);
        }
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    int nStatus = 0;
    rusage usage{};
    if (wait4(pid, &nStatus, 0, &usage) < 0) {
        std::perror("wait4");
        return 1;
    }
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f %ld %ld %d\n", dSeconds, usage.ru_maxrss, usage.ru_minflt,
                WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && (std::strcmp(argv[1], "page") == 0 || std::strcmp(argv[1], "page-mix") == 0)) {
        const long long nItems = std::atoll(argv[2]);
        return nItems > 0 ? Page(nItems, argv[3], std::strcmp(argv[1], "page-mix") == 0) : 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "parse") == 0) {
        return Parse(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "measure") == 0) {
        return Measure(argv + 2);
    }
    std::cerr
        << "usage: navmark_cli_floor page N FILE | page-mix N FILE | parse FILE | measure CMD...\n";
    return 2;
}
