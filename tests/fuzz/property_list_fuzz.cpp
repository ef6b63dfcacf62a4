// An XML property list.
#include "FuzzSupport.h"
#include "Platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZError error;
    // A failed parse is an ordinary outcome: neither result nor error is read.
    PropertyList::parse(FuzzSupport::bytes(data, size), &error);
    return 0;
}
