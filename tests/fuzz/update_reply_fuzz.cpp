// The update server's reply: a status byte (its value plus 100 is the HTTP
// status), then the body the update check judges.
#include "FuzzSupport.h"
#include "UpdateChecker.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    HttpGetReply reply;
    reply.received = true;
    reply.status = 100 + long(data[0]);
    reply.body = FuzzSupport::bytes(data + 1, size - 1);
    UpdateChecker checker(QStringLiteral("1.2.3"), QUrl(QStringLiteral("https://updates.example.com/")), QUrl());
    ZError error;
    // A newer version is offered only as dotted numbers, with an address
    // the opener may take.
    static const QRegularExpression notVersion(QStringLiteral("[^0-9.]"));
    if (checker.checkReply(reply, &error) == UpdateChecker::NewVersion &&
        (!UpdateChecker::isOpenableURL(checker.downloadURL()) || checker.newVersion().contains(notVersion)))
        __builtin_trap();
    return 0;
}
