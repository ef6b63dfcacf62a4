#include "Subtitle/FileBytes.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

bool readFileBytes(const std::string &path, std::vector<uint8_t> &data)
{
    data.clear();
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    struct stat status {};
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    data.resize(size_t(status.st_size));
    if (!data.empty() && std::fread(data.data(), data.size(), 1, file.get()) != 1) {
        data.clear();
        return false;
    }
    return true;
}
