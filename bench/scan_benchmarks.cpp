// The engine's scan against the floor walk: without subscribers, on the status-text path,
// with a subscriber that looks up each new item, the positional lookup of every item after a
// scan, the heap that a scan's records take, and a first scan into pages the process does not
// have; and the first scan against the writing floor, which also writes the records into new
// pages.
#include "bench/allocation_meter.h"
#include "bench/heap_state.h"
#include "bench/measurement.h"
#include "engine/navmark_cpp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

using NavmarkEngine::ComPtr;

namespace NavmarkBench {

namespace {

// A first scan of a new engine; making and destroying the engine is not timed.
double TimedScan(NavmarkCpp& engine, IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems) {
    return Seconds([&] { engine.ScanIEDocument(pBrowser, pDocument, nMaxItems); });
}

void EngineScan(benchmark::State& state) {
    GeneratedPage& page = PageOfSize(state.range(0));
    RunAgainstFloor(state, page, false, [](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
        const auto pEngine = std::make_unique<NavmarkCpp>();
        return TimedScan(*pEngine, pBrowser, pDocument, nMax);
    });
}

// The same first scan on the floor browser, against the floor walk there.
void EngineScanOnFloorBrowser(benchmark::State& state) {
    RunAgainstFloorBrowser(state, state.range(0), false,
                           [](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
                               const auto pEngine = std::make_unique<NavmarkCpp>();
                               return TimedScan(*pEngine, pBrowser, pDocument, nMax);
                           });
}

// Rescans by one engine: each timed scan empties the list that the one before filled.
void EngineRescan(benchmark::State& state) {
    GeneratedPage& page = PageOfSize(state.range(0));
    NavmarkCpp engine;
    RunAgainstFloor(state, page, false, [&](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
        return TimedScan(engine, pBrowser, pDocument, nMax);
    });
}

void EngineRescanOnFloorBrowser(benchmark::State& state) {
    NavmarkCpp engine;
    RunAgainstFloorBrowser(state, state.range(0), false,
                           [&](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
                               return TimedScan(engine, pBrowser, pDocument, nMax);
                           });
}

void StatusTextScanOnFloorBrowser(benchmark::State& state) {
    RunAgainstFloorBrowser(state, state.range(0), true,
                           [](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
                               const auto pEngine = std::make_unique<NavmarkCpp>();
                               return TimedScan(*pEngine, pBrowser, pDocument, nMax);
                           });
}

void StatusTextScan(benchmark::State& state) {
    GeneratedPage& page = PageOfSize(state.range(0));
    RunAgainstFloor(state, page, true, [](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
        const auto pEngine = std::make_unique<NavmarkCpp>();
        return TimedScan(*pEngine, pBrowser, pDocument, nMax);
    });
}

// The engine that the item-added subscriber below looks items up in, and what it found.
const NavmarkCpp* g_pLookupEngine = nullptr;
std::int64_t g_nFound = 0;

void LookUpNewItem(int nItem, int /*nUserData*/) {
    if (g_pLookupEngine->GetLinkInfo(nItem) != nullptr) {
        ++g_nFound;
    }
}

void LookupLastDuringScan(benchmark::State& state) {
    GeneratedPage& page = PageOfSize(state.range(0));
    RunAgainstFloor(state, page, false, [&](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
        const auto pEngine = std::make_unique<NavmarkCpp>();
        pEngine->AddItemCallbackFn(LookUpNewItem, 0);
        g_pLookupEngine = pEngine.get();
        g_nFound = 0;
        const double dSeconds = TimedScan(*pEngine, pBrowser, pDocument, nMax);
        g_pLookupEngine = nullptr;
        if (g_nFound != page.nItems) {
            state.SkipWithError("GetLinkInfo missed an item during the scan");
        }
        return dSeconds;
    });
}

// Every item by GetLinkInfoEx after a scan, as a client that lists the items does: each lookup
// walks within the run of the list's nodes that holds its position.
void LookupAllAfterScan(benchmark::State& state) {
    GeneratedPage& page = PageOfSize(state.range(0));
    const int nItems = static_cast<int>(page.nItems);
    RunAgainstFloor(state, page, false, [&](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
        NavmarkCpp engine;
        engine.ScanIEDocument(pBrowser, pDocument, nMax);
        std::int64_t nFound = 0;
        const double dSeconds = Seconds([&] {
            for (int i = 0; i < nItems; ++i) {
                const LinkInfo* pInfo = engine.GetLinkInfoEx(i);
                benchmark::DoNotOptimize(pInfo);
                nFound += pInfo != nullptr ? 1 : 0;
            }
        });
        if (nFound != nItems) {
            state.SkipWithError("GetLinkInfoEx missed an item");
        }
        return dSeconds;
    });
}

// What the records of a scan need: the record and the text with its NUL.
std::int64_t g_nNeededBytes = 0;
// The texts alone, in UTF-16.
std::int64_t g_nTextBytes = 0;

void AddNeededBytes(int nItem, int /*nUserData*/) {
    const LinkInfo* pInfo = g_pLookupEngine->GetLinkInfo(nItem);
    const auto nText = static_cast<std::int64_t>(pInfo->m_strText.size() * sizeof(OLECHAR));
    g_nTextBytes += nText;
    g_nNeededBytes += static_cast<std::int64_t>(sizeof(LinkInfo) + sizeof(OLECHAR)) + nText;
}

// The texts of a scan's items, in order, taken by an item-added subscriber.
std::vector<WideString>* g_pItemTexts = nullptr;

void TakeItemText(int nItem, int /*nUserData*/) {
    g_pItemTexts->push_back(WideString(g_pLookupEngine->GetLinkInfo(nItem)->m_strText));
}

// The least that keeping a scan's records costs, without the browser: every item's text (taken
// from a scan beforehand) copied with its NUL behind its kind and three positions, one after
// another into 4 KiB blocks from operator new, freed after the timing as a first scan's engine
// frees its blocks when it goes. Nothing links the records, nothing is checked. Against the
// floor browser's walk, so that the walk plus this is what a first scan cannot go below.
void RecordsAlone(benchmark::State& state) {
    std::vector<WideString> vecTexts;
    {
        FloorBrowser& floor = FloorBrowserOfSize(state.range(0));
        floor.Restore();
        NavmarkCpp engine;
        engine.AddItemCallbackFn(TakeItemText, 0);
        g_pLookupEngine = &engine;
        g_pItemTexts = &vecTexts;
        engine.ScanIEDocument(nullptr, floor.Document(), 0);
        g_pItemTexts = nullptr;
        g_pLookupEngine = nullptr;
        floor.Restore();
    }
    constexpr std::size_t kBlockBytes = 4096;
    constexpr std::size_t kFields = 4 * sizeof(std::int32_t);
    RunAgainstFloorBrowser(state, state.range(0), false, [&](IUnknown*, IUnknown*, int) {
        std::vector<std::unique_ptr<std::byte[]>> vecBlocks;
        vecBlocks.reserve(vecTexts.size() * (kFields + 64) / kBlockBytes + 16);
        const double dSeconds = Seconds([&] {
            std::byte* pNext = nullptr;
            std::byte* pEnd = nullptr;
            std::int32_t n = 0;
            for (const WideString& wstrText : vecTexts) {
                const std::size_t nChars = (wstrText.size() + 1) * sizeof(OLECHAR);
                const std::size_t nBytes = (kFields + nChars + 7) & ~std::size_t{7};
                if (static_cast<std::size_t>(pEnd - pNext) < nBytes) {
                    const std::size_t nBlock = std::max(kBlockBytes, nBytes);
                    vecBlocks.emplace_back(new std::byte[nBlock]);
                    pNext = vecBlocks.back().get();
                    pEnd = pNext + nBlock;
                }
                const std::int32_t arrayFields[4] = {n % 11, 0, n, 0};
                std::memcpy(pNext, arrayFields, kFields);
                std::memcpy(pNext + kFields, wstrText.c_str(), nChars);
                pNext += nBytes;
                ++n;
            }
            benchmark::DoNotOptimize(pNext);
        });
        return dSeconds;
    });
}

// One record of a scan, copied.
struct TakenRecord {
    LinkKindEnum kind;
    int nDoc;
    int nIndex;
    int nSubIndex;
    WideString wstrText;
};

// The records of a scan of the floor browser's page of nItems items, copied from an engine's
// scan (not timed). They are copied after the scan, so that no copy lies between the engine's
// blocks: the heap then gets those back in one piece, as after any first scan.
std::vector<TakenRecord> RecordsOfPage(std::int64_t nItems) {
    std::vector<TakenRecord> vecRecords;
    FloorBrowser& floor = FloorBrowserOfSize(nItems);
    floor.Restore();
    {
        NavmarkCpp engine;
        engine.ScanIEDocument(nullptr, floor.Document(), 0);
        vecRecords.reserve(static_cast<std::size_t>(PageOfSize(nItems).nItems));
        for (int i = 0; const LinkInfo* pInfo = engine.GetLinkInfoEx(i); ++i) {
            vecRecords.push_back({pInfo->m_kind, pInfo->m_nDocIndex, pInfo->m_nMainIndex,
                                  pInfo->m_nSubIndex, WideString(pInfo->m_strText)});
        }
    }
    floor.Restore();
    GiveFreeMemoryBack();
    return vecRecords;
}

// Pages new to the process, mapped for the writing floor and unmapped when it goes.
class NewPages {
public:
    explicit NewPages(std::size_t nBytes)
        : m_nBytes(std::max<std::size_t>(nBytes, 1)),
          m_pBase(
              mmap(nullptr, m_nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
        if (m_pBase == MAP_FAILED) {
            throw std::bad_alloc();
        }
    }
    ~NewPages() { munmap(m_pBase, m_nBytes); }
    NewPages(const NewPages&) = delete;
    NewPages& operator=(const NewPages&) = delete;

    std::byte* Base() const noexcept { return static_cast<std::byte*>(m_pBase); }

private:
    std::size_t m_nBytes;
    void* m_pBase;
};

// The bytes that the records of vecRecords take at the least: each public record, and each text
// with its NUL, packed.
std::size_t PackedRecordBytes(const std::vector<TakenRecord>& vecRecords) {
    std::size_t nBytes = vecRecords.size() * sizeof(LinkInfo);
    for (const TakenRecord& record : vecRecords) {
        nBytes += (record.wstrText.size() + 1) * sizeof(OLECHAR);
    }
    return nBytes;
}

// The writing floor: the floor walk, and then every record of the page written into memory new
// to the process, in the fewest pages: the public records (each its text's view, kind and three
// positions) side by side, then their texts with their NULs, packed. The pages are mapped in the
// timing and unmapped after it, as a first scan's engine gives its records back when it goes.
// The least that any first scan pays: the walk, and the pages of the records it keeps.
double WritingFloorWalk(const std::vector<TakenRecord>& vecRecords, std::size_t nPackedBytes,
                        IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems) {
    std::unique_ptr<NewPages> pPages;
    const double dSeconds = Seconds([&] {
        FloorWalk(pBrowser, pDocument, nMaxItems);
        pPages = std::make_unique<NewPages>(nPackedBytes);
        std::byte* pRecord = pPages->Base();
        auto* pChars = reinterpret_cast<OLECHAR*>(pRecord + vecRecords.size() * sizeof(LinkInfo));
        for (const TakenRecord& record : vecRecords) {
            const std::size_t nLength = record.wstrText.size();
            std::memcpy(pChars, record.wstrText.c_str(), (nLength + 1) * sizeof(OLECHAR));
            const LinkInfo* pInfo = ::new (static_cast<void*>(pRecord))
                LinkInfo(record.kind, NavmarkEngine::RecordText(pChars, nLength), record.nDoc,
                         record.nIndex, record.nSubIndex);
            benchmark::DoNotOptimize(pInfo);
            pRecord += sizeof(LinkInfo);
            pChars += nLength + 1;
        }
    });
    return dSeconds;
}

// The engine's first scan on the floor browser against the writing floor. With bFreshPages the
// heap gives every free page back before the scan (not timed), so that the scan too writes its
// records into pages new to the process; without it the heap does as the program's mode has it
// (with --navmark_default_heap glibc's own thresholds decide whether a first scan finds its
// memory in the process).
void RunAgainstWritingFloor(benchmark::State& state, bool bFreshPages) {
    const std::vector<TakenRecord> vecRecords = RecordsOfPage(state.range(0));
    const std::size_t nPackedBytes = PackedRecordBytes(vecRecords);
    RunAgainstFloorBrowserWith(
        state, state.range(0), false,
        [&](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
            // Right after the engine before went, as scan_fresh_pages_floor_browser does: a
            // trim after the allocations of a walk gives back less of what it freed.
            if (bFreshPages) {
                GiveFreeMemoryBack();
            }
            return WritingFloorWalk(vecRecords, nPackedBytes, pBrowser, pDocument, nMax);
        },
        [&](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
            const auto pEngine = std::make_unique<NavmarkCpp>();
            if (bFreshPages) {
                GiveFreeMemoryBack();
            }
            return TimedScan(*pEngine, pBrowser, pDocument, nMax);
        });
}

void EngineScanAgainstWritingFloor(benchmark::State& state) {
    RunAgainstWritingFloor(state, false);
}

void EngineScanIntoFreshPagesAgainstWritingFloor(benchmark::State& state) {
    RunAgainstWritingFloor(state, true);
}

// A first scan into pages that the process does not have: before it (and before the floor
// walk) the heap gives every free page back to the system, so each page that the scan's records
// take is touched for the first time, as in a host whose heap has no room to spare. The walk
// keeps nothing and takes none of those; the faults are shown beside the time.
void EngineScanIntoFreshPages(benchmark::State& state) {
    RunAgainstFloorBrowserWith(
        state, state.range(0), false,
        [](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
            GiveFreeMemoryBack();
            return TimedFloorWalk(pBrowser, pDocument, nMax);
        },
        [](IUnknown* pBrowser, IUnknown* pDocument, int nMax) {
            const auto pEngine = std::make_unique<NavmarkCpp>();
            GiveFreeMemoryBack();
            return TimedScan(*pEngine, pBrowser, pDocument, nMax);
        });
}

// The heap that a scan's records take, measured: the peak of the bytes allocated through
// operator new during the scan (blocks with the allocator's rounding and header), against what
// the records, texts and list nodes need; and how many allocations the scan makes beyond those
// of the floor walk on the same page.
void ScanMemory(benchmark::State& state) {
    GeneratedPage& page = PageOfSize(state.range(0));
    const ComPtr<IUnknown> pDocument = page.page.Document();
    const int nMaxItems = static_cast<int>(page.nSteps);
    double dPeakPerItem = 0.0;
    double dNeedPerItem = 0.0;
    double dMallocPerItem = 0.0;
    double dAllocationsPerItem = 0.0;
    double dTextPerItem = 0.0;
    for (auto _ : state) {
        page.Restore();
        long long nFloorAllocations = 0;
        {
            const AllocationMeter meter;
            FloorWalk(nullptr, pDocument.Get(), nMaxItems);
            nFloorAllocations = meter.Allocations();
        }
        page.Restore();
        auto pEngine = std::make_unique<NavmarkCpp>();
        pEngine->AddItemCallbackFn(AddNeededBytes, 0);
        g_pLookupEngine = pEngine.get();
        g_nNeededBytes = 0;
        g_nTextBytes = 0;
        const auto nItems = static_cast<double>(page.nItems);
        const std::size_t nMallocBefore = MallocInUse();
        {
            const AllocationMeter meter;
            state.SetIterationTime(TimedScan(*pEngine, nullptr, pDocument.Get(), nMaxItems));
            dPeakPerItem = static_cast<double>(meter.Peak()) / nItems;
            dAllocationsPerItem =
                static_cast<double>(meter.Allocations() - nFloorAllocations) / nItems;
        }
        dMallocPerItem =
            (static_cast<double>(MallocInUse()) - static_cast<double>(nMallocBefore)) / nItems;
        dNeedPerItem = static_cast<double>(g_nNeededBytes) / nItems;
        dTextPerItem = static_cast<double>(g_nTextBytes) / nItems;
        g_pLookupEngine = nullptr;
        pEngine.reset();
    }
    page.Restore();
    state.counters["peak_bytes_per_item"] = dPeakPerItem;
    state.counters["malloc_bytes_per_item"] = dMallocPerItem;
    state.counters["need_bytes_per_item"] = dNeedPerItem;
    state.counters["x_need"] = dPeakPerItem / dNeedPerItem;
    state.counters["allocs_per_item"] = dAllocationsPerItem;
    state.counters["text_bytes_per_item"] = dTextPerItem;
    // Against the item's text in UTF-16 and 40 bytes, the least a record with its place in a
    // list can take.
    state.counters["x_text_40"] = dPeakPerItem / (dTextPerItem + 40.0);
}

} // namespace

std::vector<Family> ScanFamilies() {
    return {
        {.strName = "scan_engine", .pfnRun = EngineScan},
        {.strName = "scan_engine_floor_browser", .pfnRun = EngineScanOnFloorBrowser},
        {.strName = "scan_fresh_pages_floor_browser", .pfnRun = EngineScanIntoFreshPages},
        {.strName = "rescan_engine", .pfnRun = EngineRescan},
        {.strName = "rescan_engine_floor_browser", .pfnRun = EngineRescanOnFloorBrowser},
        {.strName = "scan_status_text", .pfnRun = StatusTextScan},
        {.strName = "scan_status_text_floor_browser", .pfnRun = StatusTextScanOnFloorBrowser},
        {.strName = "lookup_last_during_scan", .pfnRun = LookupLastDuringScan},
        {.strName = "lookup_all_after_scan", .pfnRun = LookupAllAfterScan},
        {.strName = "memory_per_item", .pfnRun = ScanMemory},
        {.strName = "records_alone_floor_browser", .pfnRun = RecordsAlone},
        {.strName = "scan_engine_writing_floor", .pfnRun = EngineScanAgainstWritingFloor},
        {.strName = "scan_fresh_pages_writing_floor",
         .pfnRun = EngineScanIntoFreshPagesAgainstWritingFloor},
    };
}

} // namespace NavmarkBench
