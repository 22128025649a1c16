// Rectangular grid of values of one type in one contiguous array: terrain heights, shades, colours.
#pragma once

#include "engine/core/color.h"
#include "engine/math/point2.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

// Values lie row after row: column x, row y is element x + y * width. A grid
// is either empty (no values, width and height 0, level -1) or holds exactly
// width * height values. The level k marks the square grid of side 2^k + 1.
// Every set form empties the grid through the virtual clear and clone fills
// its target through the target's virtual set, so derived grids (terrain)
// keep control of their own shape. Counts are 32-bit: a width * height above
// 0xFFFFFFFF is refused. Element access checks nothing. No locks.
template <class T> class map
{
public:
    typedef T valueType;

    // k stands for the square of side 2^k + 1; MAP_LEVEL_NONE for no level.
    enum MAP_LEVEL : std::int32_t
    {
        MAP_LEVEL_NONE = -1
    };

    map() = default;
    // This class's own set (width, height, value).
    map(unsigned int width, unsigned int height, T value);
    map(const map& other) = default;
    map& operator=(const map& other) = default;
    virtual ~map() = default;

    // Each set form returns true when the grid was filled; on false the grid is as it was.
    // width * height values copied from values (which must hold that many); the level stays -1.
    // False for a zero dimension, too many values or null values.
    virtual bool set(T* values, unsigned int width, unsigned int height);
    // The virtual set (MAP_LEVEL, T) with the same number.
    virtual bool set(int level, T value);
    // The square of side getSideDimension (level) filled with value; false for MAP_LEVEL_NONE and for
    // levels above 15, whose value count does not fit in 32 bits.
    virtual bool set(MAP_LEVEL level, T value);
    // width * height copies of value; a square records the level of its side (a 1 x 1 square records -1).
    virtual bool set(unsigned int width, unsigned int height, T value);
    // No values (the array keeps its capacity), width and height 0, level -1.
    virtual void clear();
    // Copies this grid into target through target's clear and set (width, height, setZero value),
    // then the values as one block. False, target left empty, when this grid is empty or target
    // refuses the dimensions. target's level is the one its set records.
    virtual bool clone(map& target) const;
    // The smallest and the largest value (a NaN never counts); an empty grid gives the setOne and
    // setZero values. Points and colours use their byte-wise ordering.
    virtual void computeMinMax(T& min, T& max) const;
    // passes times, in place: every interior cell, column after column, becomes the mean of its four
    // neighbours (two of which already hold their new values). Grids below 3 x 3 are left alone.
    virtual void computeBlurring(unsigned int passes);
    // Maps [min, max] of the values linearly onto [low, high]; integer grids compute in float and
    // truncate. Nothing happens for a constant or empty grid, low equal to high, or points and colours.
    virtual void stretch(T low, T high);

    unsigned int getWidth() const { return width; }
    unsigned int getHeight() const { return height; }
    int getLevel() const { return level; }
    // Null while the grid never held values.
    T* getArray() { return values.data(); }
    const T* getArray() const { return values.data(); }
    T& getValue(unsigned int index) { return values.data()[index]; }
    const T& getValue(unsigned int index) const { return values.data()[index]; }
    T& getValue(unsigned int x, unsigned int y) { return values.data()[convert2D(x, y)]; }
    const T& getValue(unsigned int x, unsigned int y) const { return values.data()[convert2D(x, y)]; }
    T& operator[](int index) { return values.data()[index]; }
    const T& operator[](int index) const { return values.data()[index]; }
    void setValue(const unsigned int& index, const T& value) { values.data()[index] = value; }
    void setValue(const unsigned int& x, const unsigned int& y, const T& value)
    {
        values.data()[convert2D(x, y)] = value;
    }

    // 2^level + 1 (level 0 gives 2, level 7 gives 129; a negative level gives 1). 0 for levels whose
    // side does not fit in 32 bits (32 and above).
    static unsigned int getSideDimension(MAP_LEVEL level);
    static unsigned int getSideDimension(unsigned long level);
    // The value type's lower limit (the smallest positive normal for floating point) and upper
    // limit; for points and colours in every component.
    static void setZero(T& value);
    static void setOne(T& value);

protected:
    unsigned int convert2D(const unsigned int& x, const unsigned int& y) const { return y * width + x; }

private:
    // Empties the grid through clear, then stores the shape and the values (from source, or copies
    // of value when source is null). False, grid untouched, when the array cannot be allocated.
    bool fill(unsigned int w, unsigned int h, int newLevel, const T* source, const T& value);

    std::vector<T> values;
    unsigned int width = 0;
    unsigned int height = 0;
    std::int32_t level = -1;
};

extern template class map<unsigned char>;
extern template class map<char>;
extern template class map<unsigned short>;
extern template class map<short>;
extern template class map<unsigned int>;
extern template class map<int>;
extern template class map<float>;
extern template class map<double>;
extern template class map<MATH::point2<int>>;
extern template class map<MATH::point3<int>>;
extern template class map<MATH::point4<int>>;
extern template class map<MATH::point2<float>>;
extern template class map<MATH::point3<float>>;
extern template class map<MATH::point4<float>>;
extern template class map<MATH::point2<double>>;
extern template class map<MATH::point3<double>>;
extern template class map<MATH::point4<double>>;
extern template class map<CORE::color>;

} // namespace SYSTEM
} // namespace RIR
