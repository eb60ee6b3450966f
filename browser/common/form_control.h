// What the tools read of a form control beyond the scanned browser's interfaces: its type as
// today's browsers give it, its name, its states and its current value. The browsers' element
// objects of inputs, selects, textareas and buttons answer it; the engine never asks for it.
#pragma once

#include "com/browser_interfaces.h"

// The states that get_flags reports, one bit each.
inline constexpr LONG kFormControlChecked = 1;
inline constexpr LONG kFormControlDisabled = 2;
inline constexpr LONG kFormControlRequired = 4;

#if defined(__GNUC__)
// The SDK's IUnknown has a public destructor that is not virtual, as every COM interface: the
// objects are released, never deleted through it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
struct INavmarkFormControl : IUnknown {
    // "text", "email", ... for inputs (InputType of item_rules.h), "textarea", "select-one",
    // "select-multiple", or a button's type ("submit", "reset", "button").
    virtual HRESULT STDMETHODCALLTYPE get_controlType(BSTR* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_name(BSTR* p) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_flags(LONG* p) = 0;
    // The value the control holds now (a text box's text as typed), none where it has none.
    virtual HRESULT STDMETHODCALLTYPE get_currentValue(BSTR* p) = 0;
    // Sets it, through the same path as IHTMLInputElement::put_value.
    virtual HRESULT STDMETHODCALLTYPE put_currentValue(BSTR v) = 0;

protected:
    ~INavmarkFormControl() = default;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

inline constexpr IID IID_INavmarkFormControl = {
    0x6E61766D, 0x6172, 0x4B66, {0x8F, 0x72, 0x6D, 0x63, 0x74, 0x72, 0x6C, 0x30}};
