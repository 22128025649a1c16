// Small steps every tool panel takes on its toolbox.
#pragma once

namespace RIR
{
namespace GUI
{
class toolbox;
}
} // namespace RIR

namespace panelLook
{
// Fits the toolbox's content to its entries, when the content is a group that can.
void autosize(RIR::GUI::toolbox* box);
} // namespace panelLook
