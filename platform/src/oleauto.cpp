/*
 * Allocates and frees length-prefixed UTF-16 strings and resets tagged values that may own one.
 * Each new string is entered in one process-wide account before the caller sees it, and a free
 * must first strike it from there, so memory goes back to the heap just for pointers the account
 * knows. The diagnostic functions at the end read the same account. VariantClear goes through
 * SysFreeString, so strings held in a VARIANT are counted too.
 */
#include "navmark_platform/oleauto.h"

#include "navmark_platform/bstr_account.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>
#include <utility>

namespace {

// Layout of one allocation: [byte length: 4][characters][NUL: 2].
constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);

// One mutex guards the set, the counters and the reports together, so that a State copy is
// consistent: nLive is the size of the set after the last change.
class BstrAccount {
public:
    static BstrAccount& Instance() {
        // Never destroyed: strings may be freed by static destructors of other libraries.
        // Built in static storage, so that its creation allocates nothing and cannot fail.
        alignas(BstrAccount) static unsigned char storage[sizeof(BstrAccount)];
        // The initialisation of a function-local static runs once, even when several threads make
        // the first call together.
        static BstrAccount* const pInstance = ::new (static_cast<void*>(storage)) BstrAccount();
        return *pInstance;
    }

    // False when the account has no memory left to record p (p is then not live).
    bool Enter(const void* p) noexcept {
        std::lock_guard lock(m_mutex);
        try {
            // The insertion comes before the counters, so a failed one leaves them unchanged.
            m_setLive.insert(p);
        } catch (const std::bad_alloc&) {
            return false;
        }
        ++m_state.nAllocated;
        m_state.nLive = m_setLive.size();
        return true;
    }

    // True when p was live and is now struck from the account.
    bool Strike(const void* p) {
        std::lock_guard lock(m_mutex);
        // Lookup and removal happen under one lock. If two threads free the same string, one gets
        // true and releases the block, and the other is reported.
        if (m_setLive.erase(p) == 0) {
            ++m_state.nBadFrees;
            // The text is built on the stack, so that it can be printed even when the report list
            // cannot grow.
            char szMessage[96];
            std::snprintf(szMessage, sizeof szMessage,
                          "SysFreeString: %p is no live BSTR (double free or foreign pointer)", p);
            try {
                m_vecReports.emplace_back(szMessage);
            } catch (const std::bad_alloc&) {
                // Out of memory: the message still goes to the error stream.
            }
            std::fprintf(stderr, "%s\n", szMessage);
            return false;
        }
        ++m_state.nFreed;
        m_state.nLive = m_setLive.size();
        return true;
    }

    bool IsLive(const void* p) {
        std::lock_guard lock(m_mutex);
        return m_setLive.count(p) != 0;
    }

    NavmarkPlatform::BstrAccountState State() {
        std::lock_guard lock(m_mutex);
        return m_state;
    }

    std::vector<std::string> TakeReports() {
        std::lock_guard lock(m_mutex);
        // Leaves an empty list behind, so each report is handed out once.
        return std::exchange(m_vecReports, {});
    }

private:
    std::mutex m_mutex;
    // Holds the address of the first character, as callers see it, not the start of the allocated
    // block.
    std::unordered_set<const void*> m_setLive;
    NavmarkPlatform::BstrAccountState m_state;
    std::vector<std::string> m_vecReports;
};

// Steps back over the prefix to the stored length, so the pointer must be one made by
// SysAllocStringLen.
std::uint32_t& ByteLength(BSTR bstr) {
    return *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(bstr) - kPrefixBytes);
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    const std::size_t nBytes = std::size_t{ui} * sizeof(OLECHAR);
    // Keeps the whole block, with prefix and NUL, within 32 bits. The largest ui accepted is
    // 2147483644, which gives 4294967288 bytes of text.
    if (nBytes > 0xFFFFFFFFu - kPrefixBytes - sizeof(OLECHAR)) {
        return nullptr;
    }
    void* pBlock = std::malloc(kPrefixBytes + nBytes + sizeof(OLECHAR));
    if (pBlock == nullptr) {
        return nullptr;
    }
    BSTR bstr = reinterpret_cast<BSTR>(static_cast<char*>(pBlock) + kPrefixBytes);
    ByteLength(bstr) = static_cast<std::uint32_t>(nBytes);
    // Copies by length, so NULs inside the text are kept. Without a source the characters are
    // zeroed for the caller to fill in. With ui 0 the result is an empty string that is still
    // allocated and must be freed.
    if (strIn != nullptr && ui > 0) {
        std::memcpy(bstr, strIn, nBytes);
    } else if (ui > 0) {
        std::memset(bstr, 0, nBytes);
    }
    bstr[ui] = u'\0';
    if (!BstrAccount::Instance().Enter(bstr)) {
        std::free(pBlock); // out of memory: a null result, as the service promises
        return nullptr;
    }
    return bstr;
}

BSTR SysAllocString(const OLECHAR* psz) {
    if (psz == nullptr) {
        return nullptr;
    }
    std::size_t nLength = 0;
    while (psz[nLength] != u'\0') {
        ++nLength;
    }
    // Keeps the cast to UINT below from cutting the length short.
    if (nLength > 0x7FFFFFFFu) {
        return nullptr;
    }
    return SysAllocStringLen(psz, static_cast<UINT>(nLength));
}

void SysFreeString(BSTR bstrString) {
    if (bstrString == nullptr) {
        return;
    }
    // Strike comes before free. Once the block is freed, another thread may be given the same
    // address, and its new entry must not meet the old one in the set.
    if (BstrAccount::Instance().Strike(bstrString)) {
        std::free(reinterpret_cast<char*>(bstrString) - kPrefixBytes);
    }
}

UINT SysStringLen(BSTR pbstr) {
    if (pbstr == nullptr) {
        return 0;
    }
    // The prefix counts bytes without the NUL: "abc" stores 6, which gives 3.
    return static_cast<UINT>(ByteLength(pbstr) / sizeof(OLECHAR));
}

void VariantInit(VARIANTARG* pvarg) {
    // Overwrites without looking at the old content, so it suits raw memory. On a value that still
    // owns a string or a reference it would lose them; VariantClear is for that.
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
    pvarg->lVal = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
    if (pvarg == nullptr) {
        return E_INVALIDARG;
    }
    switch (pvarg->vt) {
    case VT_BSTR:
        SysFreeString(pvarg->bstrVal);
        break;
    case VT_DISPATCH:
        if (pvarg->pdispVal != nullptr) {
            pvarg->pdispVal->Release();
        }
        break;
    case VT_UNKNOWN:
        if (pvarg->punkVal != nullptr) {
            pvarg->punkVal->Release();
        }
        break;
    // Numbers and booleans own nothing.
    default:
        break;
    }
    // Leaves the value VT_EMPTY, so clearing it a second time frees nothing twice.
    VariantInit(pvarg);
    return S_OK;
}

namespace NavmarkPlatform {

BstrAccountState GetBstrAccount() {
    return BstrAccount::Instance().State();
}

std::vector<std::string> TakeBadFreeReports() {
    return BstrAccount::Instance().TakeReports();
}

bool IsLiveBstr(const void* p) {
    return BstrAccount::Instance().IsLive(p);
}

} // namespace NavmarkPlatform
