// The sweep itself: a scanner with one release skipped on one error path must make it fail,
// with a message that names the faulted call and the object left alive.
#include "browser/memory/not_implemented_base.h"
#include "tests/reliability/sweep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>

using NavmarkEngine::ComPtr;

namespace NavmarkReliability {
namespace {

using testing::HasSubstr;

// References the broken scanner failed to release; the test lets go of them once the sweep
// has seen them, so that nothing outlives the test.
std::vector<ComPtr<IUnknown>>& Unreleased() {
    static std::vector<ComPtr<IUnknown>> vecUnreleased;
    return vecUnreleased;
}

// Stands between the engine and the top document and forwards every call; when get_forms
// fails it keeps one reference to the document that it never gives back: the deliberate bug.
class LeakyDocument final : public NavmarkBrowser::NotImplementedBase<IHTMLDocument2> {
public:
    explicit LeakyDocument(ComPtr<IHTMLDocument2> pReal) : m_pReal(std::move(pReal)) {}
    LeakyDocument(const LeakyDocument&) = delete;
    LeakyDocument& operator=(const LeakyDocument&) = delete;
    ~LeakyDocument() = default;

    bool Unreferenced() const { return m_nReferences == 1; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // The real document answers (and counts the call); this object stands in for it.
        const HRESULT hr = m_pReal->QueryInterface(riid, ppv);
        if (SUCCEEDED(hr) && riid == IID_IHTMLDocument2 && *ppv != nullptr) {
            ComPtr<IHTMLDocument2>::Adopt(static_cast<IHTMLDocument2*>(*ppv)).Reset();
            AddRef();
            *ppv = static_cast<IHTMLDocument2*>(this);
        }
        return hr;
    }
    // Lives on the scanner's stack: the count only shows that the engine gave back every
    // reference it took.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nReferences; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nReferences; }

    HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** p) override { return m_pReal->get_body(p); }
    HRESULT STDMETHODCALLTYPE get_links(IHTMLElementCollection** p) override {
        return m_pReal->get_links(p);
    }
    HRESULT STDMETHODCALLTYPE get_forms(IHTMLElementCollection** p) override {
        const HRESULT hr = m_pReal->get_forms(p);
        if (FAILED(hr)) {
            m_pReal->AddRef(); // the skipped release, kept in the ledger below
            Unreleased().push_back(ComPtr<IUnknown>::Adopt(m_pReal.Get()));
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_embeds(IHTMLElementCollection** p) override {
        return m_pReal->get_embeds(p);
    }
    HRESULT STDMETHODCALLTYPE get_applets(IHTMLElementCollection** p) override {
        return m_pReal->get_applets(p);
    }
    HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** p) override {
        return m_pReal->get_frames(p);
    }

private:
    ComPtr<IHTMLDocument2> m_pReal;
    ULONG m_nReferences = 1;
};

class LeakyScanner final : public Scanner {
public:
    ScanOutcome Scan(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems,
                     std::optional<std::uint64_t> optThrowAtEvent) override {
        // Taken without a browser call, so that the call numbers stay those of the page.
        pDocument->AddRef();
        LeakyDocument leaky(ComPtr<IHTMLDocument2>::Adopt(
            static_cast<IHTMLDocument2*>(static_cast<IDispatch*>(pDocument))));
        ScanOutcome outcome = m_pInner->Scan(pBrowser, &leaky, nMaxItems, optThrowAtEvent);
        EXPECT_TRUE(leaky.Unreferenced());
        return outcome;
    }

private:
    std::unique_ptr<Scanner> m_pInner = MakeEngineScanner();
};

TEST(SweepSelfTest, SkippedReleaseOnOneErrorPathFailsTheSweepNamingCallAndObject) {
    const ReferencePage& reference = ReferencePages().front();
    const SweepTally tally = SweepCallFaults(
        SourceOf(reference), [] { return std::make_unique<LeakyScanner>(); },
        FaultKind::FailureResult);
    const std::size_t nUnreleased = Unreleased().size();
    Unreleased().clear();

    EXPECT_EQ(nUnreleased, 1u);
    ASSERT_EQ(tally.vecFailures.size(), 1u);
    EXPECT_EQ(tally.nFaultsSurvived + 1, tally.nFaultsInjected);
    const std::string& strFailure = tally.vecFailures.front();
    EXPECT_THAT(strFailure, HasSubstr("failure 0x80004005 at call"));
    EXPECT_THAT(strFailure, HasSubstr("IHTMLDocument2::get_forms on document top"));
    EXPECT_THAT(strFailure, HasSubstr("1 reference(s) on 1 object(s) outstanding"));
    EXPECT_THAT(strFailure, HasSubstr("[document top (1 references)]"));
    std::cout << "the sweep reports: " << strFailure << "\n";
}

TEST(SweepSelfTest, TheSameScannerWithoutTheBugPassesThroughTheWrapper) {
    // The wrapper alone changes nothing: only the skipped release fails the sweep.
    const ReferencePage& reference = ReferencePages().front();
    const SweepTally tally = SweepCallFaults(
        SourceOf(reference), [] { return std::make_unique<LeakyScanner>(); },
        FaultKind::NullResult);
    EXPECT_TRUE(Unreleased().empty());
    EXPECT_TRUE(tally.vecFailures.empty()) << tally.vecFailures.front();
    EXPECT_EQ(tally.nFaultsSurvived, tally.nFaultsInjected);
}

} // namespace
} // namespace NavmarkReliability
