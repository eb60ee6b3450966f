#include "engine/link_info_list.h"

#include <memory>
#include <utility>

const LinkInfo& LinkInfoList::Append(LinkKindEnum kind, WideString&& wstrText, int nDoc,
                                     int nIndex, int nSubIndex) {
    void* pStorage = m_memory.allocate(sizeof(LinkInfo), alignof(LinkInfo));
    LinkInfo* pInfo = std::construct_at(static_cast<LinkInfo*>(pStorage), kind,
                                        std::move(wstrText), nDoc, nIndex, nSubIndex);
    try {
        m_listRecords.push_back(pInfo);
    } catch (...) {
        // The record's memory goes back with the rest at the next Clear.
        std::destroy_at(pInfo);
        throw;
    }
    return *pInfo;
}

void LinkInfoList::Clear() noexcept {
    for (LinkInfo* pInfo : m_listRecords) {
        std::destroy_at(pInfo);
    }
    m_listRecords.clear();
    m_memory.release();
}
