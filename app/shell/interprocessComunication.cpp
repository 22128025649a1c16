#include "app/shell/interprocessComunication.h"

#include "app/shell/win1.h"
#include "common/case/gwLoadModels.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/io/byteOrder.h"
#include "engine/system/pathUtilities.h"
#include "platform/copyData.h"

#include <cstdint>
#include <iostream>

namespace
{

using RIR::PLATFORM::COPYDATASTRUCT;

const std::uint32_t HAND_OVER_TAG = 0x9A3609E;
const std::uint32_t RECORD_BYTES = 92;
const std::size_t SLOT_BYTES = 40;
const std::size_t NAME_BYTES = 16;
const std::size_t LENGTH_AT = 16;
const std::size_t CAPACITY_AT = 24;
const std::size_t TAG_AT = 80;
const std::size_t NUMBER_AT = 88;
// A capacity of 16 or more is the form whose characters lie elsewhere, which a message cannot carry.
const std::uint64_t LONGEST_NAME = 15;

enum class RECORD
{
    FOREIGN, // another kind of copy-data message
    SHORT,
    UNCARRIED_NAME,
    READ,
};

struct handOverRecord
{
    std::string first;
    std::string second;
    std::uint32_t number = 0;
};

bool readName(const unsigned char* slot, std::string& name)
{
    const std::uint64_t length = RIR::IO::loadU64LE(slot + LENGTH_AT);
    if (length > LONGEST_NAME || RIR::IO::loadU64LE(slot + CAPACITY_AT) > LONGEST_NAME)
        return false;
    name.assign(reinterpret_cast<const char*>(slot), std::size_t(length));
    return true;
}

RECORD readRecord(const COPYDATASTRUCT* message, handOverRecord& record)
{
    if (!message || !message->lpData || message->cbData < TAG_AT + 4)
        return RECORD::FOREIGN;
    const auto* bytes = static_cast<const unsigned char*>(message->lpData);
    if (RIR::IO::loadU32LE(bytes + TAG_AT) != HAND_OVER_TAG)
        return RECORD::FOREIGN;
    if (message->cbData < RECORD_BYTES)
        return RECORD::SHORT;
    handOverRecord read;
    if (!readName(bytes, read.first) || !readName(bytes + SLOT_BYTES, read.second))
        return RECORD::UNCARRIED_NAME;
    read.number = RIR::IO::loadU32LE(bytes + NUMBER_AT);
    record = read;
    return RECORD::READ;
}

// Control characters of a name read from another process are not written to the trace as they are.
std::string printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

void trace(const std::string& line)
{
    std::cout << "hand-over: " << line << std::endl;
}

} // namespace

interprocessComunication::~interprocessComunication()
{
    stopListening();
    if (appInterface && copyDataHandler)
        appInterface->removeCopyDataDelegate(copyDataHandler);
}

const char* interprocessComunication::listenName()
{
    return win1::WINDOW_NAME;
}

bool interprocessComunication::init(applicationInterface* app)
{
    stopListening();
    if (appInterface && copyDataHandler)
        appInterface->removeCopyDataDelegate(copyDataHandler);
    appInterface = app;
    if (!copyDataHandler)
        copyDataHandler = RIR::SYSTEM::makeSharedDelegate<&interprocessComunication::onCopyData>(this);
    if (!appInterface)
        return true;
    appInterface->addCopyDataDelegate(copyDataHandler);
    winMainInterface* window = appInterface->getWinMainInterface();
    const RIR::PLATFORM::HWND hwnd = window ? window->getHWnd() : nullptr;
    if (hwnd && RIR::PLATFORM::copyDataListen(hwnd, listenName()))
        listenedWindow = hwnd;
    else
        trace(std::string("the main window cannot serve \"") + listenName() + "\"");
    return true;
}

void interprocessComunication::stopListening()
{
    if (listenedWindow)
        RIR::PLATFORM::copyDataStopListening(listenedWindow);
    listenedWindow = nullptr;
}

void interprocessComunication::onCopyData(const void* data)
{
    handOverRecord record;
    switch (readRecord(static_cast<const COPYDATASTRUCT*>(data), record))
    {
    case RECORD::FOREIGN:
        return;
    case RECORD::SHORT:
        trace("dropped: " + std::to_string(static_cast<const COPYDATASTRUCT*>(data)->cbData) + " bytes, fewer than " +
              std::to_string(RECORD_BYTES));
        return;
    case RECORD::UNCARRIED_NAME:
        trace("dropped: a name longer than " + std::to_string(LONGEST_NAME) + " characters");
        return;
    case RECORD::READ:
        break;
    }
    trace(printable(record.first));
    trace(printable(record.second));
    trace(std::to_string(record.number));
    if (!appInterface || !appInterface->stateManager ||
        appInterface->stateManager->getCurrentStateToDword() != gwLoadModels::LOAD_MODELS_STATE)
    {
        trace("dropped: the load-models step is not open");
        return;
    }
    std::string folder;
    appInterface->getZelvarFolderData(folder);
    if (folder.empty() || !RIR::SYSTEM::isConfinedName(folder, record.first) ||
        !RIR::SYSTEM::isConfinedName(folder, record.second))
    {
        trace("dropped: a name that leaves the data folder");
        return;
    }
    const std::string firstPath = RIR::SYSTEM::joinPath(folder, RIR::SYSTEM::withForwardSlashes(record.first));
    const std::string secondPath = RIR::SYSTEM::joinPath(folder, RIR::SYSTEM::withForwardSlashes(record.second));
    trace(printable(firstPath));
    trace(printable(secondPath));
    loadHandedOverModels(firstPath, secondPath);
}

void interprocessComunication::loadHandedOverModels(const std::string& firstPath, const std::string& secondPath)
{
    if (!loadModels)
    {
        trace("dropped: no load-models window");
        return;
    }
    loadModels->onNew();
    const std::string* paths[] = {&firstPath, &secondPath};
    for (unsigned slot = 0; slot < 2; ++slot)
        if (gwPreview* preview = loadModels->getPreview(slot))
            preview->loadPlyModel(*paths[slot]);
    loadModels->updateTree();
}
