// The browser interfaces that the engine reads and writes the page through.
//
// On Windows they come from the SDK headers; everywhere else from our own declarations below,
// with the same names, operations, parameter lists and interface identifiers, so that the
// engine source is the same on both.
#pragma once

#ifdef _WIN32

#include <exdisp.h>
#include <mshtml.h>
#include <oleauto.h>
#include <windows.h>

#else

#include "navmark_platform/com.h"

struct IHTMLElement;
struct IHTMLElementCollection;
struct IHTMLFramesCollection2;

struct IWebBrowser2 : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE put_StatusText(BSTR StatusText) = 0;

protected:
    ~IWebBrowser2() = default;
};

struct IHTMLDocument2 : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_links(IHTMLElementCollection** p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_forms(IHTMLElementCollection** p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_embeds(IHTMLElementCollection** p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_applets(IHTMLElementCollection** p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** p) = 0;

protected:
    ~IHTMLDocument2() = default;
};

struct IHTMLFramesCollection2 : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT* pvarIndex, VARIANT* pvarResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_length(LONG* p) = 0;

protected:
    ~IHTMLFramesCollection2() = default;
};

struct IHTMLWindow2 : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_document(IHTMLDocument2** p) = 0;

protected:
    ~IHTMLWindow2() = default;
};

struct IHTMLElement : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_tagName(BSTR* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_innerText(BSTR* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_all(IDispatch** p) = 0;

protected:
    ~IHTMLElement() = default;
};

struct IHTMLElementCollection : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_length(LONG* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT index, IDispatch** pdisp) = 0;

protected:
    ~IHTMLElementCollection() = default;
};

struct IHTMLAnchorElement : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_href(BSTR* p) = 0;

protected:
    ~IHTMLAnchorElement() = default;
};

struct IHTMLInputElement : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_type(BSTR* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_value(BSTR v) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_value(BSTR* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_alt(BSTR* p) = 0;

protected:
    ~IHTMLInputElement() = default;
};

struct IHTMLSelectElement : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_length(LONG* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT index, IDispatch** pdisp) = 0;

protected:
    ~IHTMLSelectElement() = default;
};

struct IHTMLOptionElement : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_selected(VARIANT_BOOL* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_text(BSTR* p) = 0;

protected:
    ~IHTMLOptionElement() = default;
};

struct IHTMLEmbedElement : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_name(BSTR* p) = 0;

protected:
    ~IHTMLEmbedElement() = default;
};

struct IHTMLObjectElement : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_name(BSTR* p) = 0;

protected:
    ~IHTMLObjectElement() = default;
};

// The published interface identifiers.
inline constexpr IID IID_IWebBrowser2 = {
    0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
inline constexpr IID IID_IHTMLDocument2 = {
    0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
inline constexpr IID IID_IHTMLFramesCollection2 = {
    0x332C4426, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
inline constexpr IID IID_IHTMLWindow2 = {
    0x332C4427, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
inline constexpr IID IID_IHTMLElement = {
    0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLElementCollection = {
    0x3050F21F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLAnchorElement = {
    0x3050F1DA, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLInputElement = {
    0x3050F5D2, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLSelectElement = {
    0x3050F244, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLOptionElement = {
    0x3050F211, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLEmbedElement = {
    0x3050F25F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLObjectElement = {
    0x3050F24F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

#endif
