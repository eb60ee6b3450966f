/*
 * Plays the Windows module functions for the gate under test: each call is logged as text in order
 * and answered from what the test has set. The modules are plain static objects whose addresses
 * serve as handles. GetProcAddress hands out two static functions that act as the runtime loader's
 * exports. Having no context argument, these find their counters and answers through one global
 * pointer, so only one kernel may be alive at a time.
 */
#include "tests/hostgate/recording_kernel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace NavmarkHostGateTest {

namespace {

// The export functions carry no context, so they reach the one live kernel through this.
RecordingKernel* g_pCurrentKernel = nullptr;

} // namespace

TestModule RecordingKernel::GateModule{"hostgate"};
TestModule RecordingKernel::RuntimeLoaderModule{"mscoree"};
// Only its address matters: it is what a class object request writes to the out-pointer.
int RecordingKernel::LoaderClassObject = 0;

RecordingKernel::RecordingKernel() {
    if (g_pCurrentKernel != nullptr) {
        // Thrown before the pointer is changed. The destructor does not run for an object whose
        // constructor threw, so the first kernel stays registered.
        throw std::logic_error("one recording kernel at a time");
    }
    g_pCurrentKernel = this;
}

RecordingKernel::~RecordingKernel() {
    // Makes room for the next test's kernel.
    g_pCurrentKernel = nullptr;
}

std::string RecordingKernel::NameOf(ModuleHandle hModule) {
    return hModule == nullptr ? std::string("null") : std::string(hModule->strName);
}

std::uint32_t RecordingKernel::GetModuleFileNameA(ModuleHandle hModule, char* pBuffer,
                                                  std::uint32_t nSize) {
    m_vecCalls.push_back("GetModuleFileNameA(" + NameOf(hModule) + ", " + std::to_string(nSize) +
                         ")");
    if (!m_optHostPath) {
        // Reports failure as Windows does, with 0, and leaves the buffer unwritten.
        return 0;
    }
    // A path of 259 characters in a buffer of 260 is copied whole, gets its zero at index 259 and
    // returns 259. One of 300 is cut to 260, gets no zero and returns 260, so a result equal to
    // nSize means the text may not be terminated.
    const std::size_t nCopied = std::min<std::size_t>(m_optHostPath->size(), nSize);
    std::memcpy(pBuffer, m_optHostPath->data(), nCopied);
    if (nCopied < nSize) {
        pBuffer[nCopied] = '\0';
    }
    return static_cast<std::uint32_t>(nCopied);
}

int RecordingKernel::lstrcmpiA(const char* pFirst, const char* pSecond) {
    const std::string strFirst(pFirst);
    const std::string strSecond(pSecond);
    m_vecCalls.push_back("lstrcmpiA(" + strFirst + ", " + strSecond + ")");
    const auto lower = [](std::string str) {
        // The character goes through unsigned char because std::tolower is undefined for negative
        // values other than EOF.
        std::transform(str.begin(), str.end(), str.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return str;
    };
    return lower(strFirst).compare(lower(strSecond));
}

RecordingKernel::ModuleHandle RecordingKernel::LoadLibraryA(const char* pName) {
    m_vecCalls.push_back("LoadLibraryA(" + std::string(pName) + ")");
    return m_bRuntimeLoaderPresent && std::string_view(pName) == "mscoree.dll"
               ? &RuntimeLoaderModule
               : nullptr;
}

int RecordingKernel::DisableThreadLibraryCalls(ModuleHandle hModule) {
    m_vecCalls.push_back("DisableThreadLibraryCalls(" + NameOf(hModule) + ")");
    return 1;
}

RecordingKernel::ProcAddress RecordingKernel::GetProcAddress(ModuleHandle hModule,
                                                             const char* pName) {
    const std::string_view strName(pName);
    // Logged before any check, so a lookup that fails is visible to the tests as well.
    m_vecCalls.push_back("GetProcAddress(" + NameOf(hModule) + ", " + std::string(strName) + ")");
    if (hModule != &RuntimeLoaderModule) {
        return nullptr;
    }
    if (strName == "DllGetClassObject" && m_bHasClassObjectExport) {
        // ProcAddress is only a carrier type: the caller must cast back to the function's exact
        // type before calling it.
        return reinterpret_cast<ProcAddress>(&LoaderGetClassObject);
    }
    if (strName == "DllCanUnloadNow" && m_bHasUnloadQueryExport) {
        return reinterpret_cast<ProcAddress>(&LoaderCanUnloadNow);
    }
    return nullptr;
}

int RecordingKernel::FreeLibrary(ModuleHandle hModule) {
    // No count is kept, so releasing twice shows up as two entries in the record.
    m_vecCalls.push_back("FreeLibrary(" + NameOf(hModule) + ")");
    return 1;
}

std::int32_t RecordingKernel::LoaderGetClassObject(const TestGuid& rclsid, const TestGuid& riid,
                                                   void** ppv) {
    // Needs a live kernel: the exports must not be called once it has been destroyed.
    RecordingKernel& kernel = *g_pCurrentKernel;
    ++kernel.m_nClassObjectCalls;
    // Keeps the addresses of the caller's arguments, not copies, so a test can compare them but
    // should read through them only while the originals live.
    kernel.m_lastRequest = {&rclsid, &riid, ppv};
    *ppv = &LoaderClassObject;
    return kernel.m_nClassObjectAnswer;
}

std::int32_t RecordingKernel::LoaderCanUnloadNow() {
    RecordingKernel& kernel = *g_pCurrentKernel;
    ++kernel.m_nUnloadQueryCalls;
    return kernel.m_nUnloadAnswer;
}

} // namespace NavmarkHostGateTest
