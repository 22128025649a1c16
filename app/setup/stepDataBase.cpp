#include "app/setup/stepDataBase.h"

stepDataBase::~stepDataBase() = default;

void stepDataBase::reset() {}

bool stepDataBase::isComputed() const
{
    return false;
}

bool stepDataBase::loadModels(applicationInterface*, const std::string&, callBack*)
{
    return false;
}

void stepDataBase::reserved() {}

bool stepDataBase::saveToXML(xmlElement*, const std::string&, callBack*)
{
    return false;
}

bool stepDataBase::saveCopyToXML(xmlElement*, const std::string&, std::vector<std::string>&, callBack*)
{
    return false;
}

bool stepDataBase::openFromXML(const xmlElement*)
{
    return false;
}
