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
    // An answer that says no version says nothing about newer ones: the check failed.
    xmlDocument doc;
    if (!doc.readFrom(answer))
        return CHECK_FAILED;
    const xmlElement* settings = findChildElement(doc, "settings");
    int remote = 0;
    if (!settings || !settings->queryIntValue("version", remote))
        return CHECK_FAILED;
    std::cout << "checkUpdate - versione " << remote << std::endl;
    return remote > version ? NEWER_VERSION : NO_NEWER_VERSION;
}
