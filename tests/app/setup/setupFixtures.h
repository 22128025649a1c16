// Small set-up records for the tests of the set-up and its items: moved tooth states, placed items and
// elements parsed from text.
#pragma once

#include "app/setup/virtualSetupDescriptor.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace setup_test
{

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using globalManipulatorState = vsLayerDescriptor::globalManipulatorState;

inline const xmlElement* child(const RIR::IO::XML::xmlNode& parent, const std::string& name)
{
    return polylineDescriptor::childElement(parent, name);
}

// A tooth state moved by (dx, 0, 0) from the unit cube.
inline globalManipulatorState moved(float dx)
{
    globalManipulatorState state;
    state.rigidTranslate(RIR::MATH::point3<float>(dx, 0.0f, 0.0f));
    return state;
}

// An attachment of the library file on tooth position index, its placement moved by dx.
template <class Item> void place(Item& item, const std::string& file, std::uint64_t index, float dx)
{
    item.fileName = file;
    item.group = 0;
    item.index = index;
    item.placement = moved(dx);
    item.plane = typename Item::plane3(RIR::MATH::point3<float>(0.0f, 0.0f, 1.0f), 2.0f);
    item.traMatrix[3][0] = dx;
}

// The document parsed from text (an empty one when it does not parse).
inline std::unique_ptr<xmlDocument> parse(const std::string& text)
{
    std::unique_ptr<xmlDocument> doc(new xmlDocument());
    EXPECT_TRUE(doc->readFrom(text)) << text;
    return doc;
}

} // namespace setup_test
