// Compile-time views of a function type of the library's C interface on 32-bit Windows, for
// the checks that InteropTable.exe generates: each accepts only a __stdcall function.
#pragma once

#include <cstddef>

namespace NavmarkInterop {

template <class R, class... A>
constexpr std::size_t ArgumentCount(R(__stdcall*)(A...)) {
    return sizeof...(A);
}

// Each argument takes a whole number of 4-byte slots.
template <class R, class... A>
constexpr std::size_t ArgumentBytes(R(__stdcall*)(A...)) {
    return (std::size_t{0} + ... + ((sizeof(A) + 3) / 4 * 4));
}

template <class R, class... A>
constexpr std::size_t ResultBytes(R(__stdcall*)(A...)) {
    return sizeof(R);
}

} // namespace NavmarkInterop
