/*
 * Passes each fetch on to the function looked up in the libcurl module, and turns a failed lookup
 * into an ordinary failed reply.
 */
#include "Platform/HttpGet.h"

#include "Platform/ModuleLoader.h"

HttpGetReply httpGet(const QUrl &url, int timeoutSeconds, HttpGetCancel *cancel, qsizetype maxBodyBytes)
{
    HttpGetReply reply;
    QString whyMissing;
    const auto get = reinterpret_cast<decltype(&zelvik_http_get)>(
        moduleFunction("libzelvik_http.so", "zelvik_http_get", &whyMissing));
    if (!get) {
        // received stays false, as it starts.
        reply.failure = QStringLiteral("The web fetching module cannot be loaded: %1").arg(whyMissing);
        return reply;
    }
    get(url, timeoutSeconds, cancel, maxBodyBytes, &reply);
    return reply;
}
