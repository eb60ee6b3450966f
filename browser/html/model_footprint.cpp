#include "browser/html/model_footprint.h"

#include <algorithm>
#include <vector>

namespace NavmarkBrowser {

namespace {

// What make_shared adds to an object: the control block's counts and its table pointer.
constexpr std::size_t kSharedBlockBytes = 2 * sizeof(long) + sizeof(void*);

// What the allocator adds to each block it hands out: its header and the rounding up to its
// alignment, about two words. Most of the model's blocks are small, so this is a fair part of
// what the model holds.
constexpr std::size_t kAllocatorBytes = 2 * sizeof(void*);

std::size_t Block(std::size_t nBytes) {
    return nBytes == 0 ? 0 : nBytes + kAllocatorBytes;
}

// A text kept in its element's record has no block of its own.
std::size_t TextBytes(const ModelText& text) {
    return Block(text.HeldBytes());
}

std::size_t ArrayBytes(const CollectionNode& collection) {
    return Block(collection.vecItems.capacity() * sizeof(collection.vecItems[0]));
}

std::size_t ElementBytes(const ElementNode& element) {
    return Block(sizeof(ElementNode) + kSharedBlockBytes) + TextBytes(element.strTagName) +
           TextBytes(element.optInnerText) + TextBytes(element.optHref) +
           TextBytes(element.optType) + TextBytes(element.optValue) + TextBytes(element.optAlt) +
           TextBytes(element.optName) + TextBytes(element.optControlType) +
           TextBytes(element.optText) + ArrayBytes(element.all) + ArrayBytes(element.options);
}

} // namespace

std::size_t ModelFootprint(const DocumentNode& document) {
    std::size_t nBytes =
        Block(sizeof(DocumentNode) + kSharedBlockBytes) + document.strAddress.capacity() +
        ArrayBytes(document.links) + ArrayBytes(document.forms) + ArrayBytes(document.embeds) +
        ArrayBytes(document.applets) +
        document.frames.vecFrames.capacity() * sizeof(document.frames.vecFrames[0]) +
        document.frames.vecFrames.size() * (sizeof(FrameNode) + kSharedBlockBytes);
    // Every element the collections reach, at most two levels down (a form's elements, a
    // list's options), once each however many collections hold it: gathered, sorted and made
    // unique, which costs far less than a set of them.
    std::vector<const ElementNode*> vecElements;
    const auto gather = [&vecElements](const CollectionNode& collection) {
        for (const auto& pElement : collection.vecItems) {
            vecElements.push_back(pElement.get());
        }
    };
    vecElements.push_back(document.pBody.get());
    for (const CollectionNode* pCollection :
         {&document.links, &document.forms, &document.embeds, &document.applets}) {
        gather(*pCollection);
    }
    for (const auto& pForm : document.forms.vecItems) {
        gather(pForm->all);
    }
    const std::size_t nReached = vecElements.size();
    for (std::size_t i = 0; i < nReached; ++i) {
        if (vecElements[i] != nullptr) {
            gather(vecElements[i]->options);
        }
    }
    std::sort(vecElements.begin(), vecElements.end());
    vecElements.erase(std::unique(vecElements.begin(), vecElements.end()), vecElements.end());
    for (const ElementNode* pElement : vecElements) {
        if (pElement != nullptr) {
            nBytes += ElementBytes(*pElement);
        }
    }
    return nBytes;
}

} // namespace NavmarkBrowser
