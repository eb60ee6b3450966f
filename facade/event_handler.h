// A subscriber of an event: a free function, or a member function bound to its target object.
// Two handlers are equal when they call the same function on the same target, so a client
// unsubscribes with a handler built the same way as the one it subscribed:
//
//   facade.add_AddItemEvent(NavmarkManagedCpp::AddItemEventHandler(&PrintItem));
//   facade.add_AddItemEvent(NavmarkManagedCpp::AddItemEventHandler(&collector,
//                                                                   &Collector::OnItemAdded));
#pragma once

#include <memory>
#include <stdexcept>

namespace NavmarkIEHelper {

template <class Sender, class Args>
class EventHandler {
public:
    using Function = void (*)(Sender& sender, Args& args);
    template <class Class>
    using Method = void (Class::*)(Sender& sender, Args& args);
    template <class Class>
    using ConstMethod = void (Class::*)(Sender& sender, Args& args) const;

    // Throws std::invalid_argument when pfnFunction is null.
    explicit EventHandler(Function pfnFunction)
        : m_pCallable(std::make_shared<const FreeFunction>(Require(pfnFunction))) {}

    // Binds pfnMethod to pTarget, which must outlive every subscription of the handler. The
    // target is kept as the class that declares the method, so a derived object bound to a
    // base method equals the same object bound as the base. Throws std::invalid_argument when
    // either is null.
    template <class Target, class Class>
    EventHandler(Target* pTarget, Method<Class> pfnMethod)
        : m_pCallable(std::make_shared<const BoundMethod<Class*, Method<Class>>>(
              Require(static_cast<Class*>(pTarget)), Require(pfnMethod))) {}
    template <class Target, class Class>
    EventHandler(const Target* pTarget, ConstMethod<Class> pfnMethod)
        : m_pCallable(std::make_shared<const BoundMethod<const Class*, ConstMethod<Class>>>(
              Require(static_cast<const Class*>(pTarget)), Require(pfnMethod))) {}

    void operator()(Sender& sender, Args& args) const { m_pCallable->Invoke(sender, args); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.m_pCallable->Equals(*b.m_pCallable);
    }

private:
    class Callable {
    public:
        Callable() = default;
        Callable(const Callable&) = delete;
        Callable& operator=(const Callable&) = delete;
        virtual ~Callable() = default;
        virtual void Invoke(Sender& sender, Args& args) const = 0;
        virtual bool Equals(const Callable& other) const = 0;
    };

    class FreeFunction final : public Callable {
    public:
        explicit FreeFunction(Function pfnFunction) : m_pfnFunction(pfnFunction) {}
        void Invoke(Sender& sender, Args& args) const override { m_pfnFunction(sender, args); }
        bool Equals(const Callable& other) const override {
            const auto* pOther = dynamic_cast<const FreeFunction*>(&other);
            return pOther != nullptr && pOther->m_pfnFunction == m_pfnFunction;
        }

    private:
        Function m_pfnFunction;
    };

    template <class TargetPointer, class MethodPointer>
    class BoundMethod final : public Callable {
    public:
        BoundMethod(TargetPointer pTarget, MethodPointer pfnMethod)
            : m_pTarget(pTarget), m_pfnMethod(pfnMethod) {}
        void Invoke(Sender& sender, Args& args) const override {
            (m_pTarget->*m_pfnMethod)(sender, args);
        }
        bool Equals(const Callable& other) const override {
            const auto* pOther = dynamic_cast<const BoundMethod*>(&other);
            return pOther != nullptr && pOther->m_pTarget == m_pTarget &&
                   pOther->m_pfnMethod == m_pfnMethod;
        }

    private:
        TargetPointer m_pTarget;
        MethodPointer m_pfnMethod;
    };

    template <class Pointer>
    static Pointer Require(Pointer p) {
        if (p == nullptr) {
            throw std::invalid_argument("EventHandler: null function or target");
        }
        return p;
    }

    // Shared, never changed: copies of a handler are cheap and a running raise may hold one.
    std::shared_ptr<const Callable> m_pCallable;
};

} // namespace NavmarkIEHelper
