// Scan time through the Chromium-backed browser against the same collection done by a script
// inside the page, on generated pages of 2,000, 20,000 and 100,000 elements, in one run. Each round
// opens the page afresh (untimed), so that every scan finds its text boxes empty.
//
//   navmark_chromium_bench [--benchmark_filter=...]
#include "browser/chromium/chromium_browser.h"
#include "browser/chromium/chromium_error.h"
#include "browser/chromium/page_script.h"
#include "engine/navmark_cpp.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using NavmarkEngine::ComPtr;
using NavmarkEngine::QueryAs;

namespace {

// One block of the generated page: a link, a form with text boxes, a check box, a radio
// button, a push button and a drop-down list, an embed and an object: 16 elements, and 13
// progress steps of a scan (the link, the form and its 9 elements, the embed, the object).
constexpr int kElementsPerBlock = 16;
constexpr int kStepsPerBlock = 13;

int Blocks(int nElements) {
    return (nElements + kElementsPerBlock - 1) / kElementsPerBlock;
}

std::string Block(int n) {
    const std::string s = std::to_string(n);
    return "<p><a href=\"link-" + s + ".html\">Link number " + s +
           "</a></p>\n"
           "<form action=\"send-" +
           s + ".html\"><input name=\"q\"><input name=\"v\" value=\"value " + s +
           "\"><input type=\"checkbox\" name=\"c\"><input type=\"radio\" name=\"r\" "
           "value=\"a\"><input type=\"submit\" value=\"Send " +
           s +
           "\"><select name=\"s\"><option>One</option><option selected>Two</option>"
           "<option>Three</option></select></form>\n"
           "<div><embed name=\"embed-" +
           s + "\"><object name=\"object-" + s + "\"></object></div>\n";
}

// The items that a scan collects, gathered by one script inside the page: the floor that the
// adapter's many calls are measured against. It writes the labels into empty text boxes too.
constexpr const char* kInPageCollection = R"js((() => {
const labels = ['str_a','str_b','str_c','str_d','str_e','str_f','str_g','str_h','str_s','str_q',
                'str_z','str_x','str_w'];
let nLabel = 0;
const items = [];
const value = (el) => (el.hasAttribute('value') || el.value !== '' ? el.value : null);
const walk = (doc, nDoc) => {
  let nNext = nDoc + 1;
  if (doc.body && doc.body.tagName === 'BODY') {
    Array.from(doc.links).forEach((a, i) => {
      const s = a.innerText;
      if (s && !/^[ \t\n\f\r]*$/.test(s)) items.push([0, nDoc, i, 0, s.replace(/\n/g, '\r\n')]);
      else if (a.tagName === 'A') items.push([1, nDoc, i, 0, a.href]);
    });
    Array.from(doc.forms).forEach((form, f) => {
      let radio = false;
      Array.from(form.getElementsByTagName('*')).forEach((el, e) => {
        if (el.tagName === 'INPUT') {
          const v = value(el);
          switch (el.type) {
            case 'text':
              if (v !== null) items.push([5, nDoc, f, e, v]);
              else { el.value = labels[nLabel]; items.push([5, nDoc, f, e, labels[nLabel]]);
                     nLabel = (nLabel + 1) % labels.length; }
              break;
            case 'submit': case 'reset': case 'button':
              if (v !== null) items.push([4, nDoc, f, e, v]); break;
            case 'checkbox': items.push([6, nDoc, f, e, 'cb_' + v]); break;
            case 'radio': if (!radio) { radio = true; items.push([7, nDoc, f, e, 'rb_' + v]); } break;
            case 'image': if (el.getAttribute('alt') !== null) items.push([8, nDoc, f, e, el.alt]); break;
          }
        } else if (el.tagName === 'SELECT') {
          let text = null;
          Array.from(el.options).forEach((o) => { if (o.selected) text = o.text; });
          if (text !== null) items.push([9, nDoc, f, e, text]);
        }
      });
    });
    Array.from(doc.embeds).forEach((el, i) => items.push([10, nDoc, i, 0, 'Embed: ' + (el.getAttribute('name') ?? '')]));
    Array.from(doc.querySelectorAll('applet, object')).forEach((el, i) =>
      items.push([2, nDoc, i, 0, 'Applet: ' + (el.getAttribute('name') ?? '')]));
  }
  for (const frame of doc.querySelectorAll('frame, iframe')) {
    if (frame.contentDocument) nNext = walk(frame.contentDocument, nNext);
  }
  return nNext;
};
walk(document, 0);
return items;
})())js";

