// The subscribers of one event: nothing, or an ordered sequence of handlers in which one
// handler may stand more than once. A sequence is never changed in place; subscribing and
// unsubscribing store a new one, so a raise that has fetched a sequence goes on with it
// unchanged while its handlers subscribe or unsubscribe.
//
// Not synchronised: the facade guards each list with its own lock.
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace NavmarkIEHelper {

template <class Handler>
class HandlerList {
public:
    using Sequence = std::vector<Handler>;

    // The current sequence; null when there is no handler.
    std::shared_ptr<const Sequence> Fetch() const noexcept { return m_pSequence; }

    // Appends handler at the end.
    void Add(const Handler& handler) {
        auto pNext =
            m_pSequence ? std::make_shared<Sequence>(*m_pSequence) : std::make_shared<Sequence>();
        pNext->push_back(handler);
        m_pSequence = std::move(pNext);
    }

    // Removes the last handler equal to handler; changes nothing when there is none. The
    // list is empty again once its last handler is gone.
    void Remove(const Handler& handler) {
        if (!m_pSequence) {
            return;
        }
        const auto itLast = std::find(m_pSequence->rbegin(), m_pSequence->rend(), handler);
        if (itLast == m_pSequence->rend()) {
            return;
        }
        if (m_pSequence->size() == 1) {
            m_pSequence.reset();
            return;
        }
        auto pNext = std::make_shared<Sequence>(*m_pSequence);
        pNext->erase(pNext->begin() + std::distance(itLast, m_pSequence->rend()) - 1);
        m_pSequence = std::move(pNext);
    }

    // Calls every handler of the current sequence in order with the same arguments. A handler
    // that throws ends the raise; the handlers after it are not called.
    template <class Sender, class Args>
    void Raise(Sender& sender, Args& args) const {
        const std::shared_ptr<const Sequence> pSequence = m_pSequence;
        if (!pSequence) {
            return;
        }
        for (const Handler& handler : *pSequence) {
            handler(sender, args);
        }
    }

private:
    std::shared_ptr<const Sequence> m_pSequence;
};

} // namespace NavmarkIEHelper
