// The clear-aligner viewer's export: the aligner models of both arches of the case's first model set
// as binary STL files. The viewer's container and widgets come with the viewer; here it owns only what
// its export button runs.
#pragma once

class applicationInterface;
class gSetup;

class gwWizardContainerClearAlignerViewer
{
public:
    explicit gwWizardContainerClearAlignerViewer(applicationInterface* app = nullptr) : application(app) {}
    void setApplication(applicationInterface* app) { application = app; }

    // The export button: starts exportAlignersStl on setup's export worker ("BUSY" raised, ended by its
    // endExportJob); false when the worker could not start.
    bool startExportAligners(gSetup& setup);
    // Asks for a folder (title text 9) and writes, upper arch first, each aligner model j of the arch as
    // text 383, " ", text 147 or 148, "_0" below the ninth or "_", then j + 1 and ".stl"; shows text 10
    // with each path and a line break, the lower arch after one more. A cancel writes and shows nothing.
    void exportAlignersStl();

private:
    void exportAlignersJob();

    applicationInterface* application = nullptr;
    gSetup* exportSetup = nullptr;
};
