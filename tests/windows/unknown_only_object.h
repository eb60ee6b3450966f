// A COM object of the test's own that answers IUnknown and nothing else: it stands for a
// document (or a browser) that is not the HTML document the engine reads. It counts the
// references held on it and records every interface it was asked for.
#pragma once

#include <unknwn.h>
#include <vector>
#include <windows.h>

// The SDK's interfaces declare no destructor: a COM object ends through Release, never through
// a pointer to its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class UnknownOnlyObject final : public IUnknown {
public:
    UnknownOnlyObject() = default;
    UnknownOnlyObject(const UnknownOnlyObject&) = delete;
    UnknownOnlyObject& operator=(const UnknownOnlyObject&) = delete;
    ~UnknownOnlyObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        m_vecAskedFor.push_back(riid);
        if (ppvObject == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppvObject = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_nReferences); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_nReferences); }

    // References taken and not yet released: the object lives on the test's stack, so none
    // may be left when the test ends.
    long References() const { return m_nReferences; }
    bool WasAskedFor(REFIID riid) const {
        for (const IID& iid : m_vecAskedFor) {
            if (IsEqualIID(iid, riid)) {
                return true;
            }
        }
        return false;
    }

private:
    long m_nReferences = 0;
    std::vector<IID> m_vecAskedFor;
};
#pragma GCC diagnostic pop
