#include "bench/plain_strings.h"

#include "com/browser_interfaces.h"
#include "navmark_platform/bstr_account.h"

#include <cstdlib>
#include <cstring>

namespace {

// Layout of one allocation, as the platform's: [byte length: 4][characters][NUL: 2].
constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);

std::int64_t g_nLive = 0;

std::uint32_t& ByteLength(BSTR bstr) {
    return *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(bstr) - kPrefixBytes);
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    const std::size_t nBytes = std::size_t{ui} * sizeof(OLECHAR);
    // Prefix, text and NUL together must stay within 32 bits, so the byte length fits its
    // four-byte prefix.
    if (nBytes > 0xFFFFFFFFu - kPrefixBytes - sizeof(OLECHAR)) {
        return nullptr;
    }
    void* pBlock = std::malloc(kPrefixBytes + nBytes + sizeof(OLECHAR));
    if (pBlock == nullptr) {
        return nullptr;
    }
    BSTR bstr = reinterpret_cast<BSTR>(static_cast<char*>(pBlock) + kPrefixBytes);
    ByteLength(bstr) = static_cast<std::uint32_t>(nBytes);
    if (strIn != nullptr && ui > 0) {
        std::memcpy(bstr, strIn, nBytes);
    } else if (ui > 0) {
        std::memset(bstr, 0, nBytes);
    }
    bstr[ui] = u'\0';
    ++g_nLive;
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
    // Checked before the cast to UINT, which would otherwise cut a longer length short.
    if (nLength > 0x7FFFFFFFu) {
        return nullptr;
    }
    return SysAllocStringLen(psz, static_cast<UINT>(nLength));
}

void SysFreeString(BSTR bstrString) {
    if (bstrString == nullptr) {
        return;
    }
    --g_nLive;
    // The block starts at the prefix, which is the address that malloc returned.
    std::free(reinterpret_cast<char*>(bstrString) - kPrefixBytes);
}

UINT SysStringLen(BSTR pbstr) {
    return pbstr == nullptr ? 0 : static_cast<UINT>(ByteLength(pbstr) / sizeof(OLECHAR));
}

namespace NavmarkBench {

std::int64_t LivePlainStrings() {
    return g_nLive;
}

bool PlainStringsInForce() {
    const std::uint64_t nBefore = NavmarkPlatform::GetBstrAccount().nAllocated;
    // Through VariantClear, the platform library's own call of SysFreeString must land here too.
    VARIANT var{};
    var.vt = VT_BSTR;
    var.bstrVal = SysAllocString(u"x");
    // Read after the allocation, so the comparison below sees just the free: one string less,
    // while the platform's allocation count has not moved.
    const std::int64_t nLive = g_nLive;
    VariantClear(&var);
    return NavmarkPlatform::GetBstrAccount().nAllocated == nBefore && g_nLive == nLive - 1;
}

} // namespace NavmarkBench