// The closing round trip of a timed scan: it runs after every write the scan sent and lays the
// page out, so that a scan is timed until the page holds its labels and has laid them out.
// Setting the values of some 1 250 text boxes costs the page a new layout (some 110 to 160 ms
// at 20 000 elements here), which it would otherwise do at a moment of its own choosing.
constexpr const char* kLaidOut = "document.body ? document.body.offsetHeight : 0";

class Bench {
public:
    static Bench& Get() {
        static Bench bench;
        return bench;
    }

    // Null when no browser can be started; the reason is in Error().
    NavmarkChromium::ChromiumBrowser* Browser() { return m_pBrowser.get(); }
    const std::string& Error() const { return m_strError; }

    // The generated page of about nElements elements.
    std::string Page(int nElements) {
        auto& strPath = m_mapPages[nElements];
        if (strPath.empty()) {
            const std::filesystem::path path =
                m_pathFolder / ("page-" + std::to_string(nElements) + ".html");
            std::ofstream stream(path);
            stream << "<!DOCTYPE html>\n<html><head><title>Generated</title></head><body>\n";
            for (int i = 0; i < Blocks(nElements); ++i) {
                stream << Block(i);
            }
            stream << "</body></html>\n";
            strPath = path.string();
        }
        return strPath;
    }

private:
    Bench() {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "navmark-bench-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) != nullptr) {
            m_pathFolder = strTemplate;
        }
        try {
            // The largest pages take a while to read, the more so on a loaded machine: a wait
            // for one answer that no run of these reaches.
            NavmarkChromium::ChromiumOptions options;
            options.timeout = std::chrono::seconds(120);
            m_pBrowser = std::make_unique<NavmarkChromium::ChromiumBrowser>(options);
        } catch (const NavmarkChromium::ChromiumError& error) {
            m_strError = error.what();
        }
    }
    ~Bench() {
        m_pBrowser.reset();
        std::error_code error;
        std::filesystem::remove_all(m_pathFolder, error);
    }

    std::filesystem::path m_pathFolder;
    std::unique_ptr<NavmarkChromium::ChromiumBrowser> m_pBrowser;
    std::string m_strError;
    std::map<int, std::string> m_mapPages;
};

