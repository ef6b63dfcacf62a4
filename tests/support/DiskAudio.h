#pragma once
// Points SDL's audio at its disk writer for one scope: the output file then
// holds exactly what the render callback produced. The driver paces itself
// by the buffer length (real time) unless a delay per buffer is given. The
// previous driver choice comes back at the end of the scope.
#include <QByteArray>
#include <QString>

#include <optional>

class DiskAudio {
public:
    explicit DiskAudio(const QString &file, std::optional<int> delayMilliseconds = std::nullopt);
    ~DiskAudio();
    DiskAudio(const DiskAudio &) = delete;
    DiskAudio &operator=(const DiskAudio &) = delete;

private:
    QByteArray _previousDriver;
};
