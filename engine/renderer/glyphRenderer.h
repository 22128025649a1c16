// The outside glyph renderer that draws the text of fonts into the current OpenGL context: a library
// loaded at run time whose export "createClassInstance" (no argument) returns a new object of this
// interface, or null. The order of the operations is fixed: the library is built apart from the engine.
#pragma once

#include <string>

namespace RIR
{
namespace THIRD_PARTY
{
namespace FONTS
{

// UTF-16 text.
using utf16String = std::basic_string<unsigned short>;

class glyphRenderer
{
public:
    virtual ~glyphRenderer() = default;
    // Loads the TrueType file at that point size; false when it cannot be read.
    virtual bool load(const std::string& path, int pointSize) = 0;
    // Width and height in pixels of the text drawn on one line; false without a loaded face.
    virtual bool textBox(const utf16String& text, int& width, int& height) = 0;
    // The line height in pixels.
    virtual int maxHeight() = 0;
    // Draws the text with its box's bottom-left corner at window pixel (x, y) (y from the bottom), in
    // the current colour.
    virtual void render(const utf16String& text, int x, int y) = 0;
    // Frees what the face holds; called once before the object is deleted.
    virtual void release() = 0;
};

using createClassInstanceFunction = glyphRenderer* (*)();

} // namespace FONTS
} // namespace THIRD_PARTY
} // namespace RIR
