// Callbacks bound to one object and one member function, optionally with stored arguments.
#pragma once

#include "engine/system/sharedPointer.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace RIR
{
namespace SYSTEM
{

// The member function is not kept as a member-function pointer (two words on
// this compiler, and not comparable across classes) but as a generated call
// stub: one plain function per bound member that casts the object back to its
// class and calls the member through it, so virtual members dispatch
// virtually. Every stub takes five untyped argument words; a member with
// fewer parameters ignores the rest, missing ones arrive as null.
using delegateStub = void (*)(void* object, void* a0, void* a1, void* a2, void* a3, void* a4);

namespace DETAIL
{

// Argument words carry pointers and integers (enumerations, bools included).
template <class P> P fromWord(void* word)
{
    using B = std::remove_cv_t<P>;
    static_assert(std::is_pointer<B>::value || std::is_integral<B>::value || std::is_enum<B>::value,
                  "delegate arguments are pointers or integers");
    if constexpr (std::is_pointer<B>::value)
        return reinterpret_cast<B>(word);
    else
        return static_cast<B>(reinterpret_cast<std::intptr_t>(word));
}

template <class A> void* toWord(A value)
{
    if constexpr (std::is_pointer<A>::value)
        return const_cast<void*>(reinterpret_cast<const volatile void*>(value));
    else if constexpr (std::is_null_pointer<A>::value)
        return nullptr;
    else
    {
        static_assert(std::is_integral<A>::value || std::is_enum<A>::value,
                      "delegate arguments are pointers or integers");
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
    }
}

template <class M> struct memberTraits;

template <class C, class R, class... A, bool E> struct memberTraits<R (C::*)(A...) noexcept(E)>
{
    using objectType = C;
    template <std::size_t I>
    using arg = std::tuple_element_t<I, std::tuple<A..., void*, void*, void*, void*, void*>>;
};
template <class C, class R, class... A, bool E> struct memberTraits<R (C::*)(A...) const noexcept(E)>
{
    using objectType = const C;
    template <std::size_t I>
    using arg = std::tuple_element_t<I, std::tuple<A..., void*, void*, void*, void*, void*>>;
};

template <auto M, class C, class... A> struct stubOf
{
    static_assert(sizeof...(A) <= 5, "a delegate passes at most five arguments");

    template <std::size_t... I>
    static void callIndexed(void* object, void* const* words, std::index_sequence<I...>)
    {
        (static_cast<C*>(object)->*M)(fromWord<A>(words[I])...);
    }
    static void call(void* object, void* a0, void* a1, void* a2, void* a3, void* a4)
    {
        void* const words[5] = {a0, a1, a2, a3, a4};
        callIndexed(object, words, std::index_sequence_for<A...>{});
    }
};

template <auto M, class T> struct stubFor;
template <auto M, class C, class R, class... A, bool E> struct stubFor<M, R (C::*)(A...) noexcept(E)>
{
    static constexpr delegateStub value = &stubOf<M, C, A...>::call;
};
template <auto M, class C, class R, class... A, bool E> struct stubFor<M, R (C::*)(A...) const noexcept(E)>
{
    static constexpr delegateStub value = &stubOf<M, const C, A...>::call;
};

template <auto M> using objectOf = typename memberTraits<decltype(M)>::objectType;
template <auto M, std::size_t I> using argumentOf = typename memberTraits<decltype(M)>::template arg<I>;

inline void* objectWord(const volatile void* object)
{
    return const_cast<void*>(object);
}

} // namespace DETAIL

// A callback bound to an object and a member function; unbound while the
// object is null. Invoking an unbound delegate does nothing.
class delegate
{
public:
    delegate() = default;

    // d.bind<&myClass::onChange>(this)
    template <auto M> void bind(DETAIL::objectOf<M>* obj)
    {
        object = DETAIL::objectWord(obj);
        method = DETAIL::stubFor<M, decltype(M)>::value;
    }
    template <auto M> static delegate create(DETAIL::objectOf<M>* obj)
    {
        delegate d;
        d.bind<M>(obj);
        return d;
    }

    virtual void reset();
    // Same kind of delegate with the same binding.
    virtual bool equals(const delegate& other) const;
    // Each form calls the bound member with the caller's arguments.
    virtual void invoke(const void* a0, const void* a1, const void* a2, const void* a3, const void* a4);
    virtual void invoke(const void* a0, const void* a1, const void* a2, const void* a3);
    virtual void invoke(const void* a0, const void* a1, const void* a2);
    virtual void invoke(const void* a0, const void* a1);
    virtual void invoke(const void* a0);
    virtual void invoke();
    virtual ~delegate();

protected:
    void* object = nullptr;
    delegateStub method = nullptr;

private:
    void call(const void* a0, const void* a1, const void* a2, const void* a3, const void* a4);
};

// The derived kinds keep their own binding and N stored argument words; the
// inherited pair stays empty. invoke() passes the stored arguments; the
// one-argument invoke passes the caller's argument followed by the stored
// arguments after the first; the other forms pass the caller's arguments.
template <class Kind, int N> class storedArgumentsDelegate : public delegate
{
public:
    storedArgumentsDelegate() = default;

    // d.bind<&myClass::onItem>(this, 3)
    template <auto M, class... S> void bind(DETAIL::objectOf<M>* obj, S... stored)
    {
        static_assert(sizeof...(S) == N, "one value per stored argument");
        ownObject = DETAIL::objectWord(obj);
        ownMethod = DETAIL::stubFor<M, decltype(M)>::value;
        storeArguments<M>(std::index_sequence_for<S...>{}, stored...);
    }
    template <auto M, class... S> static Kind create(DETAIL::objectOf<M>* obj, S... stored)
    {
        Kind d;
        d.template bind<M>(obj, stored...);
        return d;
    }

    void reset() override
    {
        ownObject = nullptr;
        ownMethod = nullptr;
        for (void*& a : arguments)
            a = nullptr;
    }
    bool equals(const delegate& other) const override
    {
        const Kind* same = dynamic_cast<const Kind*>(&other);
        return same && typeid(*this) == typeid(other) && sameBinding(*same);
    }
    void invoke(const void* a0, const void* a1, const void* a2, const void* a3, const void* a4) override
    {
        call(word(a0), word(a1), word(a2), word(a3), word(a4));
    }
    void invoke(const void* a0, const void* a1, const void* a2, const void* a3) override
    {
        call(word(a0), word(a1), word(a2), word(a3), nullptr);
    }
    void invoke(const void* a0, const void* a1, const void* a2) override
    {
        call(word(a0), word(a1), word(a2), nullptr, nullptr);
    }
    void invoke(const void* a0, const void* a1) override
    {
        call(word(a0), word(a1), nullptr, nullptr, nullptr);
    }
    void invoke(const void* a0) override
    {
        void* w[5] = {word(a0), nullptr, nullptr, nullptr, nullptr};
        for (int i = 1; i < N; ++i)
            w[i] = arguments[i];
        call(w[0], w[1], w[2], w[3], w[4]);
    }
    void invoke() override
    {
        void* w[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
        for (int i = 0; i < N; ++i)
            w[i] = arguments[i];
        call(w[0], w[1], w[2], w[3], w[4]);
    }
    ~storedArgumentsDelegate() override = default;
    // Same object, member and stored arguments.
    virtual bool equals(const Kind& other) const { return sameBinding(other); }

protected:
    void* ownObject = nullptr;
    delegateStub ownMethod = nullptr;
    void* arguments[N] = {};

private:
    static void* word(const void* p) { return const_cast<void*>(p); }
    void call(void* a0, void* a1, void* a2, void* a3, void* a4)
    {
        if (ownObject)
            ownMethod(ownObject, a0, a1, a2, a3, a4);
    }
    bool sameBinding(const storedArgumentsDelegate& o) const
    {
        if (ownObject != o.ownObject || ownMethod != o.ownMethod)
            return false;
        for (int i = 0; i < N; ++i)
            if (arguments[i] != o.arguments[i])
                return false;
        return true;
    }
    template <auto M, std::size_t... I, class... S>
    void storeArguments(std::index_sequence<I...>, S... stored)
    {
        // Convert through the member's own parameter type first, so that what
        // is stored is exactly what the stub will hand back.
        ((arguments[I] = DETAIL::toWord(static_cast<DETAIL::argumentOf<M, I>>(stored))), ...);
    }
};

// One stored argument.
class delegate1 : public storedArgumentsDelegate<delegate1, 1>
{
};

// Two stored arguments.
class delegate2 : public storedArgumentsDelegate<delegate2, 2>
{
};

// A shared delegate bound to obj's member M, ready for registerEventOnChangeValue,
// thread jobs and the other lists of shared delegates.
template <auto M> sharedPointer<delegate> makeSharedDelegate(DETAIL::objectOf<M>* obj)
{
    return sharedPointer<delegate>(new delegate(delegate::create<M>(obj)));
}

namespace INPUT
{

// Handlers of queued input events: void handler(const inputEvent*).
class inputEventDelegate : public storedArgumentsDelegate<inputEventDelegate, 1>
{
};

// Handlers of dropped files: void handler(dropFileEvent*).
class dropFileEventDelegate : public storedArgumentsDelegate<dropFileEventDelegate, 1>
{
};

// Handlers that transform a mouse event before it reaches a widget.
class transformMouseEventDelegate : public storedArgumentsDelegate<transformMouseEventDelegate, 1>
{
};

} // namespace INPUT

} // namespace SYSTEM
} // namespace RIR
