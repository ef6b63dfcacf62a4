// make_vobsub BASE [--events N] [--minutes M] [--languages en,de] [--rar | --units]
// Writes BASE.idx and BASE.sub: N events per language spread over M minutes.
// With --rar the two files go into BASE.rar as stored entries instead; with
// --units BASE.units holds each sub-picture unit as two fragments, each a
// 16-bit big-endian length and its bytes.
#include "RarWriter.h"
#include "VobSubWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// Returns 2 for a usage error, 1 when an output cannot be written and 0 on success. Options are
// read left to right, so a repeated one takes its last value.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_vobsub BASE [--events N] [--minutes M] [--languages en,de] [--rar | --units]\n");
        return 2;
    }
    const std::string base = argv[1];
    uint32_t events = 20;
    uint32_t minutes = 2;
    std::vector<std::string> languages = {"en", "de"};
    bool rar = false;
    bool units = false;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that ends the command line gets an empty value, which strtoul turns into 0, as
        // it does any text without leading digits.
        const char *value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--events") {
            events = uint32_t(std::strtoul(value, nullptr, 10));
            ++i;
        } else if (option == "--minutes") {
            minutes = uint32_t(std::strtoul(value, nullptr, 10));
            ++i;
        } else if (option == "--languages") {
            languages.clear();
            std::string list = value;
            // Splits at commas and skips empty pieces. For "en,de", the comma at 2 gives "en" and
            // start 3; the next search finds none, so min yields the size 5, gives "de", and start
            // 6 ends the loop.
            for (size_t start = 0; start <= list.size();) {
                const size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start)
                    languages.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
            ++i;
        } else if (option == "--rar") {
            rar = true;
        } else if (option == "--units") {
            units = true;
        } else {
            std::fprintf(stderr, "make_vobsub: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    // The milliseconds are 32-bit: 71582 minutes is the most that fits.
    const VobSubWriter::Set set = VobSubWriter::movieSet(languages, events, minutes * 60000);
    // Tested before rar, so --units wins when both are given.
    if (units) {
        std::vector<uint8_t> out;
        for (const VobSubWriter::Event &event : set.events) {
            const std::vector<uint8_t> unit = VobSubWriter::encodeUnit(event);
            // With an odd size the second fragment is the longer: 5 bytes split into 2 and 3.
            const size_t half = unit.size() / 2;
            for (const auto &[from, to] : {std::pair{size_t(0), half}, std::pair{half, unit.size()}}) {
                // High byte first: a length of 300 is written as 1, 44.
                out.push_back(uint8_t((to - from) >> 8));
                out.push_back(uint8_t(to - from));
                out.insert(out.end(), unit.begin() + long(from), unit.begin() + long(to));
            }
        }
        return RarWriter::writeFile(base + ".units", out) ? 0 : 1;
    }
    if (!rar)
        return VobSubWriter::writeSet(set, base) ? 0 : 1;
    std::vector<uint64_t> positions;
    // Must precede indexText, which needs the positions filled in here.
    std::vector<uint8_t> packets = VobSubWriter::programStream(set, positions);
    const std::string index = VobSubWriter::indexText(set, positions);
    // Without a slash, rfind returns npos and adding 1 wraps to 0, keeping the whole base; "out/a"
    // gives "a".
    const std::string name = base.substr(base.rfind('/') + 1);
    const std::vector<uint8_t> archive = RarWriter::storedArchive(
        {{name + ".idx", std::vector<uint8_t>(index.begin(), index.end())}, {name + ".sub", std::move(packets)}});
    return RarWriter::writeFile(base + ".rar", archive) ? 0 : 1;
}