// The benchmarks' browser; none, and the benchmark skipped with the reason, when none starts.
NavmarkChromium::ChromiumBrowser* BrowserOrSkip(benchmark::State& state) {
    Bench& bench = Bench::Get();
    if (bench.Browser() == nullptr) {
        state.SkipWithError(bench.Error().c_str());
    }
    return bench.Browser();
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// One timed run of either side: its time, the items it found and the DevTools calls it waited
// for.
struct TimedRun {
    double dMilliseconds = 0.0;
    std::size_t nItems = 0;
    std::uint64_t nRoundTrips = 0;
};

// Opens the page afresh (untimed) and scans it through the adapter, timed until the closing
// round trip after its writes.
TimedRun ScanThroughAdapter(NavmarkChromium::ChromiumBrowser& browser, const std::string& strPage,
                            int nMaxItems) {
    browser.Open(strPage);
    const std::uint64_t nTripsBefore = browser.RoundTrips();
    NavmarkCpp engine;
    const ComPtr<IUnknown> pBrowserObject = browser.Browser();
    const auto start = std::chrono::steady_clock::now();
    {
        const ComPtr<IUnknown> pDocument = browser.Document();
        engine.ScanIEDocument(pBrowserObject.Get(), pDocument.Get(), nMaxItems);
    }
    // The writes are sent, not waited for: the round trip after them waits until the page
    // holds them all and has laid them out.
    browser.Evaluate(kLaidOut);
    TimedRun run{Milliseconds(start), 0, browser.RoundTrips() - nTripsBefore};
    while (engine.GetLinkInfoEx(static_cast<int>(run.nItems)) != nullptr) {
        ++run.nItems;
    }
    return run;
}

// Opens the page afresh (untimed) and runs the in-page collection; with bLaidOut it is timed to
// the same end as the adapter's scan, with the round trip that lays the page out after the
// labels it wrote.
TimedRun CollectInPage(NavmarkChromium::ChromiumBrowser& browser, const std::string& strPage,
                       bool bLaidOut) {
    browser.Open(strPage);
    const auto start = std::chrono::steady_clock::now();
    const std::size_t nItems = browser.Evaluate(kInPageCollection).size();
    if (bLaidOut) {
        browser.Evaluate(kLaidOut);
    }
    return TimedRun{Milliseconds(start), nItems, bLaidOut ? 2u : 1u};
}

void ReportRun(benchmark::State& state, const TimedRun& run) {
    state.counters["items"] = static_cast<double>(run.nItems);
    state.counters["round_trips"] = static_cast<double>(run.nRoundTrips);
    state.counters["items_per_s"] = benchmark::Counter(
        static_cast<double>(run.nItems), benchmark::Counter::kIsIterationInvariantRate);
}

// The item total that ends the percentage at 100, as the command line gives it.
int MaxItems(int nElements) {
    return Blocks(nElements) * kStepsPerBlock;
}

void BM_ScanThroughAdapter(benchmark::State& state) {
    Bench& bench = Bench::Get();
    NavmarkChromium::ChromiumBrowser* pBrowser = BrowserOrSkip(state);
    if (pBrowser == nullptr) {
        return;
    }
    const int nElements = static_cast<int>(state.range(0));
    const std::string strPage = bench.Page(nElements);
    TimedRun run;
    for (auto _ : state) {
        run = ScanThroughAdapter(*pBrowser, strPage, MaxItems(nElements));
        state.SetIterationTime(run.dMilliseconds / 1000.0);
    }
    ReportRun(state, run);
}

void CollectInPage(benchmark::State& state, bool bLaidOut) {
    Bench& bench = Bench::Get();
    NavmarkChromium::ChromiumBrowser* pBrowser = BrowserOrSkip(state);
    if (pBrowser == nullptr) {
        return;
    }
    const std::string strPage = bench.Page(static_cast<int>(state.range(0)));
    TimedRun run;
    for (auto _ : state) {
        run = CollectInPage(*pBrowser, strPage, bLaidOut);
        state.SetIterationTime(run.dMilliseconds / 1000.0);
    }
    ReportRun(state, run);
}

void BM_CollectInPage(benchmark::State& state) {
    CollectInPage(state, false);
}

void BM_CollectInPageLaidOut(benchmark::State& state) {
    CollectInPage(state, true);
}

double Median(std::vector<double> vec) {
    if (vec.empty()) {
        return 0.0;
    }
    const auto itMiddle = vec.begin() + static_cast<std::ptrdiff_t>(vec.size() / 2);
    std::nth_element(vec.begin(), itMiddle, vec.end());
    return *itMiddle;
}

// The adapter's scan and the in-page collection timed to the same end, in turns on the same
// browser, so that both sides of a pair meet whatever the machine does at the moment (each
// side's own time moves by a quarter between runs here). Each side runs twice and only its
// second run is timed: a run follows one of its own kind, since what a scan leaves the page to
// do after its end slows the page's next work, and the in-page script would otherwise pay for
// what the adapter's scan leaves. The benchmark's time is the adapter's;
// the counters give the medians of both and the median of the pairs' ratios.
void BM_AdapterAgainstInPage(benchmark::State& state) {
    Bench& bench = Bench::Get();
    NavmarkChromium::ChromiumBrowser* pBrowser = BrowserOrSkip(state);
    if (pBrowser == nullptr) {
        return;
    }
    const int nElements = static_cast<int>(state.range(0));
    const std::string strPage = bench.Page(nElements);
    std::vector<double> vecAdapter;
    std::vector<double> vecInPage;
    std::vector<double> vecRatios;
    for (auto _ : state) {
        state.PauseTiming();
        ScanThroughAdapter(*pBrowser, strPage, MaxItems(nElements));
        state.ResumeTiming();
        const TimedRun adapter = ScanThroughAdapter(*pBrowser, strPage, MaxItems(nElements));
        state.PauseTiming();
        CollectInPage(*pBrowser, strPage, true);
        const TimedRun inPage = CollectInPage(*pBrowser, strPage, true);
        state.ResumeTiming();
        vecAdapter.push_back(adapter.dMilliseconds);
        vecInPage.push_back(inPage.dMilliseconds);
        vecRatios.push_back(adapter.dMilliseconds / inPage.dMilliseconds);
        state.SetIterationTime(adapter.dMilliseconds / 1000.0);
    }
    state.counters["adapter_ms"] = Median(vecAdapter);
    state.counters["in_page_ms"] = Median(vecInPage);
    state.counters["ratio"] = Median(vecRatios);
}

// Where a scan's time goes, phase by phase, each timed on its own: loading the page; the
// document's snapshot as the page script takes it (timed inside the page, with its size); the
// first question about the document, which takes the snapshot, carries it over and parses it
// into the model; the engine's walk over the model, which sends no write yet; and the writes,
// gathered into one evaluation when the document is released and waited for.
void BM_ScanPhases(benchmark::State& state) {
    Bench& bench = Bench::Get();
    NavmarkChromium::ChromiumBrowser* pBrowser = BrowserOrSkip(state);
    if (pBrowser == nullptr) {
        return;
    }
    const int nElements = static_cast<int>(state.range(0));
    const std::string strPage = bench.Page(nElements);
    const int nMaxItems = MaxItems(nElements);
    // A key no scan uses, in the page's own world: the snapshot timed there touches nothing of
    // the scan's.
    const std::string strSnapshot = "(() => { const t = performance.now(); const s = " +
                                    NavmarkChromium::PageScript::ReadDocument(
                                        NavmarkChromium::DocumentLocator::Own(), 1'000'000'000) +
                                    "; return [performance.now() - t, s.length]; })()";
    double dLoad = 0.0;
    double dInPage = 0.0;
    double dBytes = 0.0;
    double dModel = 0.0;
    double dWalk = 0.0;
    double dWrites = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pBrowser->Open(strPage);
        dLoad += Milliseconds(start);
        const nlohmann::json snapshot = pBrowser->Evaluate(strSnapshot);
        dInPage += snapshot.at(0).get<double>();
        dBytes = snapshot.at(1).get<double>();
        NavmarkCpp engine;
        const ComPtr<IUnknown> pBrowserObject = pBrowser->Browser();
        {
            ComPtr<IUnknown> pDocument = pBrowser->Document();
            start = std::chrono::steady_clock::now();
            {
                const auto pDocument2 =
                    QueryAs<IHTMLDocument2>(pDocument.Get(), IID_IHTMLDocument2);
                ComPtr<IHTMLElement> pBody;
                pDocument2->get_body(pBody.Put());
            }
            dModel += Milliseconds(start);
            start = std::chrono::steady_clock::now();
            engine.ScanIEDocument(pBrowserObject.Get(), pDocument.Get(), nMaxItems);
            dWalk += Milliseconds(start);
            start = std::chrono::steady_clock::now();
            pDocument.Reset();
        }
        pBrowser->Evaluate("1");
        dWrites += Milliseconds(start);
    }
    const auto dIterations = static_cast<double>(state.iterations());
    state.counters["load_ms"] = dLoad / dIterations;
    state.counters["snapshot_in_page_ms"] = dInPage / dIterations;
    state.counters["snapshot_bytes"] = dBytes;
    state.counters["model_ms"] = dModel / dIterations;
    state.counters["walk_ms"] = dWalk / dIterations;
    state.counters["writes_ms"] = dWrites / dIterations;
}

// Every page size, each iteration's time given by the benchmark (the page's opening untimed).
void AtEverySizeTimedByHand(benchmark::internal::Benchmark* pBenchmark) {
    pBenchmark->Arg(2'000)
        ->Arg(20'000)
        ->Arg(100'000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

BENCHMARK(BM_ScanThroughAdapter)->Apply(AtEverySizeTimedByHand);
BENCHMARK(BM_CollectInPage)->Apply(AtEverySizeTimedByHand);
BENCHMARK(BM_CollectInPageLaidOut)->Apply(AtEverySizeTimedByHand);
BENCHMARK(BM_AdapterAgainstInPage)->Apply(AtEverySizeTimedByHand);
BENCHMARK(BM_ScanPhases)
    ->Arg(2'000)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
