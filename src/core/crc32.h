// CRC-32 (the polynomial of zip and PNG): the check a saved file carries so
// that a damaged copy is told apart from a good one before it is used.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t crc32(const void* data, size_t size, uint32_t crc = 0);
