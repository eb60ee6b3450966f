// Web addresses, resolved and taken apart as browsers do it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkBrowser {

// The reference (an attribute's value) resolved against an absolute base address and
// serialised as the browser reports it (the URL Standard's parser). Null when the base or the
// reference is no address. The query goes in strEncoding, the page's encoding (empty: UTF-8).
std::optional<std::string> ResolveAddress(std::string_view strBase, std::string_view strReference,
                                          const std::string& strEncoding = {});

struct UrlRecord;

// ResolveAddress for many references against one base, which is parsed once.
class AddressResolver {
public:
    AddressResolver(std::string_view strBase, std::string strEncoding);
    AddressResolver(AddressResolver&&) noexcept;
    AddressResolver& operator=(AddressResolver&&) noexcept;
    ~AddressResolver();

    // As ResolveAddress(strBase, strReference, strEncoding).
    std::optional<std::string> Resolve(std::string_view strReference) const;

private:
    std::unique_ptr<const UrlRecord> m_pBase; // null: the base is no address
    // The base up to its last path segment, where plain relative paths resolve by appending.
    std::optional<std::string> m_optDirectory;
    std::string m_strEncoding;
};

// The file: address of an absolute path.
std::string FileAddressOf(const std::filesystem::path& pathAbsolute);

struct AddressParts {
    std::string strScheme; // lower case
    std::string strHost;   // serialised; empty when there is none
    // The path's segments, percent-decoding undone (an opaque path is one segment).
    std::vector<std::string> vecSegments;
};

// The parts of an absolute address, or null when it is none.
std::optional<AddressParts> SplitAddress(std::string_view strAddress);

// The address without its fragment ("#...").
std::string_view WithoutFragment(std::string_view strAddress);

} // namespace NavmarkBrowser
