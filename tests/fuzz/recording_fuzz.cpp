// A recording file: the tail index, the chunk walk, the GPS and G-sensor
// records and the length they give.
#include "Dashcam/RecordingReader.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzSupport::MemoryFile file(data, size);
    const RecordingData recording = RecordingReader::readRecording(file.path());
    (void)recording;
    return 0;
}
