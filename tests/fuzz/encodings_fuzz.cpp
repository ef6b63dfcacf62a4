// Text in one of the encodings of the encodings menu: the first byte picks
// the menu position, the rest is the text.
#include "FuzzSupport.h"
#include "Shared/TextEncodings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto menu = TextEncodings::menuTable();
    const TextEncodings::MenuEntry &entry = menu[data[0] % menu.size()];
    TextEncodings::decode(FuzzSupport::bytes(data + 1, size - 1), entry.number);
    return 0;
}
