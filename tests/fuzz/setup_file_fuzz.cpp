// The recorder's setup.cfg: the fields read, the panel's values made from
// them and the patches a save of those values writes.
#include "Dashcam/SetupFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QVariantMap dictionary;
    SetupFile::getSettingDataWithFile(FuzzSupport::bytes(data, size), dictionary);
    const SetupFile::SetupSettings settings = SetupFile::SetupSettings::fromDictionary(dictionary);
    SetupFile::setupPatches(settings);
    return 0;
}
