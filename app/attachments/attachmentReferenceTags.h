// The names of the float channel that carries a library template's reference matrix, one per editor.
// Library files are matched byte for byte against them, so the program and the asset generator both
// take them from here. Header only: the generator links the engine alone.
#pragma once

#include <cstddef>
#include <string>

namespace ATTACHMENT_TAGS
{

inline constexpr char ATTACHMENT[] = "ROVEZE-ATTACHMENT-CHANNEL-0001-ITEMS-ON-TEETH-V0001";
inline constexpr char LABEL[] = "ROVEZE-LABEL3D-CHANNEL-0001-TEXT-ITEMS-ON-TEETH-AND-GINGIVA-V001";
// The bracket tag is a byte string: its text, then zero bytes up to its fixed length.
inline constexpr char BRACKET_TEXT[] = "ROVEZE-BRACKET-CHANNEL-0001";
inline constexpr std::size_t BRACKET_BYTES = 243;

static_assert(sizeof(ATTACHMENT) - 1 == 51, "the attachment tag has 51 characters");
static_assert(sizeof(LABEL) - 1 == 64, "the label tag has 64 characters");
static_assert(sizeof(BRACKET_TEXT) - 1 < BRACKET_BYTES, "the bracket tag's text fits its bytes");

inline std::string attachmentTag()
{
    return std::string(ATTACHMENT, sizeof(ATTACHMENT) - 1);
}
inline std::string labelTag()
{
    return std::string(LABEL, sizeof(LABEL) - 1);
}
inline std::string bracketTag()
{
    std::string tag(BRACKET_TEXT, sizeof(BRACKET_TEXT) - 1);
    tag.resize(BRACKET_BYTES, '\0');
    return tag;
}

} // namespace ATTACHMENT_TAGS
