// Stages one admission case below the staging folder and prints the host's Unix path, for the
// cases that a process under Wine cannot start itself (paths longer than 260 characters): the
// test script starts those from outside Wine.
#include "tests/hostgate/gate_cases.h"
#include "tests/hostgate/wine/host_staging.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gate_stage <admission case>\n");
        return 2;
    }
    const std::string_view strName = argv[1];
    for (const auto& admission : NavmarkHostGateCases::AdmissionCases) {
        if (admission.strName != strName) {
            continue;
        }
        try {
            const std::string strHostPath = NavmarkHostGateCases::MakeHostPath(
                NavmarkGateHost::FreshCaseFolder("admission", strName), admission);
            NavmarkGateHost::StageHost(strHostPath,
                                       NavmarkHostGateCases::RuntimeLoaderForm::Complete);
            std::string strUnixPath = strHostPath.substr(2);
            for (char& c : strUnixPath) {
                c = c == '\\' ? '/' : c;
            }
            std::printf("%s\n", strUnixPath.c_str());
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "gate_stage: %s\n", error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "gate_stage: no admission case %s\n", argv[1]);
    return 2;
}
