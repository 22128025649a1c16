// Bit mask whose bits callers name with constants of their own; for char, short, int and long long.
#pragma once

namespace RIR
{
namespace SYSTEM
{

// Every test and update is made in T's own width, so the top bit of a
// narrow mask is no special case.
template <class T> class flags
{
public:
    flags() : mask(0) {}
    flags(T m) : mask(m) {}
    flags(const flags& other) = default;
    flags& operator=(const flags& other) = default;
    virtual ~flags() {}

    // At least one of the bits is set (false for 0).
    bool isFlagSet(T bits) const { return T(mask & bits) != T(0); }
    // Every one of the bits is set (true for 0).
    bool areFlagsSet(T bits) const { return T(mask & bits) == bits; }
    // None of the bits is set (true for 0).
    bool isNotFlagSet(T bits) const { return T(mask & bits) == T(0); }
    void setFlag(T bits) { mask = T(mask | bits); }
    void setFlag(T bits, bool on)
    {
        if (on)
            setFlag(bits);
        else
            clearFlag(bits);
    }
    void clearFlag(T bits) { mask = T(mask & T(~bits)); }
    void clearAllFlags() { mask = T(0); }
    void setMask(T m) { mask = m; }
    T getMask() const { return mask; }

protected:
    T mask;
};

extern template class flags<char>;
extern template class flags<short>;
extern template class flags<int>;
extern template class flags<long long>;

} // namespace SYSTEM
} // namespace RIR
