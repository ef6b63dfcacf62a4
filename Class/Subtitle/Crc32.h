#pragma once
// CRC-32 of ISO-HDLC / IEEE 802.3 (reflected polynomial 0xEDB88320, initial
// value 0xFFFFFFFF, final complement), as RAR archives store it.
#include <cstddef>
#include <cstdint>

uint32_t crc32Of(const uint8_t *data, size_t length);
