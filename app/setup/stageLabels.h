// The 3-D labels of the set-up's stages: the staging job's label maker, which makes every label of the
// set-up again on the stage's tooth (or on the gum) with the label editor, numbered by the stage.
#pragma once

#include "app/setup/virtualSetupModifier.h"

class label3dModifier;
class toothSegmentationDescriptor;
class virtualSetupDescriptor;

// For a stage record: each label's number text becomes the stage number ("T-" before it with the
// prefix), the label is built on its carrier — the tooth of its crown in the record's layer (the layer's
// own meshes allowed, roots as rootMeshes says), or the gum work mesh for a label on the gum — at its
// anchor, and a copy of its mesh is appended to the record's label nodes, placed as the label is drawn.
// A label without a carrier is left out of that record. The labels handed in are not changed: each is
// built as a copy.
virtualSetupModifier::stageLabelMaker makeStageLabelMaker(label3dModifier& editor, virtualSetupModifier& modifier,
                                                          const virtualSetupDescriptor& working,
                                                          const toothSegmentationDescriptor& segmentation,
                                                          bool rootMeshes);
