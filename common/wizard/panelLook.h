// Small steps every tool panel takes on its toolbox.
#pragma once

namespace RIR
{
namespace GUI
{
class guiController;
class richtextbox;
class textedit;
class toolbox;
} // namespace GUI
} // namespace RIR

namespace panelLook
{
// Fits the toolbox's content to its entries, when the content is a group that can.
void autosize(RIR::GUI::toolbox* box);
// A rich text box filling the text edit, centred both ways, with a first centred line; null when the
// controller cannot make one.
RIR::GUI::richtextbox* attachHelpText(RIR::GUI::guiController* controller, RIR::GUI::textedit* host);
} // namespace panelLook
