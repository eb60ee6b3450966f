// Progress percentages computed while compiling: constant evaluation is IEEE double whatever
// precision the floating-point unit has at run time, so the status texts a test expects do not
// share the arithmetic under test.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <vector>

namespace NavmarkTestSupport {

// The percentage of every progress value 0..nMax of a scan of nMax expected items.
template <std::size_t nMax>
consteval std::array<int, nMax + 1> CompiledPercentages() {
    std::array<int, nMax + 1> arrayPercents{};
    for (std::size_t nValue = 0; nValue <= nMax; ++nValue) {
        arrayPercents[nValue] =
            static_cast<int>(static_cast<double>(nValue) / static_cast<double>(nMax) * 100.0);
    }
    return arrayPercents;
}

// A scan of nMax steps with nMax expected items: the percentage of each text it writes (one for
// each step whose percentage differs from the step before's), and how many texts have been
// written as each step is announced.
struct CompiledScan {
    int nMax;
    std::vector<int> vecPercents;
    std::vector<std::size_t> vecTextsAtStep;
};

inline void PrintTo(const CompiledScan& scan, std::ostream* pOut) {
    *pOut << scan.nMax << " steps of " << scan.nMax;
}

template <std::size_t nMax>
CompiledScan CompiledWholeScan() {
    static constexpr auto arrayPercents = CompiledPercentages<nMax>();
    CompiledScan scan{static_cast<int>(nMax), {}, {}};
    for (std::size_t i = 1; i < arrayPercents.size(); ++i) {
        if (arrayPercents[i] != arrayPercents[i - 1]) {
            scan.vecPercents.push_back(arrayPercents[i]);
        }
        scan.vecTextsAtStep.push_back(scan.vecPercents.size());
    }
    return scan;
}

} // namespace NavmarkTestSupport
