#include "browser/html/model_footprint.h"

#include <unordered_set>
#include <vector>

namespace NavmarkBrowser {

namespace {

// What make_shared adds to an object: the control block's counts and its table pointer.
constexpr std::size_t kSharedBlockBytes = 2 * sizeof(long) + sizeof(void*);

std::size_t TextBytes(const WideString& str) {
    return str.capacity() * sizeof(WideString::value_type);
}

std::size_t TextBytes(const OptionalText& optText) {
    return optText ? TextBytes(*optText) : 0;
}

std::size_t ArrayBytes(const CollectionNode& collection) {
    return collection.vecItems.capacity() * sizeof(collection.vecItems[0]);
}

std::size_t ElementBytes(const ElementNode& element) {
    return sizeof(ElementNode) + kSharedBlockBytes + TextBytes(element.strTagName) +
           TextBytes(element.optInnerText) + TextBytes(element.optHref) +
           TextBytes(element.optType) + TextBytes(element.optValue) + TextBytes(element.optAlt) +
           TextBytes(element.optName) + TextBytes(element.optText) + ArrayBytes(element.all) +
           ArrayBytes(element.options);
}

} // namespace

std::size_t ModelFootprint(const DocumentNode& document) {
    std::size_t nBytes =
        sizeof(DocumentNode) + kSharedBlockBytes + document.strAddress.capacity() +
        ArrayBytes(document.links) + ArrayBytes(document.forms) + ArrayBytes(document.embeds) +
        ArrayBytes(document.applets) +
        document.frames.vecFrames.capacity() * sizeof(document.frames.vecFrames[0]) +
        document.frames.vecFrames.size() * (sizeof(FrameNode) + kSharedBlockBytes);
    std::unordered_set<const ElementNode*> setCounted;
    std::vector<const ElementNode*> vecToCount;
    const auto countOnce = [&](const ElementNode* pElement) {
        if (pElement != nullptr && setCounted.insert(pElement).second) {
            vecToCount.push_back(pElement);
        }
    };
    countOnce(document.pBody.get());
    for (const CollectionNode* pCollection :
         {&document.links, &document.forms, &document.embeds, &document.applets}) {
        for (const auto& pElement : pCollection->vecItems) {
            countOnce(pElement.get());
        }
    }
    while (!vecToCount.empty()) {
        const ElementNode& element = *vecToCount.back();
        vecToCount.pop_back();
        nBytes += ElementBytes(element);
        for (const CollectionNode* pCollection : {&element.all, &element.options}) {
            for (const auto& pItem : pCollection->vecItems) {
                countOnce(pItem.get());
            }
        }
    }
    return nBytes;
}

} // namespace NavmarkBrowser
