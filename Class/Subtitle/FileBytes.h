#pragma once
// Reads a regular file whole into memory.
#include <cstdint>
#include <string>
#include <vector>

// False (data empty) when the path is not a readable regular file.
bool readFileBytes(const std::string &path, std::vector<uint8_t> &data);
