#include "common/frame/applicationUpdateInterface.h"

#include "common/frame/frameXml.h"
#include "engine/io/xmlDocument.h"
#include "engine/net/tcpClient.h"

#include <iostream>

using namespace RIR::IO::XML;

void applicationUpdateInterface::setDefaultValue()
{
    value.setValue(1);
}

bool applicationUpdateInterface::saveToXML(xmlNode*) const
{
    return true;
}

bool applicationUpdateInterface::openFromXML(xmlElement&)
{
    return true;
}

applicationUpdateInterface::CHECK_UPDATE_RESULT applicationUpdateInterface::checkUpdate(const std::string& url,
                                                                                     int version)
{
    std::string answer;
    if (!RIR::NET::tcpClient::readUrl(url.c_str(), answer))
        return CHECK_FAILED;
    std::cout << answer << std::endl;
    xmlDocument doc;
    if (!doc.readFrom(answer))
        return NO_NEWER_VERSION;
    const xmlElement* settings = findChildElement(doc, "settings");
    int remote = 0;
    if (settings && settings->queryIntValue("version", remote))
    {
        std::cout << "checkUpdate - versione " << remote << std::endl;
        if (remote > version)
            return NEWER_VERSION;
    }
    return NO_NEWER_VERSION;
}
