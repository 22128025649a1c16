#include "app/setup/gwToothToolbox.h"

#include "app/documents/exporterSettings.h"
#include "app/setup/virtualSetupDescriptor.h"

void gwToothToolbox::fillReportContent(exporterSettings& record, const virtualSetupDescriptor& upper,
                                       const virtualSetupDescriptor& lower) const
{
    (void)record;
    (void)upper;
    (void)lower;
}
