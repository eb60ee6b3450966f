// The OLE Automation string and VARIANT services.
//
// A BSTR is a UTF-16 string preceded by its length in bytes (32 bits) and followed by a NUL.
// Every string handed out here is entered in a process-wide account (bstr_account.h), so a free
// of a pointer that is not a live BSTR is caught and reported instead of corrupting memory.
#pragma once

#include "navmark_platform/com_base.h"
#include "navmark_platform/export.h"
#include "navmark_platform/variant.h"

NAVMARK_PLATFORM_API BSTR SysAllocString(const OLECHAR* psz);
NAVMARK_PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
NAVMARK_PLATFORM_API void SysFreeString(BSTR bstrString);
NAVMARK_PLATFORM_API UINT SysStringLen(BSTR pbstr);

NAVMARK_PLATFORM_API void VariantInit(VARIANTARG* pvarg);
NAVMARK_PLATFORM_API HRESULT VariantClear(VARIANTARG* pvarg);
