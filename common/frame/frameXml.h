// Small XML lookups of the application frame.
#pragma once

#include "engine/io/xmlNode.h"

#include <string>

// The first child element of parent named exactly name; null when there is none.
const RIR::IO::XML::xmlElement* findChildElement(const RIR::IO::XML::xmlNode& parent, const std::string& name);
// The child element at index i, null when the child there is no element or i is past the end.
const RIR::IO::XML::xmlElement* childElementAt(const RIR::IO::XML::xmlNode& parent, int i);
