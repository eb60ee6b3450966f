// The road from an engine notification, or a direct raise, to a facade's callback: the
// lookup of the facade by its user data, and the call, which its destruction waits for.
#include "facade/internal/engine_bridge.h"
#include "facade/internal/facade_core.h"
#include "facade/internal/facade_error.h"

namespace NavmarkIEHelper::Core {

namespace {

// The callbacks running on this thread, innermost first: a facade destroyed from one of its
// own callbacks must not wait for that callback to return.
struct RunningFrame {
    const FacadeCore* pFacade;
    RunningFrame* pOuter;
};
thread_local RunningFrame* t_pRunningFrames = nullptr;

int RunningOnThisThread(const FacadeCore& facade) noexcept {
    int nRunning = 0;
    for (const RunningFrame* pFrame = t_pRunningFrames; pFrame != nullptr;
         pFrame = pFrame->pOuter) {
        nRunning += pFrame->pFacade == &facade ? 1 : 0;
    }
    return nRunning;
}

} // namespace

void EngineItemAddedCallback(int nItem, int nUserData) {
    FacadeCore::EngineItemAdded(nItem, nUserData);
}

void EngineProgressStepCallback(int nCurrent, int nMax, int nUserData) {
    FacadeCore::EngineProgressStep(nCurrent, nMax, nUserData);
}

// One running call of a callback: counted, and on this thread's list of running frames.
class FacadeCore::RunningCallback {
public:
    explicit RunningCallback(FacadeCore& facade) noexcept
        : m_facade(facade), m_frame{&facade, t_pRunningFrames} {
        t_pRunningFrames = &m_frame;
    }
    RunningCallback(const RunningCallback&) = delete;
    RunningCallback& operator=(const RunningCallback&) = delete;
    ~RunningCallback() {
        t_pRunningFrames = m_frame.pOuter;
        const std::scoped_lock lock(m_facade.m_mutexCallbacks);
        --m_facade.m_nCallbacksRunning;
        m_facade.m_cvCallbacksIdle.notify_all();
    }

private:
    FacadeCore& m_facade;
    RunningFrame m_frame;
};

std::shared_ptr<FacadeCore> FacadeCore::Fetch(int nUserData, bool bQuietWhenGone) {
    std::shared_ptr<FacadeCore> pFacade;
    {
        // Held for the fetch alone, never while a callback runs; the fetched owner keeps the
        // facade alive whatever another thread does meanwhile.
        const std::scoped_lock lock(m_mutexCallbackObjects);
        pFacade = m_pArrayCallbackObjects.At(nUserData);
    }
    if (!pFacade && !bQuietWhenGone) {
        throw FacadeError(NAVMARK_E_NOT_FOUND, "no live facade under this user-data value");
    }
    return pFacade;
}

template <class Callback, class Args>
void FacadeCore::Call(const CallbackSlot<Callback>& slot, Args& args, bool bQuietWhenGone) {
    Callback pfnCallback = nullptr;
    void* pContext = nullptr;
    {
        const std::scoped_lock lock(m_mutexCallbacks);
        if (m_bDetached) {
            if (bQuietWhenGone) {
                return;
            }
            throw FacadeError(NAVMARK_E_NOT_FOUND, "the facade has been destroyed");
        }
        pfnCallback = slot.pfnCallback;
        pContext = slot.pContext;
        if (pfnCallback == nullptr) {
            return;
        }
        ++m_nCallbacksRunning;
    }
    std::int32_t nResult = 0;
    {
        const RunningCallback running(*this);
        nResult = pfnCallback(pContext, this, &args);
    }
    if (nResult != 0) {
        throw CallbackFailure{};
    }
}

void FacadeCore::DetachCallbacks() noexcept {
    std::unique_lock lock(m_mutexCallbacks);
    m_bDetached = true;
    m_addItem = {};
    m_progressStep = {};
    const int nOwn = RunningOnThisThread(*this);
    m_cvCallbacksIdle.wait(lock, [&] { return m_nCallbacksRunning == nOwn; });
}

void FacadeCore::SetAddItemCallback(NavmarkAddItemCallback pfnCallback, void* pContext) noexcept {
    const std::scoped_lock lock(m_mutexCallbacks);
    if (!m_bDetached) {
        m_addItem = {pfnCallback, pContext};
    }
}

void FacadeCore::SetProgressStepCallback(NavmarkProgressStepCallback pfnCallback,
                                         void* pContext) noexcept {
    const std::scoped_lock lock(m_mutexCallbacks);
    if (!m_bDetached) {
        m_progressStep = {pfnCallback, pContext};
    }
}

void FacadeCore::RaiseItemAdded(int nItem, int nUserData) {
    NavmarkAddItemEventArgs args{nItem};
    const auto pFacade = Fetch(nUserData, false);
    pFacade->Call(pFacade->m_addItem, args, false);
}

void FacadeCore::RaiseProgressStep(int nCurrent, int nMax, int nUserData) {
    NavmarkProgressStepEventArgs args{nCurrent, nMax};
    const auto pFacade = Fetch(nUserData, false);
    pFacade->Call(pFacade->m_progressStep, args, false);
}

void FacadeCore::EngineItemAdded(int nItem, int nUserData) {
    NavmarkAddItemEventArgs args{nItem};
    if (const auto pFacade = Fetch(nUserData, true)) {
        pFacade->Call(pFacade->m_addItem, args, true);
    }
}

void FacadeCore::EngineProgressStep(int nCurrent, int nMax, int nUserData) {
    NavmarkProgressStepEventArgs args{nCurrent, nMax};
    if (const auto pFacade = Fetch(nUserData, true)) {
        pFacade->Call(pFacade->m_progressStep, args, true);
    }
}

} // namespace NavmarkIEHelper::Core
