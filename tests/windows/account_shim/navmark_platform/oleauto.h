// The stand-in's accounting string services (platform/src/oleauto.cpp) compiled for the Windows
// test programs: over the SDK's types, under names of their own, so that they stand beside
// OLEAUT32's. string_account_binding.cpp binds them in place of OLEAUT32's in each module of
// the test program.
#pragma once

// clang-format off
#include <windows.h>
#include <oleauto.h>
// clang-format on

#define SysAllocString NavmarkAccountSysAllocString
#define SysAllocStringLen NavmarkAccountSysAllocStringLen
#define SysFreeString NavmarkAccountSysFreeString
#define SysStringLen NavmarkAccountSysStringLen
#define VariantInit NavmarkAccountVariantInit
#define VariantClear NavmarkAccountVariantClear

BSTR WINAPI SysAllocString(const OLECHAR* psz);
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void WINAPI SysFreeString(BSTR bstrString);
UINT WINAPI SysStringLen(BSTR pbstr);
void WINAPI VariantInit(VARIANTARG* pvarg);
HRESULT WINAPI VariantClear(VARIANTARG* pvarg);
